#pragma once

class QLineEdit;
class QToolButton;

namespace trenvik {

// Masks the box and adds an eye button at its end that shows or hides the text; the
// button comes next in the Tab order and is named "パスワードを表示" for screen readers.
// While shown, the box accepts input-method text again, and what it copies is marked secret.
QToolButton* AddPasswordVisibilityToggle(QLineEdit* edit);

} // namespace trenvik
