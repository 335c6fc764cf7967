#include "core/RecordTable.h"
#include "tests/support/FieldControls.h"
#include "tests/support/ListClicks.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "tests/support/StoreFixture.h"
#include "ui/FormMain.h"

#include <QProcess>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace trenvik;

namespace {

// In store order, not the list's; one empty line, which the list drops.
const StringList Stored = {
    LineOf({"B2", "鈴木", "soft", "u2", "p2", "2025/02/01", "2", ""}),
    LineOf({"A1", "山田", "Soft Pro", "u1", "p1", "2025/01/01", "1", "h1"}),
    LineOf({"ア", "ア", "other", "u3", "p3", "2025/03/01", "3", "h3"}),
    "",
    "\"C3\",unquoted,\"x\"",
};

// As typed into the edit dialog's boxes, and as tab-separated input for trenvik-cli add.
const QStringList Added[] = {
    {"A0", "\"田中\"", "s,o\"f\"t", "u", "p,w", "2026/1/1", "5", "h,5"},
    {"B3", "b", "c", "d", "e", "26/2/1", "0", "f"},
    {"イ", "i", "j", "k", "l", "2026-03-01", "7", "m"},
};
const char* const Removed[] = {"B2", "ア"};

// trenvik-cli with args, the password and then input on its standard input; fails the test unless
// it succeeds.
void RunCli(QStringList args, const QByteArray& input) {
    QProcess cli;
    args.append(QStringLiteral("--password-stdin"));
    cli.start(QStringLiteral(TRENVIK_CLI_PATH), args);
    ASSERT_TRUE(cli.waitForStarted());
    cli.write(QByteArray(OpenListWindow::Password) + '\n' + input);
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
}

int RowOf(const OpenListWindow& list, std::string_view id) {
    for (int row = 0; row < list.rows().rowCount(); ++row) {
        if (list.rows().field(row, Field::DBID) == id) {
            return row;
        }
    }
    return -1;
}

TEST(CliSameEditsTest, AddAndRemoveLeaveTheFileAsTheWindowsDoAfterTheSameEdits) {
    // Through the windows: each record typed into the edit dialog, each row clicked and deleted, saved.
    OpenListWindow list(Stored);
    for (const QStringList& record : Added) {
        ModalScript script;
        script.then([&record](QWidget* dialog) {
            for (const Field field : AllFields) {
                TypeInto(dialog, BoxName(field), record[static_cast<qsizetype>(IndexOf(field))]);
            }
            ClickButton(dialog, "Button_OK");
        });
        ClickButton(&list.window(), "Button_Add");
        ASSERT_TRUE(script.messages().isEmpty()) << record[0].toStdString();
    }
    for (const char* id : Removed) {
        list.clickRow(RowOf(list, Cp932(id)));
        ClickButton(&list.window(), "Button_Delete");
    }
    list.saveAndRead();

    // Through trenvik-cli, on a copy of the same store.
    const StoreFixture copy;
    copy.write(Stored, OpenListWindow::Password);
    QByteArray tsv;
    for (const QStringList& record : Added) {
        tsv += record.join(u'\t').toUtf8() + '\n';
    }
    const QString store = QString::fromStdString(copy.store().string());
    RunCli({QStringLiteral("add"), store, QStringLiteral("--format"), QStringLiteral("tsv")}, tsv);
    RunCli({QStringLiteral("remove"), store, QString::fromUtf8(Removed[0]), QString::fromUtf8(Removed[1])}, {});

    EXPECT_EQ(copy.read(OpenListWindow::Password), list.store().read(OpenListWindow::Password));
    EXPECT_EQ(copy.bytes(), list.store().bytes()) << "the same text seals to the same file";
}

} // namespace
