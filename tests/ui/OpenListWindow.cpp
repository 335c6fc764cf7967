#include "OpenListWindow.h"

#include "ModalScript.h"

#include <QCoreApplication>
#include <QTest>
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
    delete m_window.data();
}

QTreeView& OpenListWindow::list() const {
    return *m_window->findChild<QTreeView*>(QStringLiteral("JvListView"));
}

void OpenListWindow::clickRow(int row) const {
    QTreeView& view = list();
    const QRect cell = view.visualRect(view.model()->index(row, 0));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not on screen";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
}

void OpenListWindow::close() {
    m_window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_window.isNull());
}

StringList OpenListWindow::saveAndRead() const {
    ClickButton(m_window, "Button_Save");
    return m_store.read(Password);
}
