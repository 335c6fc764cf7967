#pragma once

#include "store/Field.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace trenvik::cli {

// A field by its list heading (ユーザーID), an English name (user-id), its control name (UserID)
// or its number, 1 to 8; English and control names in any case. Empty for none of these.
std::optional<Field> FieldNamed(std::string_view name);

// Fields named one after another, separated by commas. Empty for a list naming something else
// or nothing.
std::optional<std::vector<Field>> FieldsNamed(std::string_view list);

// The English name of a field (user-id), the key a JSON record names it by.
std::string_view EnglishNameOf(Field field);

// The names FieldNamed takes, for messages and help.
QString FieldNamesHelp();

} // namespace trenvik::cli
