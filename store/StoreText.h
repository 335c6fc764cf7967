#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trenvik {

// Ordered text lines of code-page bytes, the unit the windows and the store exchange.
using StringList = std::vector<std::string>;

// Every line followed by CR LF, the last one too.
std::string StoreText(const StringList& lines);

// Splits at CR LF, a lone CR or a lone LF; a NUL byte ends the text. Empty lines
// are kept; a final line break does not start another line.
StringList SplitLines(std::string_view text);

// How many lines SplitLines finds in text, without making them.
std::size_t CountLines(std::string_view text);

} // namespace trenvik
