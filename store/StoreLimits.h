#pragma once

#include <cstddef>

namespace trenvik {

// The largest store this program reads or writes. A store of 100,000 records holds about
// 10 MB of text; these ceilings lie far above any store a person keeps, and far below what
// would freeze the program: a few bytes of bzip2 can stand for gigabytes of text, and a
// line costs memory however short it is.
inline constexpr std::size_t MaxTextBytes = std::size_t{64} << 20;
inline constexpr std::size_t MaxLines = 1'000'000;
// bzip2 grows incompressible text by at most 1% and 600 bytes; then the 128-byte trailer.
inline constexpr std::size_t MaxImageBytes = MaxTextBytes + MaxTextBytes / 64 + 4096;

} // namespace trenvik
