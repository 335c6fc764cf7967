#pragma once

#include <cstddef>

namespace trenvik {

// The largest store this program reads or writes. A store of 1,000,000 records, the largest
// the program is built to handle quickly, holds about 100 MB of text; these ceilings lie well
// above that, and far below what would exhaust the machine: a few bytes of bzip2 can stand
// for gigabytes of text, and a line costs memory however short it is.
inline constexpr std::size_t MaxTextBytes = std::size_t{512} << 20;
inline constexpr std::size_t MaxLines = 4'000'000;
// bzip2 grows incompressible text by at most 1% and 600 bytes; then the 128-byte trailer.
inline constexpr std::size_t MaxImageBytes = MaxTextBytes + MaxTextBytes / 64 + 4096;

} // namespace trenvik
