#pragma once

#include "store/StoreText.h"

#include <cstddef>
#include <string>

namespace trenvik::bench {

// `records` record lines of about 100 bytes each: eight quoted fields mixing code page
// 932 Japanese and ASCII. The same count always gives the same lines, and a larger
// count begins with the lines of a smaller one.
StringList GeneratedLines(std::size_t records);

// StoreText of GeneratedLines(records).
std::string GeneratedText(std::size_t records);

} // namespace trenvik::bench
