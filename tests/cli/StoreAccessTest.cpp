#include "cli/StoreAccess.h"

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "store/StoreFile.h"
#include "tests/support/WholeStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <initializer_list>

namespace trenvik::cli {
namespace {

bool IsHeld(int signal) {
    sigset_t mask;
    // With no new mask given, the call changes nothing and just reports the current one.
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

// Takes a held signal that came, and lets the signals through again, as before the test.
void ForgetHeldSignals() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
        sigaddset(&interrupts, signal);
    }
    // A zero timeout makes sigtimedwait poll, taking one pending signal a call until none is left.
    // Unblocking before that would deliver the raised SIGTERM and end the program.
    const timespec now{};
    while (sigtimedwait(&interrupts, nullptr, &now) > 0) {
    }
    sigprocmask(SIG_UNBLOCK, &interrupts, nullptr);
}

class ReplaceStoreTest : public ::testing::Test {
protected:
    ReplaceStoreTest() { trenvik::test::SaveStore(path(), {"\"1\""}, "pw"); }
    ~ReplaceStoreTest() override { ForgetHeldSignals(); }

    std::filesystem::path path() const { return std::filesystem::path(m_dir.path().toStdString()) / "Activation.db"; }

private:
    QTemporaryDir m_dir;
};

TEST_F(ReplaceStoreTest, AnInterruptAfterTheStoreWasReplacedWaitsUntilTheProcessEnds) {
    OpenStore store(path());
    ReadStore(store, "pw");
    ReplaceStore(store, LinesOf({"\"2\""}), "pw", QString());
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
        EXPECT_TRUE(IsHeld(signal)) << signal;
    }
    raise(SIGTERM); // would end the test program, were it not held
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGTERM), 1);
    EXPECT_EQ(trenvik::test::LoadStore(path(), "pw").lines, StringList{"\"2\""});
}

TEST_F(ReplaceStoreTest, AnInterruptIsLetThroughAgainWhenNothingWasSaved) {
    OpenStore store(path());
    ReadStore(store, "pw");
    EXPECT_THROW(ReplaceStore(store, LinesOf({}), "pw", QStringLiteral("empty")), CliError);
    EXPECT_FALSE(IsHeld(SIGTERM));
}

// restore saves as every saving command does: once the store is back, an interrupt waits.
TEST_F(ReplaceStoreTest, ARestoreHoldsInterruptsOnceTheStoreIsBack) {
    trenvik::test::SaveStore(path(), {"\"2\""}, "pw");
    const std::filesystem::path passwordFile = path().parent_path() / "password";
    { std::ofstream(passwordFile) << "pw\n"; }
    std::filesystem::permissions(passwordFile,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    Invocation invocation;
    invocation.command = Command::Restore;
    invocation.store = path();
    invocation.passwordSource = PasswordSource::File;
    invocation.passwordFile = passwordFile;
    invocation.yes = true;
    invocation.quiet = true;
    RunRestore(invocation);
    EXPECT_TRUE(IsHeld(SIGTERM));
    EXPECT_EQ(trenvik::test::LoadStore(path(), "pw").lines, StringList{"\"1\""});
}

} // namespace
} // namespace trenvik::cli
