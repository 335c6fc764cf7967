#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trenvik {

// SHA-512 as published in FIPS 180-2; store files depend on every bit of it.
class Sha512 final {
public:
    static constexpr std::size_t BlockSize = 128;
    static constexpr std::size_t DigestSize = 64;
    using Digest = std::array<std::uint8_t, DigestSize>;

    Sha512() { init(); }

    void init();
    void update(const std::uint8_t* bytes, std::size_t length);
    void update(std::string_view bytes);
    // Pads, returns the digest and clears the context.
    Digest finish();

    static Digest digest(std::string_view bytes);

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint64_t, 8> m_state{};
    std::uint64_t m_bitsHigh = 0;
    std::uint64_t m_bitsLow = 0;
    std::array<std::uint8_t, BlockSize> m_buffer{};
    std::size_t m_buffered = 0;
};

} // namespace trenvik
