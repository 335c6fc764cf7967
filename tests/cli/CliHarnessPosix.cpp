/*
 * Runs trenvik-cli through posix_spawn, with its three standard streams tied to files in the
 * harness folder. startReading prepares the file actions, the session and the argument array, and
 * finish waits for the process and reads the output files back by the run's name. A started
 * process has to be finished once, while the harness and its folder still exist, since finish is
 * what reaps it.
 */
#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this; it hands the child the test's own environment.
extern char** environ;

namespace trenvik::cli::test {

namespace {

// posix_spawn file actions, released on every way out.
class SpawnFiles final {
public:
    SpawnFiles() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnFiles() { posix_spawn_file_actions_destroy(&m_actions); }
    // A copy would destroy the same file actions a second time.
    SpawnFiles(const SpawnFiles&) = delete;
    SpawnFiles& operator=(const SpawnFiles&) = delete;

    void open(int fd, const std::string& path, int flags) {
        // The mode counts only when flags hold O_CREAT, and the file is opened in the child, not
        // here.
        posix_spawn_file_actions_addopen(&m_actions, fd, path.c_str(), flags, 0600);
    }
    void changeFolder(const std::string& path) { posix_spawn_file_actions_addchdir_np(&m_actions, path.c_str()); }
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
};

// A new session has no controlling terminal, so the tool can never wait on the developer's one.
class SpawnSession final {
public:
    SpawnSession() {
        posix_spawnattr_init(&m_attr);
        posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSID);
    }
    ~SpawnSession() { posix_spawnattr_destroy(&m_attr); }
    SpawnSession(const SpawnSession&) = delete;
    SpawnSession& operator=(const SpawnSession&) = delete;

    const posix_spawnattr_t* get() const { return &m_attr; }

private:
    posix_spawnattr_t m_attr{};
};

// The child's wait status. One that runs past the limit, hung on its input, is killed, never left behind
// growing; the test fails.
int FinishedStatus(pid_t pid) {
    using namespace std::chrono_literals;
    // The steady clock keeps the limit at 30 s even when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, so this polls every 2 ms.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon and leaves no zombie.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "trenvik-cli did not finish within 30 s";
            return status;
        }
        std::this_thread::sleep_for(2ms);
    }
    return status;
}

} // namespace

CliHarness::Started CliHarness::startReading(const std::vector<std::string>& args, const std::filesystem::path& input,
                                             const std::string& name) const {
    SpawnFiles files;
    files.open(0, input.string(), O_RDONLY);
    files.open(1, (folder() / (name + ".stdout")).string(), O_WRONLY | O_CREAT | O_TRUNC);
    files.open(2, (folder() / (name + ".stderr")).string(), O_WRONLY | O_CREAT | O_TRUNC);
    // File actions run in the order they were added: a relative input path is still resolved in
    // the test's own folder.
    files.changeFolder(folder().string());
    const SpawnSession session;

    std::vector<std::string> argv{TRENVIK_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // By reference, since the pointers must lead into argv's own strings; argv may not change
    // after this.
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);

    Started started{-1, name};
    pid_t pid = 0;
    if (posix_spawn(&pid, TRENVIK_CLI_PATH, files.get(), session.get(), pointers.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << TRENVIK_CLI_PATH;
        return started;
    }
    started.process = pid;
    return started;
}

CliRun CliHarness::finish(const Started& started) const {
    CliRun result;
    // The failed start has already been reported; the caller gets status -1 and empty output.
    if (started.process < 0) {
        return result;
    }
    const int status = FinishedStatus(static_cast<pid_t>(started.process));
    // An exit code lies in 0 to 255, so -1 stands apart as an end by signal.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = bytes(folder() / (started.name + ".stdout"));
    result.err = bytes(folder() / (started.name + ".stderr"));
    return result;
}

} // namespace trenvik::cli::test
