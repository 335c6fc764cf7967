#pragma once

class QWidget;

namespace trenvik {

// Enter (or the keypad's Enter) presses the push or tool button that has the keyboard
// focus, as it does on Windows, in every window, dialog or not. It leaves alone what
// Enter does elsewhere, so a window without a default button still ignores Enter typed
// in a text box. Covers the buttons the window holds when called.
void LetEnterPressFocusedButtons(QWidget* window);

} // namespace trenvik
