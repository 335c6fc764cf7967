#pragma once

#include <string_view>

namespace trenvik {

// True when needle occurs in haystack starting at a character boundary of code
// page 932, compared byte for byte. An empty needle is found everywhere.
bool DbcsContains(std::string_view haystack, std::string_view needle);

} // namespace trenvik
