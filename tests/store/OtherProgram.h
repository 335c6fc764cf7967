#pragma once

#include "tests/store/TestTables.h"

namespace trenvik::test {

// What trenvik_other_program saves over a store in turn, with the password "pw". Large enough
// that each save spends a while writing its temporary file.
inline const StringList SaverTables[2] = {NoiseTable(20000, 1), NoiseTable(30000, 2)};

// What two racing trenvik_other_programs save, one each: small and of one size, so that both
// reach the store's lock at about the same moment.
inline const StringList RacerTables[2] = {NoiseTable(300, 3), NoiseTable(300, 4)};

// How a racing trenvik_other_program ends.
enum RaceExit { RaceSaved = 0, RaceChangedElsewhere = 3 };

} // namespace trenvik::test
