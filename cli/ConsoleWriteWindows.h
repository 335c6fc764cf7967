#pragma once

#include <string_view>

namespace trenvik::cli {

// How much of UTF-8 text ends on a whole character: a character cut between two writes to the
// console waits for the rest rather than show as two wrong ones.
std::size_t WholeCharacters(std::string_view text);

} // namespace trenvik::cli
