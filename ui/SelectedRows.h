#pragma once

#include <vector>

class QItemSelectionModel;

namespace trenvik {

// The current row of the list: its first selected row in list order, or -1 when none is.
int FirstSelectedRow(const QItemSelectionModel& selection);

// Every selected row once, in list order.
std::vector<int> SelectedRows(const QItemSelectionModel& selection);

} // namespace trenvik
