#pragma once

#include <string>
#include <string_view>

namespace trenvik::cli {

// The UTF-8 the tool works in and the UTF-16 Windows speaks.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

} // namespace trenvik::cli
