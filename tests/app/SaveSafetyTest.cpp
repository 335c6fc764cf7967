// What keeps a save from losing the user's work: a save past the file size limit (ulimit -f) is a
// write error like any other, the list window staying open with its edits and the store as it was;
// and a save made by mistake is undone through the earlier store every save keeps beside the store,
// which trenvik-cli restore puts back.

#include "core/RecordTable.h"
#include "store/WriteLimit.h"
#include "tests/support/FieldControls.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/RecordText.h"
#include "ui/FormMain.h"

#include <QTreeView>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trenvik;

namespace {

const StringList ThreeRecords = {
    LineOf({"A1", "山田", "ソフト", "u1", "p1", "2025/01/01", "1", "h1"}),
    LineOf({"B2", "鈴木", "Tool", "u2", "秘密", "2025/02/02", "2", ""}),
    LineOf({"C3", "佐藤", "Soft", "u3", "p3", "2025/03/03", "3", "h3"}),
};

// Adds a record with this id through the edit dialog, as a user types one in.
void AddRecord(const OpenListWindow& program, const QString& id) {
    ModalScript script;
    script.then([id](QWidget* dialog) {
        const QStringList values{id, "", "", "", "", "2025/1/1", "1", ""};
        for (const Field field : AllFields) {
            TypeInto(dialog, BoxName(field), values.value(static_cast<qsizetype>(IndexOf(field))));
        }
        ClickButton(dialog, "Button_OK");
    });
    ClickButton(&program.window(), "Button_Add");
}

void ExpectNoTemporaryFile(const std::filesystem::path& folder) {
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path();
    }
}

// Clicks 保存 under a file size limit far below the store's size; what the user then sees: the
// error's text and meaning, whether the list is still open, and its rows' ids.
std::string SaveUnderALimit(OpenListWindow& program) {
    TreatWriteLimitAsError();
    const rlimit limit{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return "setrlimit failed";
    }
    std::string seen;
    {
        ModalScript script;
        script.then([&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            seen = box ? (box->text() + " / " + box->informativeText()).toStdString() : "not a message box";
            modal->close();
        });
        ClickButton(&program.window(), "Button_Save");
    }
    seen += program.isOpen() ? " | open |" : " | closed |";
    const RecordTable& rows = RowsOf(program.window());
    for (int r = 0; r < rows.rowCount(); ++r) {
        seen += " " + std::string(rows.field(r, Field::DBID));
    }
    return seen;
}

// Everything the child wrote to fd until it ended.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[1024];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    return text;
}

// The limit binds a process of its own, the list window's copy, which reports what it shows.
TEST(SaveSafetyTest, SavePastTheFileSizeLimitIsAWriteErrorAndTheEditsStay) {
    OpenListWindow program(ThreeRecords);
    AddRecord(program, "Z9");
    const std::string before = program.store().bytes();

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const std::string seen = SaveUnderALimit(program);
        const bool written = ::write(report[1], seen.data(), seen.size()) == static_cast<ssize_t>(seen.size());
        std::_Exit(written ? 0 : 1);
    }
    ::close(report[1]);
    const std::string seen = ReadAll(report[0]);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    EXPECT_EQ(seen, "\"" + program.store().store().string() +
                        "\" を書き込めません: ファイルが大きすぎます / "
                        "このファイルを読み書きできなかったため、何も変更されていません。 | open | A1 B2 C3 Z9");
    EXPECT_EQ(program.store().bytes(), before);
    ExpectNoTemporaryFile(program.store().folder());
}

// trenvik-cli restore on store, the password on its standard input; its exit status.
int RestoreByCli(const std::filesystem::path& store) {
    const std::string command =
        std::string("'") + TRENVIK_CLI_PATH + "' restore '" + store.string() + "' --yes --password-stdin 2>/dev/null";
    FILE* input = ::popen(command.c_str(), "w");
    if (input == nullptr) {
        return -1;
    }
    std::fprintf(input, "%s\n", OpenListWindow::Password);
    return ::pclose(input);
}

// Every row deleted and one typed in their place, saved: the slip replaced the whole table.
TEST(SaveSafetyTest, TableReplacedByMistakeComesBackByteForByte) {
    OpenListWindow program(ThreeRecords);
    const std::string before = program.store().bytes();
    program.window().findChild<QTreeView*>("JvListView")->selectAll();
    ClickButton(&program.window(), "Button_Delete");
    AddRecord(program, "Z9");
    ASSERT_EQ(program.saveAndRead(), StringList{LineOf({"Z9", "", "", "", "", "2025/1/1", "1", ""})});
    program.close();

    ASSERT_EQ(RestoreByCli(program.store().store()), 0);
    EXPECT_EQ(program.store().bytes(), before);
    EXPECT_EQ(program.store().read(OpenListWindow::Password), ThreeRecords);
    ExpectNoTemporaryFile(program.store().folder());
}

} // namespace
