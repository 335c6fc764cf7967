#pragma once

#include "SimpleXOR.h"
#include "StoreText.h"

class QWidget;

namespace trenvik {

struct StoreSession;

// Saves lines as the session's store. When the file is no longer what this session last read
// or wrote, asks before overwriting what another program left there; the check and the
// replacement are one step, so a save that waited for another one sees its change. Saved
// (the session's stamp then describes the new file), EmptyTable (nothing written), or
// ChangedElsewhere when the user chose to keep the other program's file.
SaveResult SaveConfirmingOverwrite(QWidget* parent, StoreSession& session, const StringList& lines);

} // namespace trenvik
