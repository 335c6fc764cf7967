#include "RecordOutput.h"

namespace trenvik::cli {

RecordOutput OutputOf(const Invocation& invocation, std::optional<std::vector<Field>> usualFields) {
    return {invocation.format, invocation.fields ? invocation.fields : std::move(usualFields),
            invocation.crlf,   invocation.header,
            invocation.bom,    invocation.encoding,
            invocation.output};
}

} // namespace trenvik::cli
