/*
 * Computes SHA-512 over input that may arrive in pieces of any length. Each update adds to a bit
 * count, tops up a partly filled block, compresses whole blocks straight from the caller's memory
 * and keeps the remainder for later. Finishing pads that remainder, appends the bit count, writes
 * the eight state words out as 64 bytes and zeroes the context. The state, the count and the
 * buffer carry over between calls, so one context serves one message at a time and needs init()
 * before the next.
 */
#include "store/Sha512.h"

#include "store/SecureWipe.h"

#include <algorithm>
#include <cstring>

namespace trenvik {

namespace {

constexpr std::array<std::uint64_t, 8> InitialState = {
    0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
    0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL, 0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL,
};

// One constant per round, picked by round number in compress(), so the order matters as much as
// the values.
constexpr std::array<std::uint64_t, 80> RoundConstants = {
    0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL, 0x3956c25bf348b538ULL,
    0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL, 0xd807aa98a3030242ULL, 0x12835b0145706fbeULL,
    0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL, 0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL,
    0xc19bf174cf692694ULL, 0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
    0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL, 0x983e5152ee66dfabULL,
    0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL, 0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL,
    0x06ca6351e003826fULL, 0x142929670a0e6e70ULL, 0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL,
    0x53380d139d95b3dfULL, 0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
    0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL, 0xd192e819d6ef5218ULL,
    0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL, 0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL,
    0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL, 0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL,
    0x682e6ff3d6b2b8a3ULL, 0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
    0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL, 0xca273eceea26619cULL,
    0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL, 0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL,
    0x113f9804bef90daeULL, 0x1b710b35131c471bULL, 0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL,
    0x431d67c49c100d4cULL, 0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL,
};

// n must lie between 1 and 63: at 0 or 64 one of the two shifts would be by the full width, which
// is undefined.
constexpr std::uint64_t Rotr(std::uint64_t x, int n) {
    return (x >> n) | (x << (64 - n));
}

// Reads byte by byte, so p needs no alignment and the result is the same whatever the machine's
// byte order.
std::uint64_t LoadBigEndian(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

void StoreBigEndian(std::uint64_t v, std::uint8_t* p) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(v);
        v >>= 8;
    }
}

} // namespace

// Run by the constructor, and needed again after finish(), which leaves the state words zero
// instead of at their starting values.
void Sha512::init() {
    m_state = InitialState;
    m_bitsHigh = 0;
    m_bitsLow = 0;
    m_buffer.fill(0);
    m_buffered = 0;
}

void Sha512::update(std::string_view bytes) {
    update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void Sha512::update(const std::uint8_t* bytes, std::size_t length) {
    // An empty view may carry a null pointer, which must not reach memcpy.
    if (length == 0) {
        return;
    }

    // The message length in bits is a 128-bit counter.
    const std::uint64_t addLow = static_cast<std::uint64_t>(length) << 3;
    // The top three bits of length, lost in the shift by 3, belong to the high word. A low word
    // that ends up below what was added has wrapped: 2^64 - 8 plus 16 gives 8, so one is carried.
    const std::uint64_t addHigh = static_cast<std::uint64_t>(length) >> 61;
    m_bitsLow += addLow;
    m_bitsHigh += addHigh + (m_bitsLow < addLow ? 1 : 0);

    // With 100 bytes waiting and 300 arriving, 28 fill the block, two blocks are compressed in
    // place and 16 bytes stay buffered. On return m_buffered is below BlockSize, which leaves
    // finish() room for its padding byte.
    if (m_buffered > 0) {
        const std::size_t take = std::min(length, BlockSize - m_buffered);
        std::memcpy(m_buffer.data() + m_buffered, bytes, take);
        m_buffered += take;
        bytes += take;
        length -= take;
        if (m_buffered < BlockSize) {
            return;
        }
        compress(m_buffer.data());
        m_buffered = 0;
    }
    for (; length >= BlockSize; bytes += BlockSize, length -= BlockSize) {
        compress(bytes);
    }
    if (length > 0) {
        std::memcpy(m_buffer.data(), bytes, length);
        m_buffered = length;
    }
}

Sha512::Digest Sha512::finish() {
    const std::uint64_t bitsHigh = m_bitsHigh;
    const std::uint64_t bitsLow = m_bitsLow;

    m_buffer[m_buffered++] = 0x80;
    // The last 16 bytes of the final block hold the bit count. With 111 bytes buffered the marker
    // makes 112 and the count still fits; with 112 it makes 113, so this block is zero-filled and
    // compressed and the count goes into another.
    if (m_buffered > BlockSize - 16) {
        std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_buffered), m_buffer.end(), std::uint8_t{0});
        compress(m_buffer.data());
        m_buffered = 0;
    }
    std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_buffered), m_buffer.end() - 16, std::uint8_t{0});
    StoreBigEndian(bitsHigh, m_buffer.data() + BlockSize - 16);
    StoreBigEndian(bitsLow, m_buffer.data() + BlockSize - 8);
    compress(m_buffer.data());

    Digest digest{};
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        StoreBigEndian(m_state[i], digest.data() + 8 * i);
    }

    // What was hashed may be a password; a context about to go out of scope is still cleared.
    WipeBytes(m_state.data(), sizeof m_state);
    WipeBytes(m_buffer.data(), sizeof m_buffer);
    m_bitsHigh = 0;
    m_bitsLow = 0;
    m_buffered = 0;
    return digest;
}

Sha512::Digest Sha512::digest(std::string_view bytes) {
    Sha512 context;
    context.update(bytes);
    return context.finish();
}

void Sha512::compress(const std::uint8_t* block) {
    std::array<std::uint64_t, 80> w;
    for (std::size_t t = 0; t < 16; ++t) {
        w[t] = LoadBigEndian(block + 8 * t);
    }
    // Each later word mixes four earlier ones, the furthest 16 back, so the schedule must be
    // filled in ascending order.
    for (std::size_t t = 16; t < 80; ++t) {
        const std::uint64_t s0 = Rotr(w[t - 15], 1) ^ Rotr(w[t - 15], 8) ^ (w[t - 15] >> 7);
        const std::uint64_t s1 = Rotr(w[t - 2], 19) ^ Rotr(w[t - 2], 61) ^ (w[t - 2] >> 6);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }

    std::uint64_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    std::uint64_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (std::size_t t = 0; t < 80; ++t) {
        const std::uint64_t s1 = Rotr(e, 14) ^ Rotr(e, 18) ^ Rotr(e, 41);
        const std::uint64_t ch = (e & f) ^ (~e & g);
        const std::uint64_t t1 = h + s1 + ch + RoundConstants[t] + w[t];
        const std::uint64_t s0 = Rotr(a, 28) ^ Rotr(a, 34) ^ Rotr(a, 39);
        const std::uint64_t maj = (a & b) ^ (a & c) ^ (b & c);
        const std::uint64_t t2 = s0 + maj;
        // Shifted from h down to a so that each value is read before it is overwritten; e takes
        // the old d, and t1 and t2 were computed from the old values.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The rounds' result is added to the previous state, modulo 2^64, which chains each block to
    // those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

} // namespace trenvik
