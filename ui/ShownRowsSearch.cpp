#include "ui/ShownRowsSearch.h"

#include "core/RecordSearch.h"
#include "core/RecordTable.h"
#include "ui/ShownRows.h"

namespace trenvik {

int FindShownRecord(const ShownRows& rows, int first, Field field, std::string_view needle) {
    const int count = rows.count();
    for (int row = first; row < count; ++row) {
        if (FieldMatches(rows.table().field(rows.tableRow(row), field), needle)) {
            return row;
        }
    }
    return -1;
}

} // namespace trenvik
