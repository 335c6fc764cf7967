#pragma once

#include "store/StoreText.h"

#include <string_view>

namespace trenvik::cli {

// Raw store lines, split as the store splits its text (CR LF, lone CR, lone LF).
// Throws CliError (BadInput) for a NUL byte, which would end the store's text there.
StringList ReadLines(std::string_view bytes);

} // namespace trenvik::cli
