#pragma once

class QAction;
class QLineEdit;

namespace trenvik {

// Masks the box and adds an eye button at its end that shows or hides the text.
// While shown, the box accepts input-method text again.
QAction* AddPasswordVisibilityToggle(QLineEdit* edit);

} // namespace trenvik
