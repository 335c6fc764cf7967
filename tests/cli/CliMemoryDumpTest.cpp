#include "tests/cli/CliHarness.h"
#include "tests/cli/Sanitized.h"
#include "tests/cli/TerminalTranscript.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Crashes trenvik-cli while it holds a store's table and password, and shows that it leaves no
// core file and that another process of the same user cannot read its memory. As root, which
// may read anyone's memory, both the program and the reader run as nobody. A plain program
// started the same way shows first that this system does make core files and does let a
// process read another of its user's: without that, the test could not fail, and it is skipped.
namespace trenvik::cli::test {
namespace {

constexpr uid_t Nobody = 65534;
const std::string Password = "ひみつのことば";

// Gives the calling process, just forked, the user the test's processes run as; false when the
// system refused.
bool BecomeTheUser() {
    return ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0);
}

// Lets folder take that user's core files, and the user read what lies in it.
void HandOver(const std::filesystem::path& folder) {
    if (::geteuid() != 0) {
        return;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        ASSERT_EQ(::chown(entry.path().c_str(), Nobody, Nobody), 0) << entry.path();
    }
    ASSERT_EQ(::chown(folder.c_str(), Nobody, Nobody), 0);
}

// Whether the user the test's processes run as can run program.
bool TheUserCanRun(const std::filesystem::path& program) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::_Exit(BecomeTheUser() && ::access(program.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// trenvik-cli where that user can run it: as root, a copy in folder, since the build may lie in a
// folder only root can enter (a clone in root's home, or in mktemp -d).
std::filesystem::path RunnableCli(const std::filesystem::path& folder) {
    if (::geteuid() != 0) {
        return TRENVIK_CLI_PATH;
    }
    std::filesystem::path copy = folder / "trenvik-cli";
    std::filesystem::copy_file(TRENVIK_CLI_PATH, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
    return copy;
}

// In a forked child about to become program: core files of any size, in folder, as the user.
void PrepareToRun(const std::filesystem::path& folder) {
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    if (::chdir(folder.c_str()) != 0 || ::setrlimit(RLIMIT_CORE, &unlimited) != 0 || !BecomeTheUser()) {
        std::_Exit(126);
    }
}

std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// The start of pid's first readable mapping, read as root.
std::uintptr_t ReadableAddress(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos && line.compare(space + 1, 1, "r") == 0) {
            return std::stoull(line.substr(0, line.find('-')), nullptr, 16);
        }
    }
    return 0;
}

enum class Reading { Read, Refused, Failed };

std::ostream& operator<<(std::ostream& out, Reading reading) {
    return out << (reading == Reading::Read ? "read" : reading == Reading::Refused ? "refused" : "failed");
}

// Whether another process of the user can read pid's memory through /proc/PID/mem.
Reading ReadMemoryOf(pid_t pid) {
    const std::uintptr_t address = ReadableAddress(pid);
    const std::string mem = "/proc/" + std::to_string(pid) + "/mem";
    const pid_t reader = ::fork();
    if (reader == 0) {
        if (!BecomeTheUser()) {
            std::_Exit(2);
        }
        const int fd = ::open(mem.c_str(), O_RDONLY);
        if (fd < 0) {
            std::_Exit(errno == EACCES || errno == EPERM ? 1 : 2);
        }
        char bytes[16];
        std::_Exit(::pread(fd, bytes, sizeof bytes, static_cast<off_t>(address)) > 0 ? 0 : 2);
    }
    int status = 0;
    ::waitpid(reader, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
    return code == 0 ? Reading::Read : code == 1 ? Reading::Refused : Reading::Failed;
}

struct Crash {
    bool killedBySegv = false;
    bool coreDumped = false; // as the kernel reports it, wherever the core went
    bool coreFileLeft = false;
};

Crash CrashAndLook(pid_t pid, const std::filesystem::path& folder) {
    ::kill(pid, SIGSEGV);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Crash crash{WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV, WIFSIGNALED(status) && WCOREDUMP(status), false};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        crash.coreFileLeft = crash.coreFileLeft || entry.path().filename().string().starts_with("core");
    }
    return crash;
}

// A program that does nothing to protect itself, started as trenvik-cli is below; returns once
// it runs, which the closing of a pipe on exec tells.
pid_t StartPlainProgram(const std::filesystem::path& folder) {
    int execed[2];
    if (::pipe2(execed, O_CLOEXEC) != 0) {
        return -1;
    }
    std::vector<std::string> args = {"/bin/sleep", "600"};
    const std::vector<char*> argv = Argv(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        PrepareToRun(folder);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(execed[1]);
    char byte = 0;
    while (::read(execed[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(execed[0]);
    return pid;
}

TEST(CliMemoryDump, ACrashLeavesNoCoreAndTheMemoryCannotBeRead) {
    {
        if (Sanitized) {
            GTEST_SKIP() << "the sanitizer takes the crash signal itself and turns dumps off on its own";
        }
        const CliHarness plain;
        HandOver(plain.folder());
        const pid_t pid = StartPlainProgram(plain.folder());
        ASSERT_GT(pid, 0);
        const Reading reading = ReadMemoryOf(pid);
        const Crash crash = CrashAndLook(pid, plain.folder());
        ASSERT_TRUE(crash.killedBySegv);
        if (reading != Reading::Read || !crash.coreDumped || !crash.coreFileLeft) {
            GTEST_SKIP() << "this system makes no core file of a plain program, or keeps its memory from the "
                            "user's other processes, so there is nothing to show";
        }
    }

    const CliHarness h;
    h.writeStore({"\"1\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\""}, Password);
    const std::filesystem::path program = RunnableCli(h.folder());
    HandOver(h.folder());
    if (!TheUserCanRun(program)) {
        GTEST_SKIP() << "the user the test runs trenvik-cli as cannot reach " << program
                     << " (a temporary folder inside a folder only its owner may enter?)";
    }
    std::vector<std::string> args = {program.string(), "passwd", h.storeArg()};
    const std::vector<char*> argv = Argv(args);
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        PrepareToRun(h.folder());
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    ASSERT_GT(pid, 0);
    // The new password is asked for only once the store has been read with the old one:
    // there the program waits, with both in memory.
    std::string transcript;
    ASSERT_TRUE(ReadUntil(master, transcript, [&] { return Count(transcript, Prompted) >= 1; })) << transcript;
    const std::string line = Password + "\n";
    ASSERT_EQ(::write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    const bool waiting = ReadUntil(master, transcript, [&] { return Count(transcript, Prompted) >= 2; });
    const Reading reading = waiting ? ReadMemoryOf(pid) : Reading::Failed;
    const Crash crash = CrashAndLook(pid, h.folder());
    ::close(master);

    ASSERT_TRUE(waiting) << transcript;
    EXPECT_EQ(reading, Reading::Refused);
    EXPECT_TRUE(crash.killedBySegv);
    EXPECT_FALSE(crash.coreDumped);
    EXPECT_FALSE(crash.coreFileLeft);
}

} // namespace
} // namespace trenvik::cli::test
