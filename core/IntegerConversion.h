#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace trenvik {

// The classic platform's StrToInt: leading spaces, an optional sign, then decimal
// digits within the 32-bit signed range, or a hexadecimal prefix ($, x, X, 0x, 0X)
// and up to FFFFFFFF taken as a 32-bit pattern. Nothing may follow the digits.
std::optional<std::int32_t> ClassicStrToInt(std::string_view text);

} // namespace trenvik
