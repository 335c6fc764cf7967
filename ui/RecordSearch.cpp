#include "RecordSearch.h"

#include "DbcsSearch.h"
#include "RecordTableModel.h"

namespace trenvik {

int FindRecord(const RecordTableModel& model, int first, Field field, std::string_view needle) {
    const int rows = model.rowCount();
    for (int row = first; row < rows; ++row) {
        const std::string_view value = model.field(row, field);
        if (needle.empty() ? value.empty() : DbcsContains(value, needle)) {
            return row;
        }
    }
    return -1;
}

} // namespace trenvik
