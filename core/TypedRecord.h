#pragma once

#include "store/Field.h"

#include <array>
#include <string>

namespace trenvik {

// The fields the edit dialog takes quotes and commas out of when they are typed: all but the date
// and the count, which must convert as they are.
inline constexpr std::array<Field, 6> FieldsWithoutQuotes = {Field::DBID,   Field::Entry, Field::SoftName,
                                                             Field::UserID, Field::Pass,  Field::HostName};

// Takes quotes and commas out of code page bytes: in code page 932 neither byte is ever part of a
// double-byte character.
inline void RemoveQuotesAndCommas(std::string& bytes) {
    std::erase(bytes, '"');
    std::erase(bytes, ',');
}

} // namespace trenvik
