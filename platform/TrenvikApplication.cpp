#include "TrenvikApplication.h"

#include "AppMessage.h"

#include <exception>

namespace trenvik {

TrenvikApplication::TrenvikApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TrenvikApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(activeWindow(), QString::fromUtf8(error.what()));
    }
    return false;
}

} // namespace trenvik
