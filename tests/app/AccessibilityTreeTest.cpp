/*
 * Checks what assistive technology is told about the program's windows through QAccessible.
 * Unheard walks a window's accessible tree and returns its faults as text, so an empty string is a
 * pass and a failure prints what lacks a name. One test applies it to the windows in turn, using a
 * ModalScript step for the record dialogs. The others read the names of list cells, and look at
 * the progress window from a timer while its work is still running.
 */
#include "app/FormMemu.h"
#include "platform/PasswordPrompt.h"
#include "platform/WorkProgress.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "ui/FormMain.h"
#include "ui/FormSearch.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace trenvik;

namespace {

// What a screen reader would find wrong in one window: a control it could reach by
// keyboard but not name, or a window it could not tell from a pane.
std::string Unheard(QWidget* window) {
    std::string faults;
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    if (top->role() != QAccessible::Window && top->role() != QAccessible::Dialog) {
        faults += "the window has role " + std::to_string(top->role()) + "; ";
    }
    if (top->text(QAccessible::Name).isEmpty()) {
        faults += "the window has no name; ";
    }
    // A std::function rather than a plain lambda, because the walk calls itself by name for each
    // child.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        // A list's cells are its data, read as they are; the list itself is the control.
        const bool list = node->role() == QAccessible::Tree || node->role() == QAccessible::Table;
        // Only nodes that can take the focus and are not invisible need a name, so an unnamed
        // container is no fault. Its children are visited all the same.
        const QAccessible::State state = node->state();
        if (state.focusable && !state.invisible && node->text(QAccessible::Name).isEmpty()) {
            // An accessible node need not have a QObject behind it; such a node is reported as
            // "?".
            const QObject* object = node->object();
            faults += (object ? object->objectName().toStdString() : std::string("?")) + " has no name; ";
        }
        for (int i = 0; !list && i < node->childCount(); ++i) {
            walk(node->child(i));
        }
    };
    walk(top);
    return faults;
}

// One record has a password and the other an empty one, so that both ways of announcing the
// password column can be checked.
const StringList Records = {LineOf({"A1", "山田", "ソフト", "u1", "secret", "2030/01/01", "1", "h1"}),
                            LineOf({"B2", "鈴木", "Tool", "u2", "", "2030/02/02", "2", ""})};

TEST(AccessibilityTreeTest, EveryWindowIsAWindowAndEveryControlHasAName) {
    OpenListWindow program(Records);
    TForm_Main& list = program.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(Unheard(&list), "") << "list window";

    program.menu().show();
    EXPECT_EQ(Unheard(&program.menu()), "") << "start window";
    program.menu().hide();

    ClickButton(&list, "Button_Search");
    ASSERT_TRUE(program.search().isVisible());
    EXPECT_EQ(Unheard(&program.search()), "") << "search window";

    for (const bool confirm : {false, true}) {
        // Shown without a modal loop, so the prompt can be examined directly here and is destroyed
        // at the end of each pass.
        PasswordPrompt prompt(QStringLiteral("Trenvik - パスワードの入力"),
                              QStringLiteral("パスワードを入力してください"), confirm);
        prompt.show();
        EXPECT_EQ(Unheard(&prompt), "") << "password prompt, confirm " << confirm;
    }

    for (const char* button : {"Button_Add", "Button_Edit"}) {
        program.clickRow(0);
        // Stays in place unless the script step runs, so a dialog that never opens fails the check
        // instead of passing as an empty string.
        std::string faults = "the dialog did not show";
        ModalScript script;
        // The step has to be queued before the click that opens the dialog. It cancels the dialog
        // after reading it, so that the next button starts from the list again.
        script.then([&](QWidget* dialog) {
            faults = Unheard(dialog);
            ModalScript::cancel()(dialog);
        });
        ClickButton(&list, button);
        EXPECT_EQ(faults, "") << button;
    }
}

// A cell is announced as its column's title, a colon and its value, as in "登録者名: 山田". In the
// password column the value is replaced by whether there is one: row 0 holds "secret" and row 1
// nothing, and neither name gives the text away.
TEST(AccessibilityTreeTest, TheListIsNamedAndItsPasswordsAreHeardAsThereOrNot) {
    OpenListWindow program(Records);
    QTreeView& view = program.list();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("レコード一覧"));

    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    const int passColumn = static_cast<int>(IndexOf(Field::Pass));
    EXPECT_EQ(table->cellAt(0, passColumn)->text(QAccessible::Name), QStringLiteral("パスワード: パスワードあり"));
    EXPECT_EQ(table->cellAt(1, passColumn)->text(QAccessible::Name), QStringLiteral("パスワード: パスワードなし"));
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("登録者名: 山田"));
    EXPECT_EQ(view.model()->index(0, passColumn).data().toString(), QStringLiteral("••••••")) << "the eye sees dots";
}

// The progress window of long work is heard while the work runs, its bar named after the work.
TEST(AccessibilityTreeTest, TheProgressWindowIsHeardWhileTheWorkRuns) {
    WorkProgress progress(nullptr, QStringLiteral("読み込み中…"), WorkProgress::CanCancel,
                          std::chrono::milliseconds(0));
    // Atomic, as the work that polls it need not run on the thread whose timer sets it.
    std::atomic<bool> heard{false};
    std::string faults = "never shown";
    QString barName;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        // The window belongs to WorkProgress, so it is looked up among the top-level widgets by
        // its object name. Once heard is set, later ticks leave the results alone.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!heard && window->objectName() == QStringLiteral("Form_Progress") && window->isVisible()) {
                faults = Unheard(window);
                barName =
                    QAccessible::queryAccessibleInterface(window->findChild<QProgressBar*>())->text(QAccessible::Name);
                heard = true;
            }
        }
    });
    look.start(5);
    progress.run([&] {
        // The work lasts until the timer has examined the window. The ten seconds bound that wait,
        // so a window that never appears ends in "never shown" rather than a hang.
        const QDeadlineTimer deadline(std::chrono::seconds(10));
        while (!heard && !deadline.hasExpired()) {
            progress.report(0.5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(faults, "");
    EXPECT_EQ(barName, QStringLiteral("読み込み中…"));
}

} // namespace
