#include "store/SimpleXOR.h"

#include "store/Bzip2.h"
#include "store/FileError.h"
#include "store/MtRandom.h"
#include "store/SecureWipe.h"
#include "store/Sha512.h"
#include "store/StoreError.h"
#include "store/StoreLimits.h"

#include <algorithm>
#include <array>
#include <optional>

namespace trenvik {

namespace {

constexpr std::size_t TrailerSize = 2 * Sha512::DigestSize;
// How much keystream is drawn at a time to reach a trailer: small enough to cost no memory.
constexpr std::size_t SkipPiece = std::size_t{64} * 1024;

TMTRnd KeyedGenerator(std::string_view password) {
    std::vector<std::uint32_t> key = KeystreamKey(password);
    const TMTRnd generator(key);
    WipeBytes(key.data(), key.size() * sizeof key[0]);
    return generator;
}

} // namespace

std::string DigestHex(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    Sha512::Digest digest = Sha512::digest(text);
    std::string hex(TrailerSize, '\0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = Digits[digest[i] >> 4];
        hex[2 * i + 1] = Digits[digest[i] & 0x0F];
    }
    WipeBytes(digest.data(), digest.size());
    return hex;
}

std::vector<std::uint32_t> KeystreamKey(std::string_view password) {
    std::vector<std::uint32_t> key((password.size() + 3) / 4, 0);
    for (std::size_t i = 0; i < password.size(); ++i) {
        key[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(password[i])) << (8 * (i % 4));
    }
    return key;
}

void XorKeystream(std::string& stream, std::string_view password) {
    Keystream(password).apply(stream);
}

Keystream::Keystream(std::string_view password) : m_generator(KeyedGenerator(password)) {}

Keystream::~Keystream() {
    WipeBytes(m_outputs.data(), sizeof m_outputs);
}

void Keystream::apply(std::string& piece) {
    auto* bytes = reinterpret_cast<unsigned char*>(piece.data());
    std::size_t left = piece.size();
    for (; left > 0 && m_used < m_outputs.size(); --left, ++bytes) {
        *bytes = static_cast<unsigned char>(*bytes ^ m_outputs[m_used++]);
    }
    // Whole blocks of outputs with a fixed count, so the compiler can vectorise the loop;
    // outputs drawn past the end of the piece are kept for the next one.
    for (; left >= m_outputs.size(); left -= m_outputs.size(), bytes += m_outputs.size()) {
        m_generator.fill(m_outputs);
        for (std::size_t i = 0; i < m_outputs.size(); ++i) {
            bytes[i] = static_cast<unsigned char>(bytes[i] ^ m_outputs[i]);
        }
    }
    if (left > 0) {
        m_generator.fill(m_outputs);
        for (std::size_t i = 0; i < left; ++i) {
            bytes[i] = static_cast<unsigned char>(bytes[i] ^ m_outputs[i]);
        }
        m_used = left;
    }
}

PieceList SealCompressed(PieceList compressed, std::string_view password) {
    compressed.push_back(DigestHex(password));
    Keystream keystream(password);
    for (std::string& piece : compressed) {
        keystream.apply(piece);
    }
    return compressed;
}

namespace {

// The compressed text in image once deciphered; nothing when the password is not the one
// the image was sealed with.
std::optional<std::string_view> CompressedText(std::string& image, std::string_view password) {
    if (image.size() < TrailerSize) {
        throw StoreError(StoreError::Kind::ShortFile, "ストリームからの読み込みエラー");
    }
    XorKeystream(image, password);
    const std::size_t compressedSize = image.size() - TrailerSize;
    std::string expected = DigestHex(password);
    const bool matches = std::string_view(image).substr(compressedSize) == expected;
    // The digest of the password, in the clear, is all an offline guess needs.
    WipeString(expected);
    WipeBytes(image.data() + compressedSize, TrailerSize);
    if (!matches) {
        return std::nullopt;
    }
    return std::string_view(image).substr(0, compressedSize);
}

[[noreturn]] void RefuseLongText() {
    throw StoreError(StoreError::Kind::TooLarge, std::string(FileReason::TextTooLarge));
}

} // namespace

Unsealed UnsealStore(std::string& image, std::string_view password, const Bzip2::TakePiece& take) {
    const std::optional<std::string_view> compressed = CompressedText(image, password);
    if (!compressed) {
        return Unsealed::WrongPassword;
    }
    switch (Bzip2::Decompress(*compressed, MaxTextBytes, take)) {
    case Bzip2::Decompressed::Whole:
        return Unsealed::Whole;
    case Bzip2::Decompressed::Stopped:
        return Unsealed::Stopped;
    case Bzip2::Decompressed::TooLong:
        break;
    }
    RefuseLongText();
}

bool IsSealedUnder(std::string_view image, std::string_view password) {
    if (image.size() < TrailerSize) {
        return false;
    }
    // The trailer takes the outputs after all those of the compressed text.
    Keystream keystream(password);
    std::string skipped;
    for (std::size_t left = image.size() - TrailerSize; left > 0; left -= skipped.size()) {
        skipped.assign(std::min(left, SkipPiece), '\0');
        keystream.apply(skipped);
    }
    std::string trailer(image.substr(image.size() - TrailerSize));
    keystream.apply(trailer);
    return trailer == DigestHex(password);
}

} // namespace trenvik
