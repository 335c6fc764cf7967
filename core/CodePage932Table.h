#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Code page 932 as Windows converts it, best-fit forms included, written out once
// (scripts/generate-code-page-table) so that every system converts alike.
namespace trenvik::CodePage {

inline constexpr std::size_t LeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
inline constexpr std::size_t TrailCount = 0xFC - 0x40 + 1;

// The character of each byte on its own; U+FFFD for a lead byte and where there is none.
extern const std::array<char16_t, 256> SingleUnits;
// The character of each lead byte (81-9F, then E0-FC) followed by each trail byte from 40 to FC,
// row by row of lead bytes; U+FFFD where there is none.
extern const std::array<char16_t, LeadCount * TrailCount> PairUnits;

// A character that does not encode as the first sequence decoding to it (single bytes first,
// then pairs in byte order): the best-fit forms, and the characters several sequences decode to.
struct EncodeException {
    char16_t unit;
    std::uint16_t bytes; // the first byte high, 0xFFFF for none
};
extern const std::span<const EncodeException> EncodeExceptions;

} // namespace trenvik::CodePage
