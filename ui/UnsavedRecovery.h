#pragma once

#include "store/OpenStore.h"
#include "ui/LoadedTable.h"

class QWidget;

namespace trenvik {

// When edits an ending could not ask about lie sealed beside the store (store/UnsavedTable.h) and
// open with the password just typed, asks whether to bring them back: yes puts them in loaded
// and returns true, for the list to open with them unsaved; no removes them. Kept under another
// password, or unreadable, they are left as they are.
bool OfferUnsavedEdits(QWidget* parent, const OpenStore& store, LoadedTable& loaded);

} // namespace trenvik
