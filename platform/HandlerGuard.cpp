#include "HandlerGuard.h"

#include "AppMessage.h"

#include <QApplication>

namespace trenvik {

void ShowEscapedError(const std::exception& error) {
    ShowError(QApplication::activeWindow(), QString::fromUtf8(error.what()));
}

} // namespace trenvik
