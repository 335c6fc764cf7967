#pragma once

#include <memory>

class TForm_Menu;

namespace trenvik {

// Keeps the open list window's unsaved edits through endings the user does not close it for.
// A desktop session that ends asks the unsaved-changes question through Qt's session manager,
// where the desktop lets it; one that cannot wait, and SIGTERM or SIGHUP, seal the edits beside
// the store (store/UnsavedTable.h) for the next data edit to offer back, on the event loop, and
// the process then ends. Lives as long as menu.
class UnsavedEnd final {
public:
    explicit UnsavedEnd(TForm_Menu& menu);
    ~UnsavedEnd();
    UnsavedEnd(const UnsavedEnd&) = delete;
    UnsavedEnd& operator=(const UnsavedEnd&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};

} // namespace trenvik
