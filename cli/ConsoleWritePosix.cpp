#include "cli/ConsoleWrite.h"

namespace trenvik::cli {

// A terminal takes the UTF-8 bytes as they are.
ConsoleWrite WriteToConsole(std::FILE*, std::string_view) {
    return ConsoleWrite::NotAConsole;
}

} // namespace trenvik::cli
