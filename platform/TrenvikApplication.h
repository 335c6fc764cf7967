#pragma once

#include <QApplication>

namespace trenvik {

// Draws what Qt draws itself in the windows' face and tells assistive technology which
// widgets are windows. Handlers run guarded (HandlerGuard.h); an error that still escapes an event
// handler ends here, in the same top-level error dialog, and the program carries on.
class TrenvikApplication : public QApplication {
public:
    TrenvikApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace trenvik
