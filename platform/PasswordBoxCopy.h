#pragma once

class QLineEdit;

namespace trenvik {

// What a password box copies or cuts goes to the clipboard marked as a secret
// (SecretClipboard.h). Masked, the box copies nothing, as Qt has it; shown, Ctrl+C and Ctrl+X
// copy the selection marked, and its context menu offers no copy or cut of its own.
void KeepPasswordCopiesSecret(QLineEdit* box);

} // namespace trenvik
