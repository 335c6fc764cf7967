/*
 * Opens the list window the way a user does: prepare fills the temporary folder, the start window
 * is shown, its data edit button is clicked and a script types the password. What the helpers
 * return afterwards is read from the window's own widgets, found by object name, so a test sees
 * what the list really holds. Whatever goes through window() needs an open list window, because it
 * dereferences listWindow(), which is null once close has run.
 */
#include "tests/support/OpenListWindow.h"

#include "tests/support/ListClicks.h"
#include "tests/support/ModalScript.h"
#include "ui/FormMain.h"
#include "ui/RecordTableModel.h"
#include "ui/SelectedRows.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace trenvik;

namespace {

QTreeView& ListOf(const TForm_Main& window) {
    return *window.findChild<QTreeView*>(QStringLiteral("JvListView"));
}

} // namespace

// The whole table, beneath the expiry view too.
const RecordTable& RowsOf(const TForm_Main& window) {
    // Only one proxy is unwrapped, so the model under it has to be the RecordTableModel itself;
    // with a second layer the last cast would give null.
    const QAbstractItemModel* shown = ListOf(window).model();
    if (const auto* view = qobject_cast<const QAbstractProxyModel*>(shown)) {
        shown = view->sourceModel();
    }
    return qobject_cast<const RecordTableModel*>(shown)->table();
}

int CurrentRowOf(const TForm_Main& window) {
    return FirstSelectedRow(*ListOf(window).selectionModel());
}

LoadedTable LoadedFrom(const StringList& lines) {
    LoadedTable loaded(QDate::currentDate());
    for (const std::string& line : lines) {
        loaded.takeLine(line);
    }
    loaded.makeReady();
    return loaded;
}

OpenListWindow::OpenListWindow(const StringList& lines)
    : OpenListWindow([&lines](const StoreFixture& store) {
          if (!lines.empty()) {
              store.write(lines, Password);
          }
      }) {}

OpenListWindow::OpenListWindow(const std::function<void(const StoreFixture&)>& prepare) {
    prepare(m_store);
    m_menu.show();
    // The answer is queued before the click, as the dialog is modal and the click does not return
    // while it is open.
    ModalScript script;
    script.then(ModalScript::typePassword(QString::fromLatin1(Password)));
    ClickButton(&m_menu, "Button_DataBase");
    EXPECT_NE(m_menu.listWindow(), nullptr) << "data edit opened no list window";
}

TForm_Main& OpenListWindow::window() const {
    return *m_menu.listWindow();
}

QTreeView& OpenListWindow::list() const {
    return ListOf(window());
}

const RecordTable& OpenListWindow::rows() const {
    return RowsOf(window());
}

int OpenListWindow::currentRow() const {
    return CurrentRowOf(window());
}

void OpenListWindow::clickRow(int row) const {
    ClickListRow(&list(), row);
}

void OpenListWindow::close() {
    window().close();
    // A deferred delete otherwise waits for the event loop; delivering it here destroys the window
    // before isOpen is asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(isOpen());
}

StringList OpenListWindow::saveAndRead() const {
    ClickButton(&window(), "Button_Save");
    return m_store.read(Password);
}
