#include "ui/RecordSearch.h"

#include "core/DbcsSearch.h"
#include "core/RecordTable.h"
#include "ui/ShownRows.h"

namespace trenvik {

int FindRecord(const ShownRows& rows, int first, Field field, std::string_view needle) {
    const int count = rows.count();
    for (int row = first; row < count; ++row) {
        const std::string_view value = rows.table().field(rows.tableRow(row), field);
        if (needle.empty() ? value.empty() : DbcsContains(value, needle)) {
            return row;
        }
    }
    return -1;
}

} // namespace trenvik
