/*
 * Gathers the table rows that match the operand, in ascending order, and hands them to WriteRows;
 * the operand goes through StoredText first.
 */
#include "cli/Commands.h"
#include "cli/RecordLookup.h"
#include "core/RecordSearch.h"
#include "core/RecordTable.h"

#include <algorithm>

namespace trenvik::cli {

void RunFind(const Invocation& invocation) {
    const std::string needle = StoredText(invocation.operands.front());
    const RecordTable table = ReadTable(invocation);
    std::vector<int> rows;
    // Each search resumes at row + 1, so a match in row 4 is not found again; a negative result
    // ends the loop.
    if (invocation.field) {
        // One search window search after another, each going on below the last match.
        for (int row = FindRecord(table, 0, *invocation.field, needle); row >= 0;
             row = FindRecord(table, row + 1, *invocation.field, needle)) {
            rows.push_back(row);
        }
    } else {
        // any_of stops at the first matching field, so a row matching in several is listed once.
        for (int row = 0; row < table.rowCount(); ++row) {
            if (std::any_of(AllFields.begin(), AllFields.end(),
                            [&](Field field) { return FieldMatches(table.field(row, field), needle); })) {
                rows.push_back(row);
            }
        }
    }
    WriteRows(invocation, table, rows);
}

} // namespace trenvik::cli
