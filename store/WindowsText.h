#pragma once

#include <string>
#include <string_view>

namespace trenvik {

// The UTF-8 the program works in and the UTF-16 Windows speaks.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

} // namespace trenvik
