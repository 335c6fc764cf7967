#include "ui/SelectedRows.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace trenvik {

int FirstSelectedRow(const QItemSelectionModel& selection) {
    int first = -1;
    for (const auto& range : selection.selection()) {
        // A negative value means no range has been seen yet.
        if (first < 0 || range.top() < first) {
            first = range.top();
        }
    }
    return first;
}

std::vector<int> SelectedRows(const QItemSelectionModel& selection) {
    std::vector<int> rows;
    for (const auto& range : selection.selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    // unique drops only neighbouring repeats, so sorting comes first: ranges 4–5 and 2–4 give
    // 4,5,2,3,4, then 2,3,4,5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace trenvik
