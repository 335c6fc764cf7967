#pragma once

#include <optional>
#include <string>

namespace trenvik::bench {

// Where lbzip2, the parallel bzip2 a user would pick, is installed; none when it is not.
std::optional<std::string> Lbzip2Path();

} // namespace trenvik::bench
