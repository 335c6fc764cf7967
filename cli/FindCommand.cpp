#include "cli/Commands.h"
#include "cli/RecordLookup.h"
#include "core/DbcsSearch.h"

#include <algorithm>

namespace trenvik::cli {

namespace {

// As the search window matches: whole code page characters, byte for byte; an empty text finds
// empty fields.
bool Holds(std::string_view value, std::string_view needle) {
    return needle.empty() ? value.empty() : DbcsContains(value, needle);
}

} // namespace

void RunFind(const Invocation& invocation) {
    const std::string needle = StoredText(invocation.operands.front());
    const ListedRecords listed = ReadListed(invocation);
    WriteRows(invocation, listed, RowsWhere(listed, [&](std::size_t row) {
                  const auto matches = [&](Field field) { return Holds(listed.field(row, field), needle); };
                  return invocation.field ? matches(*invocation.field)
                                          : std::any_of(AllFields.begin(), AllFields.end(), matches);
              }));
}

} // namespace trenvik::cli
