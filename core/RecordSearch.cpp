#include "core/RecordSearch.h"

#include "core/DbcsSearch.h"
#include "core/RecordTable.h"

namespace trenvik {

bool FieldMatches(std::string_view value, std::string_view needle) {
    return needle.empty() ? value.empty() : DbcsContains(value, needle);
}

int FindRecord(const RecordTable& table, int first, Field field, std::string_view needle) {
    const int rows = table.rowCount();
    for (int row = first; row < rows; ++row) {
        if (FieldMatches(table.field(row, field), needle)) {
            return row;
        }
    }
    return -1;
}

} // namespace trenvik
