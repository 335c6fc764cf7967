#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace trenvik::cli {

// Empty when bytes are not well-formed UTF-8. A leading byte-order mark is dropped.
std::optional<QString> DecodeUtf8(std::string_view bytes);

// Input to import as text. Throws CliError (BadInput) when it is not UTF-8.
QString InputText(std::string_view bytes);

} // namespace trenvik::cli
