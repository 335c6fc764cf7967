/*
 * Presses Enter on each button of the program's windows and compares the result with a line of
 * text. For each Case, PressEnter builds a fresh Program, brings up the window in question,
 * focuses the control and types the key. The outcome joins what PressEnterInDialog or a script
 * step noted about a dialog with Program::windows, which describes the visible windows and the
 * store on disk. A last test checks where the focus is after coming back from the list.
 */
#include "app/FormMemu.h"
#include "core/RecordTable.h"
#include "tests/support/FieldControls.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/StoreFixture.h"
#include "ui/FormMain.h"
#include "ui/FormSearch.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace trenvik;

namespace {

// Out of DBID order, so that a save, which writes the list's order, changes the file.
const StringList Table = {R"("B002","Suzuki","Tool","u2","p2","2026/12/01","10","h2")",
                          R"("A001","Yamada","Soft","u1","p1","2025/01/31","3","h1")"};
// One value for each field, in the order of AllFields, by which the edit dialog is filled.
const QStringList NewRecord = {"C003", "佐藤", "ソフト", "u3", "p3", "2027/03/03", "1", "h3"};

enum class Window { Start, Prompt, List, Edit, Search };

// Enter goes to the control named by focused. Where opensDialog is set, PressEnter queues a step
// that describes the new dialog and cancels it.
struct Case {
    Window window;
    const char* focused;
    bool opensDialog;
    // What the user sees afterwards: the dialog Enter opened, the window Enter was typed in
    // if it is still open, then the program's windows and the store.
    std::string outcome;
};

// The list shows A001 before B002, unlike the file. So deleting row 0 gives "list 1 | store 2",
// since nothing is saved yet, and a search for u2 ends on row 1. A save keeps the count at 2 but
// writes the records in the list's order, which shows as "(saved)".
const Case Cases[] = {
    {Window::Start, "Button_DataBase", true, "dialog Trenvik - パスワードの入力 | start | store 2"},
    {Window::Start, "Button_Password", true, "dialog Trenvik - パスワードの入力 | start | store 2"},
    {Window::Start, "Button_Exit", false, "store 2"},
    // OK stays the prompt's default button.
    {Window::Prompt, "Edit_Password", false, "list 2 | store 2"},
    {Window::Prompt, "Button_OK", false, "list 2 | store 2"},
    {Window::Prompt, "Button_Cancel", false, "start | store 2"},
    {Window::Prompt, "Button_ShowPassword", false, "still open, password shown | start | store 2"},
    {Window::List, "Button_Add", true, "dialog データ編集 '' | list 2, row 0 | store 2"},
    {Window::List, "Button_Edit", true, "dialog データ編集 'A001' | list 2, row 0 | store 2"},
    {Window::List, "Button_Delete", false, "list 1 | store 2"},
    {Window::List, "Button_Search", false, "list 2, row 0 | search | store 2"},
    {Window::List, "Button_Save", false, "list 2, row 0 | store 2 (saved)"},
    {Window::List, "Button_Exit", false, "start | store 2"},
    {Window::Edit, "Button_OK", false, "list 3 | store 2"},
    {Window::Edit, "Button_Cancel", false, "list 2 | store 2"},
    {Window::Edit, "Button_ShowPassword", false, "still open, password shown | list 2 | store 2"},
    {Window::Search, "Button_Search", false, "list 2, row 1 | search | store 2"},
    {Window::Search, "Button_Close", false, "list 2 | store 2"},
};

// The whole program over a store of two records, its start window shown.
struct Program {
    Program() {
        store.write(Table, "pw");
        // Kept to tell a later save by its bytes, as the number of records may stay the same.
        written = store.bytes();
        menu.show();
    }
    TForm_Main* list() const { return menu.listWindow(); }
    TForm_Search& search() const { return menu.searchWindow(); }

    void openList() {
        // The answer to the password prompt is queued first, because the prompt is open while the
        // click is still being handled.
        ModalScript script;
        script.then(ModalScript::typePassword("pw"));
        ClickButton(&menu, "Button_DataBase");
    }

    // Hidden windows leave no trace, and a list without a current row omits the row. With both
    // records listed, the first one current and nothing saved, the text is "list 2, row 0 | store
    // 2".
    std::string windows() const {
        std::string seen;
        if (menu.isVisible()) {
            seen += "start | ";
        }
        if (list() && list()->isVisible()) {
            seen += "list " + std::to_string(RowsOf(*list()).rowCount());
            if (CurrentRowOf(*list()) >= 0) {
                seen += ", row " + std::to_string(CurrentRowOf(*list()));
            }
            seen += " | ";
        }
        if (search().isVisible()) {
            seen += "search | ";
        }
        // Counted from the file and not from the list, so an added record that is not saved yet
        // reads as "list 3 | store 2".
        seen += "store " + std::to_string(store.read("pw").size());
        if (store.bytes() != written) {
            seen += " (saved)";
        }
        return seen;
    }

    // Declared before menu, which is built from the store's folder and has to be destroyed before
    // the store goes.
    StoreFixture store;
    std::string written;
    TForm_Menu menu{trenvik::StoreLocation(store.folderText())};
};

// Types Enter in a modal dialog; one that stays open is noted and cancelled.
std::string PressEnterInDialog(QWidget* dialog, const char* focused) {
    PressKey(dialog->findChild<QWidget*>(focused), Qt::Key_Return);
    // Enter closed the dialog, so there is nothing to note and the outcome consists of the
    // program's windows alone.
    if (!dialog->isVisible()) {
        return {};
    }
    std::string seen = "still open";
    // The edit dialog calls its password box Edit_Pass and the prompt calls it Edit_Password, so
    // the first name is tried before the second.
    auto* password =
        dialog->findChild<QLineEdit*>(dialog->findChild<QLineEdit*>("Edit_Pass") ? "Edit_Pass" : "Edit_Password");
    if (password && password->echoMode() == QLineEdit::Normal) {
        seen += ", password shown";
    }
    ModalScript::cancel()(dialog);
    return seen + " | ";
}

// The prompt and the edit dialog are modal, so for them Enter is typed inside a script step while
// the opening click is still running, and the function returns from within the switch. The other
// windows are only prepared there and share the key press at the end.
std::string PressEnter(const Case& c) {
    Program program;
    std::string seen;
    QWidget* window = &program.menu;
    switch (c.window) {
    case Window::Start:
        break;
    case Window::Prompt: {
        ModalScript script;
        script.then([&](QWidget* prompt) {
            // Without the password, Enter on OK could not lead to the list.
            TypeInto(prompt, "Edit_Password", "pw");
            seen = PressEnterInDialog(prompt, c.focused);
        });
        ClickButton(&program.menu, "Button_DataBase");
        return seen + program.windows();
    }
    case Window::List:
        program.openList();
        window = program.list();
        // Makes row 0 current, which the edit and delete buttons act on.
        ClickListRow(window->findChild<QTreeView*>("JvListView"), 0);
        break;
    case Window::Edit: {
        program.openList();
        ModalScript script;
        script.then([&](QWidget* dialog) {
            // Fills in the whole record first, so that Enter on OK can add it as the third row.
            for (int i = 0; i < NewRecord.size(); ++i) {
                TypeInto(dialog, BoxName(trenvik::AllFields[i]), NewRecord[i]);
            }
            seen = PressEnterInDialog(dialog, c.focused);
        });
        ClickButton(program.list(), "Button_Add");
        return seen + program.windows();
    }
    case Window::Search:
        program.openList();
        ClickButton(program.list(), "Button_Search");
        window = &program.search();
        TypeInto(window, "Edit_Search", "u2");
        QTest::mouseClick(window->findChild<QRadioButton*>("RadioButton_UserID"), Qt::LeftButton);
        break;
    }
    ModalScript script;
    if (c.opensDialog) {
        script.then([&](QWidget* dialog) {
            seen = "dialog " + dialog->windowTitle().toStdString();
            // The password prompt has no such box and is noted by its title alone. The edit dialog
            // adds the ID in quotes: '' for a new record and 'A001' for the first row.
            if (auto* id = dialog->findChild<QLineEdit*>("Edit_DBID")) {
                seen += " '" + id->text().toStdString() + "'";
            }
            seen += " | ";
            ModalScript::cancel()(dialog);
        });
    }
    PressKey(window->findChild<QWidget*>(c.focused), Qt::Key_Return);
    return seen + program.windows();
}

// Enter presses the push button (or the show-password toggle) that has the keyboard focus,
// in every window, as Space does.
TEST(EnterKeyTest, PressesTheFocusedButtonInEveryWindow) {
    for (const Case& c : Cases) {
        EXPECT_EQ(PressEnter(c), c.outcome) << static_cast<int>(c.window) << ' ' << c.focused;
    }
}

// A window manager may activate the hidden start window when the password prompt closes,
// which moves its focus on to the next button; back from the list, it is where it was.
TEST(EnterKeyTest, BackFromTheListTheStartWindowHasTheFocusOnTheButtonThatOpenedIt) {
    Program program;
    {
        // The script lives just as long as the prompt it answers, and is gone before the focus is
        // examined.
        ModalScript script;
        script.then(ModalScript::typePassword("pw"));
        PressKey(program.menu.findChild<QWidget*>("Button_DataBase"), Qt::Key_Return);
    }
    ASSERT_FALSE(program.list() == nullptr);
    // Imitates the window manager by activating the start window while it is still hidden.
    QApplication::setActiveWindow(&program.menu);
    ClickButton(program.list(), "Button_Exit");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.menu));
    EXPECT_EQ(QApplication::focusWidget(), program.menu.findChild<QWidget*>("Button_DataBase"));
}

} // namespace
