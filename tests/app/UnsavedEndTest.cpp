// Unsaved edits through an ending that cannot ask: SIGTERM to the running program seals them
// beside the store, and the next data edit offers them back.

#include "app/FormMemu.h"
#include "store/StoreFile.h"
#include "store/UnsavedTable.h"
#include "tests/store/TestFolder.h"
#include "tests/support/ModalScript.h"
#include "tests/support/OpenListWindow.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/WholeStore.h"
#include "ui/FormMain.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace trenvik;

const StringList Lines{"\"1\",\"a\",\"b\",\"c\",\"p1\",\"2025/1/1\",\"1\",\"h\"",
                       "\"2\",\"d\",\"e\",\"f\",\"p2\",\"2025/1/1\",\"1\",\"h\""};
const StringList AfterTheEdit{Lines[1]};

// The program with an unsaved edit on the store in folder (from inside a message box when modal),
// then SIGTERM once it says it is ready; how it ended.
int EndedBySigterm(const std::filesystem::path& folder, bool modal = false) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::execl(TRENVIK_UNSAVED_END_PROBE, TRENVIK_UNSAVED_END_PROBE, folder.c_str(), modal ? "modal" : nullptr,
                nullptr);
        std::_Exit(127);
    }
    ::close(out[1]);
    std::string said;
    char c = 0;
    // However busy the machine: only the program's own end or its word stops the wait.
    while (said.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) {
        said += c;
    }
    EXPECT_EQ(said, "ready\n");
    ::kill(child, SIGTERM);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    ::close(out[0]);
    return status;
}

TEST(UnsavedEnd, SigtermSealsTheUnsavedEditsAndTheNextOpenOffersThemBack) {
    const StoreFixture store;
    store.write(Lines, OpenListWindow::Password);
    const std::string storeBytes = store.bytes();
    const int status = EndedBySigterm(store.folder());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;

    const std::filesystem::path kept = store.folder() / "Activation.db.unsaved";
    struct stat info {};
    ASSERT_EQ(::lstat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600U);
    EXPECT_EQ(test::LoadStore(kept, OpenListWindow::Password).lines, AfterTheEdit);
    EXPECT_EQ(store.bytes(), storeBytes);

    for (const bool bringBack : {true, false}) {
        SCOPED_TRACE(bringBack ? "はい" : "いいえ");
        const std::string keptBytes = test::ReadBytes(kept);
        TForm_Menu menu(StoreLocation(store.folderText()));
        menu.show();
        ModalScript script;
        script.then(ModalScript::typePassword(QString::fromLatin1(OpenListWindow::Password)));
        script.then(script.answer(bringBack ? QMessageBox::Yes : QMessageBox::No));
        ClickButton(&menu, "Button_DataBase");
        ASSERT_NE(menu.listWindow(), nullptr);
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].contains(QStringLiteral("保存されていない変更")))
            << script.messages()[0].toStdString();
        EXPECT_EQ(RowsOf(*menu.listWindow()).rowCount(), bringBack ? 1 : 2);
        EXPECT_EQ(menu.listWindow()->hasUnsavedEdits(), bringBack);
        EXPECT_EQ(std::filesystem::exists(kept), bringBack);
        EXPECT_EQ(store.bytes(), storeBytes);
        if (bringBack) {
            delete menu.listWindow(); // ended without a question, as the signal ends it
            test::WriteBytes(kept, keptBytes);
        }
    }
}

// Inside a dialog's loop, which an exit would only spin, the edits are sealed and the process ends
// as the signal ends it.
TEST(UnsavedEnd, SigtermWhileADialogIsUpSealsTheEditsAndEndsAtOnce) {
    const StoreFixture store;
    store.write(Lines, OpenListWindow::Password);
    const int status = EndedBySigterm(store.folder(), true);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(test::LoadStore(store.folder() / "Activation.db.unsaved", OpenListWindow::Password).lines, AfterTheEdit);
}

// A save of the list, as a password change, leaves no sealed edits behind.
TEST(UnsavedEnd, ASaveRemovesTheSealedEdits) {
    OpenListWindow open(Lines);
    open.window().sealUnsavedEdits();
    const std::filesystem::path kept = UnsavedTable::PathOf(open.store().store());
    ASSERT_TRUE(std::filesystem::exists(kept));
    open.saveAndRead();
    EXPECT_FALSE(std::filesystem::exists(kept));
}

} // namespace
