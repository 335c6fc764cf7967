#include "TrenvikApplication.h"

#include "HandlerGuard.h"

namespace trenvik {

TrenvikApplication::TrenvikApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// The last line of defence, for an error from an event handler no guard covers.
bool TrenvikApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace trenvik
