#pragma once

#include <QApplication>

namespace trenvik {

// Every error that escapes an event handler ends here: it is shown in the
// top-level error dialog and the program carries on in its message loop.
class TrenvikApplication : public QApplication {
public:
    TrenvikApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace trenvik
