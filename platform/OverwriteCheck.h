#pragma once

#include "store/OpenStore.h"
#include "store/StoreText.h"

class QWidget;

namespace trenvik {

// Saves lines as the open store, asking the user before overwriting what another program left
// there since this one last read or wrote it. A save that takes long shows its progress.
SaveResult SaveConfirmingOverwrite(QWidget* parent, OpenStore& store, const LineSource& lines);

} // namespace trenvik
