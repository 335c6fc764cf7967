#pragma once

#include "cli/Arguments.h"
#include "store/Field.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace trenvik::cli {

// The list's column headings of fields (all eight when none are chosen), as the text a heading line
// of csv or tsv in encoding holds.
QStringList HeadingsOf(const std::optional<std::vector<Field>>& fields, Encoding encoding);

} // namespace trenvik::cli
