#include "platform/TrenvikApplication.h"

#include "platform/HandlerGuard.h"
#include "platform/JapaneseFonts.h"
#include "platform/WindowAccessibility.h"

#include <QFont>

namespace trenvik {

TrenvikApplication::TrenvikApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Message boxes and prompts in the windows' proportional face, not the system's fixed-pitch one.
    QFont font = QApplication::font();
    font.setFamily(FormFontFamily);
    QApplication::setFont(font);
    ExposeFormsAsWindows();
    ExposeMessageBoxesByTheirIcon();
}

// The last line of defence, for an error from an event handler no guard covers.
bool TrenvikApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace trenvik
