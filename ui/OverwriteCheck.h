#pragma once

class QWidget;

namespace trenvik {

struct StoreSession;

// True when the file on disk is still what this session last read or wrote, or
// when the user agrees to overwrite what another program left there.
bool ConfirmOverwrite(QWidget* parent, const StoreSession& session);

} // namespace trenvik
