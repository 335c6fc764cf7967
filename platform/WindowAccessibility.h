#pragma once

namespace trenvik {

// A top-level window made straight from QWidget is told to assistive technology as a window
// (a frame), not as the filler Qt calls a plain widget, so that moving between windows is
// announced with the window's caption. Dialogs are Qt's own dialogs already.
void ExposeFormsAsWindows();

// A message box is told as what its icon says it is: an error or a warning as an alert, a piece
// of information or a question as a dialog, rather than every box as an alert.
void ExposeMessageBoxesByTheirIcon();

} // namespace trenvik
