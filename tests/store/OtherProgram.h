#pragma once

#include "TestTables.h"

namespace trenvik::test {

// What trenvik_other_program saves over a store in turn, with the password "pw". Large enough
// that each save spends a while writing its temporary file.
inline const StringList SaverTables[2] = {NoiseTable(20000, 1), NoiseTable(30000, 2)};

} // namespace trenvik::test
