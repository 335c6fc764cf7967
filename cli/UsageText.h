#pragma once

#include "cli/Arguments.h"

#include <QString>

namespace trenvik::cli {

// Both made from the tables of commands and options.
QString ToolUsage();
QString CommandUsage(Command command);
QString VersionText();

} // namespace trenvik::cli
