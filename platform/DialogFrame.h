#pragma once

class QWidget;

namespace trenvik {

// A fixed-size dialog frame with only the close box in its title bar.
void SetFixedDialogFrame(QWidget* window);

} // namespace trenvik
