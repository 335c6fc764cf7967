#pragma once

#include "store/Field.h"

#include <string_view>

namespace trenvik {

class ShownRows;

// The first row shown from `first` on whose field holds needle as whole code-page characters, or is
// empty when needle is empty; -1 when no row does.
int FindRecord(const ShownRows& rows, int first, Field field, std::string_view needle);

} // namespace trenvik
