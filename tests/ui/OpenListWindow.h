#pragma once

#include "FormMain.h"
#include "StoreFixture.h"
#include "StoreSession.h"

#include <QPointer>

class QTreeView;

// A list window over a temporary store, filled and shown as data edit leaves it.
class OpenListWindow {
public:
    explicit OpenListWindow(const trenvik::StringList& lines);
    ~OpenListWindow();

    TForm_Main& window() const { return *m_window; }
    bool isOpen() const { return !m_window.isNull(); }
    QTreeView& list() const;

    // A left click on the row, as a user selects it.
    void clickRow(int row) const;
    // Closes the window as the user would and lets Qt destroy it.
    void close();
    // Clicks Save and returns the lines the store then holds.
    trenvik::StringList saveAndRead() const;

private:
    StoreFixture m_store;
    trenvik::StoreSession m_session;
    QPointer<TForm_Main> m_window;
};
