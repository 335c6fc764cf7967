#include "core/Settings.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "ui/FormMain.h"
#include "ui/FormSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>

using namespace trenvik;

namespace {

const StringList Records = {LineOf({"A1", "山田", "ソフト", "u1", "ひみつ1", "2030/01/01", "1", "h1"}),
                            LineOf({"B2", "鈴木", "Tool", "u2", "pass2", "2030/02/02", "2", "h2"})};

// A list window that locks after two idle seconds, with one row deleted and not saved, and a
// password on the clipboard.
class RecordLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings quick = settingsBefore;
        quick.lockAfterIdleSeconds = 2;
        SetProgramSettings(quick);
        program.emplace(Records);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->window()));
        program->clickRow(1);
        program->list().setFocus();
        QTest::keyClick(&program->list(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        program->clickRow(0);
        program->window().findChild<QPushButton*>("Button_Delete")->click();
    }
    void TearDown() override {
        program.reset();
        SetProgramSettings(settingsBefore);
    }

    // What the program shows when the password prompt comes.
    ModalScript::Step notePrompt() {
        return [this](QWidget* prompt) {
            recordsShownAtPrompt = program->window().isVisible() || program->search().isVisible();
            promptCaption = prompt->windowTitle();
            clipboardAtPrompt = QGuiApplication::clipboard()->text();
        };
    }

    Settings settingsBefore = ProgramSettings();
    std::optional<OpenListWindow> program;
    bool recordsShownAtPrompt = true;
    QString promptCaption;
    QString clipboardAtPrompt;
};

TEST_F(RecordLockTest, AnIdleListHidesAndOnlyTheRightPasswordBringsItBackAsItWas) {
    ASSERT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("pass2"));
    program->window().findChild<QPushButton*>("Button_Search")->click();
    ASSERT_TRUE(program->search().isVisible());
    ModalScript script;
    script
        .then([this](QWidget* prompt) {
            notePrompt()(prompt);
            ModalScript::typePassword(QStringLiteral("wrong"))(prompt);
        })
        .then(script.answer())
        .then(ModalScript::typePassword(QString::fromLatin1(OpenListWindow::Password)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.done(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->window().isVisible(); }, 5000));
    EXPECT_FALSE(recordsShownAtPrompt);
    EXPECT_TRUE(program->search().isVisible());
    EXPECT_TRUE(promptCaption.contains(QStringLiteral("ロック中"))) << promptCaption.toStdString();
    EXPECT_EQ(clipboardAtPrompt, QString());
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("パスワードが違います")});
    EXPECT_EQ(script.unexpected(), QStringList());
    // The unsaved deletion is still there, and still unsaved.
    EXPECT_EQ(program->rows().rowCount(), 1);
    EXPECT_TRUE(program->rows().isModified());
}

// An edit dialog waiting for OK shows nothing while locked, and comes back with what was typed.
// The test looks at it from inside its own loop, which runs until it closes.
TEST_F(RecordLockTest, AnOpenEditDialogComesBackWithItsTypedText) {
    QPointer<QWidget> dialog;
    bool boxShownAtPrompt = true;
    bool boxShownAfter = false;
    QString textAfter;
    ModalScript script;
    script
        .then(script.leaveUp([&](QWidget* edit) {
            dialog = edit;
            TypeInto(edit, "Edit_DBID", QStringLiteral("Z9"));
        }))
        .then([&](QWidget* prompt) {
            boxShownAtPrompt = dialog && dialog->findChild<QLineEdit*>("Edit_DBID")->isVisible();
            ModalScript::typePassword(QString::fromLatin1(OpenListWindow::Password))(prompt);
            QTimer::singleShot(100, [&] {
                if (dialog) {
                    const auto* id = dialog->findChild<QLineEdit*>("Edit_DBID");
                    boxShownAfter = id->isVisible();
                    textAfter = id->text();
                    QMetaObject::invokeMethod(dialog, "reject");
                }
            });
        });
    QTimer::singleShot(0, program->window().findChild<QPushButton*>("Button_Add"), &QPushButton::click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.done() && !dialog; }, 20000));
    EXPECT_FALSE(boxShownAtPrompt);
    EXPECT_TRUE(boxShownAfter);
    EXPECT_EQ(textAfter, QStringLiteral("Z9"));
    EXPECT_TRUE(program->window().isVisible());
}

TEST_F(RecordLockTest, CancelAsksAboutUnsavedChangesAndClosesTheList) {
    ModalScript script;
    script.then(ModalScript::cancel()).then(script.answer(QMessageBox::No));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->isOpen(); }, 20000));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("変更が保存されていません。保存しますか？")});
    EXPECT_TRUE(program->menu().isVisible());
}

} // namespace
