#include "core/Settings.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "tests/support/SecretMark.h"
#include "ui/FormMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>

using namespace trenvik;

namespace {

const StringList Records = {LineOf({"A1", "山田", "ソフト", "u1", "ひみつ1", "2025/01/01", "1", "h1"})};
const QString Copied =
    QStringLiteral("DBID\t登録者名\tソフト名\tユーザーID\tパスワード\t有効期限\t有効回数\tホスト名\t\r\n"
                   "A1\t山田\tソフト\tu1\tひみつ1\t2025/01/01\t1\th1\r\n");

class SecretClipboardTest : public ::testing::Test {
protected:
    // Opens the list window and copies all its rows with Ctrl+C.
    void copyRows() {
        program.emplace(Records);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->window()));
        program->list().setFocus();
        QTest::keyClick(&program->list(), Qt::Key_C, Qt::ControlModifier);
    }

    std::optional<OpenListWindow> program;
    QClipboard* clipboard = QGuiApplication::clipboard();
};

// The application's event loop ends as it does when the program ends, closing its windows;
// the test goes on.
void EndProgram() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    QCoreApplication::exec();
}

TEST_F(SecretClipboardTest, CopiedRowsAreMarkedSecretAndKeepTheirText) {
    clipboard->clear();
    copyRows();
    const QMimeData* copied = clipboard->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(trenvik::test::MarkedSecret(copied));
    EXPECT_EQ(copied->text(), Copied);
    EXPECT_EQ(clipboard->text(), Copied);
}

// Only the program's own last copy goes when it ends; whatever was copied since stays.
TEST_F(SecretClipboardTest, EndingClearsTheClipboardOnlyWhileItHoldsTheLastCopy) {
    struct Case {
        std::optional<QString> copiedSince;
        QString leftAtEnd;
    };
    const Case cases[] = {{std::nullopt, QString()},
                          {QStringLiteral("another program's text"), "another program's text"}};
    for (const Case& c : cases) {
        copyRows();
        ASSERT_EQ(clipboard->text(), Copied);
        if (c.copiedSince) {
            clipboard->setText(*c.copiedSince);
        }
        EndProgram();
        EXPECT_EQ(clipboard->text(), c.leftAtEnd) << c.leftAtEnd.toStdString();
    }
}

// ClipboardClearSeconds after the copy, the clipboard is empty unless something else was copied since.
TEST_F(SecretClipboardTest, TheCopyIsForgottenAfterTheSetTimeUnlessReplaced) {
    const Settings before = ProgramSettings();
    Settings quick = before;
    quick.clipboardClearSeconds = 1;
    SetProgramSettings(quick);
    copyRows();
    ASSERT_EQ(clipboard->text(), Copied);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text().isEmpty(); }, 10000));

    copyRows();
    clipboard->setText(QStringLiteral("another program's text"));
    QTest::qWait(2000);
    EXPECT_EQ(clipboard->text(), QStringLiteral("another program's text"));
    SetProgramSettings(before);
}

// One field alone, from the current row; with no current row the clipboard keeps what it had.
TEST_F(SecretClipboardTest, CtrlShiftCAndUCopyTheCurrentRowsPasswordOrUserIdAlone) {
    program.emplace(StringList{Records[0], LineOf({"B2", "鈴木", "Tool", "u2", "pass2", "2026/01/01", "2", "h2"})});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->window()));
    QTreeView& list = program->list();
    const std::pair<Qt::Key, QString> keys[] = {{Qt::Key_C, QStringLiteral("pass2")},
                                                {Qt::Key_U, QStringLiteral("u2")}};
    for (const auto& [key, copied] : keys) {
        clipboard->setText(QStringLiteral("before"));
        list.setFocus();
        list.clearSelection();
        QTest::keyClick(&list, key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(clipboard->text(), QStringLiteral("before")) << "no current row";
        program->clickRow(1);
        QTest::keyClick(&list, key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(clipboard->text(), copied);
        EXPECT_TRUE(trenvik::test::MarkedSecret(clipboard->mimeData()));
    }
    // The list's context menu names both keys.
    QStringList offered;
    for (const QAction* action : list.actions()) {
        offered << action->text() + ' ' + action->shortcut().toString();
    }
    EXPECT_EQ(offered, QStringList({QStringLiteral("パスワードをコピー Ctrl+Shift+C"),
                                    QStringLiteral("ユーザーIDをコピー Ctrl+Shift+U")}));
    EXPECT_EQ(list.contextMenuPolicy(), Qt::ActionsContextMenu);
}

} // namespace
