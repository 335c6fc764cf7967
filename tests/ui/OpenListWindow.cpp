/*
 * Gives a test a list window on a session over a temporary store, so that it can click rows, save,
 * and read back what reached the store.
 */
#include "OpenListWindow.h"

#include "ListClicks.h"
#include "ModalScript.h"

#include <QCoreApplication>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace trenvik;

namespace {
const std::string Password = "pw";
}

OpenListWindow::OpenListWindow(const StringList& lines)
    : m_session{m_store.store(), Password, {}}, m_window(new TForm_Main(m_session)) {
    m_window->fillFromLines(lines);
    m_window->show();
}

OpenListWindow::~OpenListWindow() {
    // After close() the QPointer is null, and deleting null does nothing.
    delete m_window.data();
}

QTreeView& OpenListWindow::list() const {
    return *m_window->findChild<QTreeView*>(QStringLiteral("JvListView"));
}

void OpenListWindow::clickRow(int row) const {
    ClickListRow(&list(), row);
}

void OpenListWindow::close() {
    m_window->close();
    // A deferred delete waits for an event loop; sending it here destroys the window before the
    // next line looks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_window.isNull());
}

StringList OpenListWindow::saveAndRead() const {
    ClickButton(m_window, "Button_Save");
    return m_store.read(Password);
}
