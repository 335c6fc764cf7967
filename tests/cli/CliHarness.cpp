#include "CliHarness.h"

#include "CodePage.h"
#include "SimpleXOR.h"
#include "StoreFile.h"
#include "WholeStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace trenvik::cli::test {

namespace {

// posix_spawn file actions, released on every way out.
class SpawnFiles final {
public:
    SpawnFiles() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnFiles() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnFiles(const SpawnFiles&) = delete;
    SpawnFiles& operator=(const SpawnFiles&) = delete;

    void open(int fd, const std::string& path, int flags) {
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
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "trenvik-cli did not finish within 30 s";
            return status;
        }
        std::this_thread::sleep_for(2ms);
    }
    return status;
}

} // namespace

std::string Cp932(std::string_view utf8) {
    const std::optional<std::string> bytes =
        CodePage::ToBytes(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    EXPECT_TRUE(bytes.has_value()) << utf8;
    return bytes.value_or(std::string());
}

CliRun CliHarness::run(const std::vector<std::string>& args, std::string_view input) const {
    return finish(start(args, input));
}

CliRun CliHarness::runOnStore(std::vector<std::string> args, std::string_view password, std::string_view input) const {
    args.insert(args.begin() + 1, storeArg());
    args.emplace_back("--password-stdin");
    return run(args, std::string(password) + "\n" + std::string(input));
}

CliRun CliHarness::runReading(const std::vector<std::string>& args, const std::filesystem::path& input) const {
    return finish(startReading(args, input, "run"));
}

CliHarness::Started CliHarness::start(const std::vector<std::string>& args, std::string_view input,
                                      const std::string& name) const {
    const std::filesystem::path in = folder() / (name + ".stdin");
    writeFile(in, input);
    return startReading(args, in, name);
}

CliHarness::Started CliHarness::startReading(const std::vector<std::string>& args, const std::filesystem::path& input,
                                             const std::string& name) const {
    SpawnFiles files;
    files.open(0, input.string(), O_RDONLY);
    files.open(1, (folder() / (name + ".stdout")).string(), O_WRONLY | O_CREAT | O_TRUNC);
    files.open(2, (folder() / (name + ".stderr")).string(), O_WRONLY | O_CREAT | O_TRUNC);
    files.changeFolder(folder().string());
    const SpawnSession session;

    std::vector<std::string> argv{TRENVIK_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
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
    started.pid = pid;
    return started;
}

CliRun CliHarness::finish(const Started& started) const {
    CliRun result;
    if (started.pid < 0) {
        return result;
    }
    const int status = FinishedStatus(started.pid);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = bytes(folder() / (started.name + ".stdout"));
    result.err = bytes(folder() / (started.name + ".stderr"));
    return result;
}

void CliHarness::writeStore(const StringList& lines, std::string_view password) const {
    ASSERT_EQ(trenvik::test::SaveStore(store(), lines, Cp932(password)).result, SaveResult::Saved);
}

void CliHarness::writeStoreText(std::string_view text, std::string_view password) const {
    std::string image(text);
    trenvik::test::SealStore(image, Cp932(password));
    writeFile(store(), image);
}

void CliHarness::writeStoreWithPayload(std::string_view payload, std::string_view password) const {
    std::string image = std::string(payload) + DigestHex(Cp932(password));
    XorKeystream(image, Cp932(password));
    writeFile(store(), image);
}

StringList CliHarness::storeLines(std::string_view password) const {
    trenvik::test::LoadedTable loaded = trenvik::test::LoadStore(store(), Cp932(password));
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    return std::move(loaded.lines);
}

bool CliHarness::opensWith(std::string_view password) const {
    return trenvik::test::LoadStore(store(), Cp932(password)).result == LoadResult::Loaded;
}

std::string CliHarness::bytes(const std::filesystem::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void CliHarness::writeFile(const std::filesystem::path& path, std::string_view bytes) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace trenvik::cli::test
