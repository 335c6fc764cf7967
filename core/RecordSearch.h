#pragma once

#include "store/Field.h"

#include <string_view>

namespace trenvik {

class RecordTable;

// The search window's match: needle occurs in value as whole code-page characters, byte for
// byte; an empty needle finds only an empty value.
bool FieldMatches(std::string_view value, std::string_view needle);

// The first row from `first` on whose field matches needle; -1 when no row does.
int FindRecord(const RecordTable& table, int first, Field field, std::string_view needle);

} // namespace trenvik
