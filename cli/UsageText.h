#pragma once

#include "Arguments.h"

#include <QString>

namespace trenvik::cli {

QString toolUsage();
QString commandUsage(Command command);
QString versionText();

} // namespace trenvik::cli
