#pragma once

#include "Arguments.h"

#include <QString>

namespace trenvik::cli {

// Both made from the tables of commands and options.
QString toolUsage();
QString commandUsage(Command command);
QString versionText();

} // namespace trenvik::cli
