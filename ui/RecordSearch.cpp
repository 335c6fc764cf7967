#include "ui/RecordSearch.h"

#include "core/DbcsSearch.h"
#include "core/RecordTable.h"

namespace trenvik {

int FindRecord(const RecordTable& table, int first, Field field, std::string_view needle) {
    const int rows = table.rowCount();
    for (int row = first; row < rows; ++row) {
        const std::string_view value = table.field(row, field);
        if (needle.empty() ? value.empty() : DbcsContains(value, needle)) {
            return row;
        }
    }
    return -1;
}

} // namespace trenvik
