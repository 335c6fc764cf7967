#pragma once

#include "OpenStore.h"
#include "StoreText.h"

class QWidget;

namespace trenvik {

// Saves lines as the open store, asking the user before overwriting what another program left
// there since this one last read or wrote it.
SaveResult SaveConfirmingOverwrite(QWidget* parent, OpenStore& store, const LineSource& lines);

} // namespace trenvik
