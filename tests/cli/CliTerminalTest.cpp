/*
 * Runs trenvik-cli on a pseudo-terminal, so that passwords and the answer to restore's question
 * are typed as at a keyboard. RunOnTerminal starts the tool there, types the given lines one at a
 * time as prompts appear, and returns the exit status with everything shown. The tests prepare
 * stores through the harness, make such a run, and then judge both the transcript and the store
 * left on disk. Typing follows the count of prompts, so the lines a test passes must come in the
 * order the tool asks for them.
 */
#include "tests/cli/CliHarness.h"
#include "tests/cli/TerminalTranscript.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trenvik::cli::test {
namespace {

struct TerminalRun {
    // Also -1 after a run that a signal ended, since there is no exit status then.
    int status = -1;
    std::string transcript; // everything the terminal showed
};

// Runs trenvik-cli on a terminal of its own, typing each line once its prompt shows.
TerminalRun RunOnTerminal(std::vector<std::string> args, const std::vector<std::string>& typed) {
    // All the strings must be in place before pointers to them are taken: a later insert could
    // move them and leave argv dangling.
    args.insert(args.begin(), TRENVIK_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execv(TRENVIK_CLI_PATH, argv.data());
        // Reached only when execv failed; _exit keeps the child from running the test process's
        // exit handlers or flushing its copied buffers.
        _exit(127);
    }
    TerminalRun run;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // Line i waits for prompt i + 1: with i = 0 the count must exceed 0, with i = 2 it must
        // exceed 2. A line typed too early could be echoed before the tool turns echo off.
        if (!ReadUntil(master, run.transcript, [&] { return Count(run.transcript, Prompted) > i; })) {
            break;
        }
        const std::string line = typed[i] + "\n";
        EXPECT_EQ(write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // This condition never holds, so the read goes on past the last typed line and collects the
    // tool's final messages.
    ReadUntil(master, run.transcript, [] { return false; });
    // Closing hangs the terminal up, so it comes after the last read, and before the wait so that
    // a tool still expecting input is not waited on forever.
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string Password = "端末のひみつ";
const std::string NewPassword = "new-secret";

TEST(CliTerminal, SetsANewStorePasswordTypedTwiceWithoutEcho) {
    const CliHarness h;
    h.writeFile(h.folder() / "in.csv", "1,a,b,c,d,e,f,g\r\n");
    const TerminalRun run =
        RunOnTerminal({"import", h.storeArg(), "--from", (h.folder() / "in.csv").string()}, {Password, Password});
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(Count(run.transcript, Prompted), 2u) << run.transcript;
    EXPECT_EQ(run.transcript.find(Password), std::string::npos) << run.transcript;
    EXPECT_TRUE(h.opensWith(Password));
}

TEST(CliTerminal, RefusesANewPasswordWhoseConfirmationDiffers) {
    const CliHarness h;
    h.writeStore({"\"1\""}, Password);
    const std::string before = h.bytes(h.store());
    // The confirmation has one extra character at its end, so a comparison of only the common
    // length would wrongly pass.
    const TerminalRun run = RunOnTerminal({"passwd", h.storeArg()}, {Password, NewPassword, NewPassword + "x"});
    EXPECT_EQ(run.status, 1) << run.transcript;
    EXPECT_NE(run.transcript.find("パスワードが一致しません"), std::string::npos) << run.transcript;
    EXPECT_EQ(h.bytes(h.store()), before);
}

TEST(CliTerminal, ChangesThePasswordAskingForTheOldOneOnce) {
    const CliHarness h;
    h.writeStore({"\"1\""}, Password);
    const TerminalRun run = RunOnTerminal({"passwd", h.storeArg()}, {Password, NewPassword, NewPassword});
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(Count(run.transcript, Prompted), 3u) << run.transcript;
    EXPECT_EQ(run.transcript.find(NewPassword), std::string::npos) << run.transcript;
    EXPECT_TRUE(h.opensWith(NewPassword));
}

TEST(CliTerminal, ChecksWithThePasswordTypedAtThePrompt) {
    const CliHarness h;
    h.writeStore({"\"1\",\"a\""}, Password);
    const TerminalRun run = RunOnTerminal({"check", h.storeArg()}, {Password});
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_NE(run.transcript.find("レコード数: 1"), std::string::npos) << run.transcript;
}

// restore asks on the terminal before it replaces the store; only the y it asks for goes ahead.
TEST(CliTerminal, RestoresOnlyWhenTheQuestionIsAnsweredYes) {
    // Spaces around the y are accepted, but case and length count: " y " restores, while "Y" and
    // "yes" leave the store alone.
    for (const auto& [answer, restored] :
         {std::pair{"y", true}, std::pair{" y ", true}, std::pair{"Y", false}, std::pair{"yes", false},
          std::pair{"n", false}, std::pair{"", false}, std::pair{"yes please", false}}) {
        const CliHarness h;
        h.writeStore({"\"1\""}, Password);
        const std::string first = h.bytes(h.store());
        h.writeStore({"\"2\""}, Password); // through the library's save, which keeps the first
        const std::string second = h.bytes(h.store());
        const TerminalRun run = RunOnTerminal({"restore", h.storeArg()}, {Password, answer});
        // Declining is not an error: the status is 0 whichever answer is given.
        EXPECT_EQ(run.status, 0) << run.transcript;
        EXPECT_EQ(Count(run.transcript, Prompted), 2u) << run.transcript;
        EXPECT_NE(run.transcript.find("（1件）に戻します"), std::string::npos) << run.transcript;
        EXPECT_EQ(h.bytes(h.store()), restored ? first : second) << "answer " << answer;
    }
}

} // namespace
} // namespace trenvik::cli::test
