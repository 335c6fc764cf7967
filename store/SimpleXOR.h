#pragma once

#include "store/Bzip2.h"
#include "store/MtRandom.h"
#include "store/PieceList.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik {

// The 128 upper-case hexadecimal digits of SHA-512 over the bytes of text.
std::string DigestHex(std::string_view text);

// The keystream generator's key: the password's bytes laid four to a 32-bit word,
// little-endian, the last word filled up with zero bytes (ceil(L / 4) words).
std::vector<std::uint32_t> KeystreamKey(std::string_view password);

// XORs every byte with the low byte of the next MT19937 output keyed by the password.
void XorKeystream(std::string& stream, std::string_view password);

// XorKeystream over bytes handed over in pieces, each piece going on where the last one ended.
// Its outputs, which give the password away, are overwritten when it goes.
class Keystream final {
public:
    explicit Keystream(std::string_view password);
    Keystream(const Keystream&) = delete;
    Keystream& operator=(const Keystream&) = delete;
    ~Keystream();

    void apply(std::string& piece);

private:
    TMTRnd m_generator;
    std::array<std::uint32_t, TMTRnd::StateSize> m_outputs{};
    // How many of m_outputs earlier pieces used.
    std::size_t m_used = TMTRnd::StateSize;
};

// The file image of StoreText already compressed (Bzip2::Compressor), in pieces: the
// compressed text, the password trailer, all under the keystream.
PieceList SealCompressed(PieceList compressed, std::string_view password);

// Whether image ends with the trailer of password, so that password opens it. Deciphers
// nothing else: image is left as it is.
bool IsSealedUnder(std::string_view image, std::string_view password);

enum class Unsealed { Whole, WrongPassword, Stopped };

// File image in, StoreText handed to take piece by piece as it is decompressed (see
// Bzip2::Decompress), so that it never has to be in memory whole; image is left worthless.
// Throws StoreError for a short file, damaged bzip2 data, or (TooLarge) text that would grow
// past MaxTextBytes, where decompression stops.
Unsealed UnsealStore(std::string& image, std::string_view password, const Bzip2::TakePiece& take);

} // namespace trenvik
