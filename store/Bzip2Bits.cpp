#include "Bzip2Bits.h"

#include <algorithm>
#include <array>
#include <utility>

namespace trenvik::Bzip2Bits {

namespace {

constexpr std::uint64_t MagicMask = (std::uint64_t{1} << MagicBits) - 1;

// The third byte of a magic starting s bits into a byte lies wholly inside it for every s, so
// a byte that is none of these sixteen cannot be one: the other offsets need no look.
constexpr int ProbeByte = 2;

constexpr std::array<bool, 256> ProbeBytes() {
    std::array<bool, 256> probes{};
    for (const std::uint64_t magic : {BlockMagic, EndMagic}) {
        for (int shift = 0; shift < 8; ++shift) {
            // The magic placed shift bits into a 56-bit window of seven bytes.
            const std::uint64_t window = magic << (8 - shift);
            probes[(window >> (8 * (6 - ProbeByte))) & 0xff] = true;
        }
    }
    return probes;
}

constexpr std::array<bool, 256> Probes = ProbeBytes();

} // namespace

std::uint64_t Read(std::string_view data, std::size_t at, int count) {
    std::uint64_t value = 0;
    const std::size_t first = at / 8;
    const std::size_t last = (at + static_cast<std::size_t>(count) + 7) / 8;
    for (std::size_t i = first; i < last; ++i)
        value = value << 8 | static_cast<unsigned char>(data[i]);
    const std::size_t extra = last * 8 - at - static_cast<std::size_t>(count);
    return (value >> extra) & ((std::uint64_t{1} << count) - 1);
}

std::vector<std::size_t> FindMagics(std::string_view data) {
    std::vector<std::size_t> found;
    const std::size_t bits = data.size() * 8;
    for (std::size_t i = ProbeByte; i < data.size(); ++i) {
        if (!Probes[static_cast<unsigned char>(data[i])])
            continue;
        for (std::size_t at = (i - ProbeByte) * 8; at < (i - ProbeByte + 1) * 8 && at + MagicBits <= bits; ++at) {
            const std::uint64_t word = Read(data, at, MagicBits) & MagicMask;
            if (word == BlockMagic || word == EndMagic)
                found.push_back(at);
        }
    }
    return found;
}

void Writer::append(std::uint64_t value, int count) {
    while (count > 0) {
        const int take = std::min(count, 8);
        count -= take;
        m_partial = m_partial << take | static_cast<std::uint32_t>((value >> count) & ((1U << take) - 1));
        m_partialBits += take;
        if (m_partialBits >= 8) {
            m_partialBits -= 8;
            m_bytes.push_back(static_cast<char>(m_partial >> m_partialBits));
            m_partial &= (1U << m_partialBits) - 1;
        }
    }
}

void Writer::appendRange(std::string_view data, std::size_t from, std::size_t to) {
    // Up to the source's next byte boundary bit by bit, then whole source bytes.
    while (from < to && from % 8 != 0) {
        append(Read(data, from, 1), 1);
        ++from;
    }
    m_bytes.reserve(m_bytes.size() + (to - from) / 8 + 1);
    for (; from + 8 <= to; from += 8) {
        // A whole byte in leaves as many bits pending as before.
        m_partial = m_partial << 8 | static_cast<unsigned char>(data[from / 8]);
        m_bytes.push_back(static_cast<char>(m_partial >> m_partialBits));
        m_partial &= (1U << m_partialBits) - 1;
    }
    if (from < to)
        append(Read(data, from, static_cast<int>(to - from)), static_cast<int>(to - from));
}

std::string Writer::takeBytes() {
    return std::exchange(m_bytes, {});
}

std::string Writer::finish() {
    if (m_partialBits > 0)
        append(0, 8 - m_partialBits);
    return takeBytes();
}

} // namespace trenvik::Bzip2Bits
