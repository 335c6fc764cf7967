#include "cli/RecordOutput.h"

namespace trenvik::cli {

RecordOutput OutputOf(const Invocation& invocation, std::optional<std::vector<Field>> usualFields) {
    // The fields asked for win over the command's usual ones.
    if (invocation.fields) {
        usualFields = invocation.fields;
    }
    return {invocation.format, std::move(usualFields), invocation.crlf,   invocation.header,
            invocation.bom,    invocation.encoding,    invocation.output, invocation.store};
}

} // namespace trenvik::cli
