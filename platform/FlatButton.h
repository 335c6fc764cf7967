#pragma once

class QPushButton;

namespace trenvik {

// The flat look of the classic component set's XP buttons: no frame at rest, a frame
// and a lighter shade under the mouse, a darker shade while pressed, and a dotted frame
// while the button has the keyboard focus. Colours follow the button's palette.
void SetFlatButtonLook(QPushButton* button);

} // namespace trenvik
