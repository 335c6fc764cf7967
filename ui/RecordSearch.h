#pragma once

#include <string_view>

namespace trenvik {

class RecordTableModel;

// The first row from `first` on whose field `column` holds needle as whole code-page
// characters, or is empty when needle is empty; -1 when no row does.
int FindRecord(const RecordTableModel& model, int first, int column, std::string_view needle);

} // namespace trenvik
