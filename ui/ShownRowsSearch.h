#pragma once

#include "store/Field.h"

#include <string_view>

namespace trenvik {

class ShownRows;

// The first row shown from `first` on whose field matches needle as the search window's match
// does; -1 when no row does.
int FindShownRecord(const ShownRows& rows, int first, Field field, std::string_view needle);

} // namespace trenvik
