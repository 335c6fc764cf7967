/*
 * Refuses input with a NUL byte anywhere in it, and otherwise leaves the splitting to SplitLines.
 */
#include "cli/LinesFormat.h"

#include "cli/ExitStatus.h"

namespace trenvik::cli {

StringList ReadLines(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) {
        throw CliError(ExitStatus::BadInput, QStringLiteral("入力に NUL 文字があります。保存すると以降が失われます"));
    }
    return SplitLines(bytes);
}

} // namespace trenvik::cli
