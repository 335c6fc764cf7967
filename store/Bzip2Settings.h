#pragma once

namespace trenvik::Bzip2 {

// How every store is compressed. The file's bytes depend on these, and blocks compressed on
// several threads give the serial bytes only when cut and made with the very same ones.
inline constexpr int BlockSize100k = 9;
inline constexpr int WorkFactor = 30;
inline constexpr int Verbosity = 0;

} // namespace trenvik::Bzip2
