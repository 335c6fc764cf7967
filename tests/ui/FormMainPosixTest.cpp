/*
 * Checks what the list window's save does with POSIX files: the permissions of a new store,
 * waiting for a lock held by another process, and writing through a symbolic link. The tests work
 * on real files through the fixture, and one forks a child that plays the other program.
 */
#include "store/SaveLock.h"
#include "store/StoreText.h"
#include "tests/support/WholeStore.h"
#include "tests/ui/FormMainFixture.h"

#include <cstdlib>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace trenvik;
using namespace trenvik::test;

namespace {

TEST_F(FormMainTest, NewStoreIsReadableByItsOwnerOnly) {
    open({});
    add({"N1", "名前", "", "", "", "2025/12/31", "0", ""});
    click("Button_Save");
    EXPECT_EQ(std::filesystem::status(store().store()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "readable by others";
}

// Another program's save holds the store's lock when this one starts saving, and writes its
// table a moment later: the save waits, sees that change and asks, instead of overwriting it.
TEST_F(FormMainTest, SaveThatWaitedForAnotherSeesItsChangeAndAsks) {
    open(ThreeRecords);
    add({"Z9", "", "", "", "", "2025/1/1", "1", ""});
    const StringList theirs = {LineOf({"T1", "theirs", "", "", "", "2025/1/1", "1", ""})};
    // The whole image is ready before the fork, so the child has just finished bytes to write.
    std::string image = StoreText(theirs);
    test::SealStore(image, OpenListWindow::Password);

    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        const SaveLock lock(store().store());
        if (::write(locked[1], "L", 1) != 1) {
            // Leaves without running destructors or test code, as the child is a copy of the whole
            // test process.
            std::_Exit(1);
        }
        ::usleep(300'000);
        const std::filesystem::path next = store().folder() / "theirs";
        std::ofstream(next, std::ios::binary) << image;
        // Puts the finished file in place in one step, so a reader does not meet a half-written
        // store.
        std::filesystem::rename(next, store().store());
        std::_Exit(0);
    }
    ::close(locked[1]);
    char byte = 0;
    // Blocks until the child has sent its byte, which it does after taking the lock. The save
    // below therefore starts while the lock is held.
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);
    ::close(locked[0]);
    {
        ModalScript script;
        script.then(script.answer(QMessageBox::No));
        click("Button_Save");
        EXPECT_EQ(script.messages(),
                  QStringList{QStringLiteral("データベースファイルが他で変更されています。上書きしますか？")});
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    // The answer was No, so the other program's table must still be there.
    EXPECT_EQ(store().read(OpenListWindow::Password), theirs);
}

TEST_F(FormMainTest, StoreReachedThroughALinkIsWrittenThroughIt) {
    std::filesystem::path target;
    openOn([&](const StoreFixture& made) {
        target = made.folder() / "data" / "real.db";
        std::filesystem::create_directory(target.parent_path());
        ASSERT_EQ(test::SaveStore(target, ThreeRecords, OpenListWindow::Password).result, SaveResult::Saved);
        std::filesystem::create_symlink(target, made.store());
    });
    add({"Z9", "", "", "", "", "2025/1/1", "1", ""});
    click("Button_Save");
    EXPECT_TRUE(std::filesystem::is_symlink(store().store()));
    EXPECT_EQ(std::filesystem::read_symlink(store().store()), target);
    // The three records and Z9 are read through the link, so the save reached the target behind
    // it.
    EXPECT_EQ(store().read(OpenListWindow::Password).size(), 4U);
}

} // namespace
