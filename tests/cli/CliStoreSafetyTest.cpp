// trenvik-cli on stores that other saves, links, permissions and hostile files make hard to
// keep: nothing lost, nothing exposed, nothing hanging.

#include "store/RecordLine.h"
#include "store/StoreFile.h"
#include "store/StoreLimits.h"
#include "tests/cli/CliHarness.h"
#include "tests/cli/Sanitized.h"

#include "tests/support/SaveRounds.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trenvik::cli::test {
namespace {

namespace fs = std::filesystem;

const std::string Password = "pw";
const std::string ChangedElsewhere = "データベースファイルが読み込んだ後に他で変更されたため、保存しませんでした";

// count records tagged with tag: as CSV for import, and as the lines the store then holds.
struct Table {
    std::string csv;
    StringList lines;
};

Table MakeTable(int count, int tag) {
    Table table;
    for (int r = 0; r < count; ++r) {
        const RecordFields fields = {std::to_string(tag) + "-" + std::to_string(r),
                                     "name",
                                     "soft",
                                     "user",
                                     "pass",
                                     "2025/01/01",
                                     std::to_string(tag),
                                     "host"};
        table.lines.push_back(RecordLine::write(fields));
        table.csv += table.lines.back() + "\r\n"; // quoted and comma-joined, as CSV has it
    }
    return table;
}

std::vector<std::string> ImportArgs(const CliHarness& h) {
    return {"import", h.storeArg(), "--password-stdin"};
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Two imports of different tables into one store at the same moment, round after round.
// Each ends in success, or refuses because the other changed the store after it was read;
// the store then opens and holds the table of an import that succeeded.
TEST(CliConcurrentImports, StoreHoldsTheTableOfAnImportThatSucceeded) {
    const CliHarness h;
    h.writeStore(MakeTable(1, 0).lines, Password);
    constexpr std::mt19937::result_type Seed = 20240612;
    std::mt19937 random(Seed);
    std::uniform_int_distribution<int> rows(1, 400);
    constexpr int UsualRounds = 60;
    const int rounds = SaveRounds(UsualRounds);
    int bothSaved = 0;
    int oneRefused = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(Seed) + ", round " + std::to_string(round));
        const Table tables[2] = {MakeTable(rows(random), 2 * round + 1), MakeTable(rows(random), 2 * round + 2)};
        const CliHarness::Started started[2] = {h.start(ImportArgs(h), Password + "\n" + tables[0].csv, "first"),
                                                h.start(ImportArgs(h), Password + "\n" + tables[1].csv, "second")};
        const CliRun runs[2] = {h.finish(started[0]), h.finish(started[1])};
        bool heldBySuccess = false;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(runs[i].status == 0 || (runs[i].status == 3 && Contains(runs[i].err, ChangedElsewhere)))
                << "import " << i << " ended with " << runs[i].status << ": " << runs[i].err;
            heldBySuccess = heldBySuccess || (runs[i].status == 0 && h.storeLines(Password) == tables[i].lines);
        }
        ASSERT_TRUE(heldBySuccess) << "statuses " << runs[0].status << ", " << runs[1].status;
        (runs[0].status == 0 && runs[1].status == 0 ? bothSaved : oneRefused) += 1;
    }
    std::printf("%d rounds: both imports saved %d, one refused as changed elsewhere %d\n", rounds, bothSaved,
                oneRefused);
}

// The table on the way in comes through a pipe (--from), which the import opens only after it
// has read the store: the test changes the store right then.
TEST(CliChangedElsewhere, ImportRefusesToOverwriteAStoreChangedAfterItWasRead) {
    const CliHarness h;
    h.writeStore(MakeTable(3, 1).lines, Password);
    const fs::path pipe = h.folder() / "records.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto started =
        h.start({"import", h.storeArg(), "--password-stdin", "--from", pipe.string()}, Password + "\n");
    const int records = ::open(pipe.c_str(), O_WRONLY); // returns once the import opened it
    ASSERT_GE(records, 0);
    const StringList theirs = MakeTable(5, 2).lines;
    h.writeStore(theirs, Password);
    const std::string csv = MakeTable(7, 3).csv;
    ASSERT_EQ(::write(records, csv.data(), csv.size()), static_cast<ssize_t>(csv.size()));
    ::close(records);

    const CliRun run = h.finish(started);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Contains(run.err, ChangedElsewhere)) << run.err;
    EXPECT_EQ(h.storeLines(Password), theirs);
}

TEST(CliLinks, ImportAndPasswdWriteThroughALinkedStore) {
    const CliHarness h;
    const fs::path target = h.folder() / "data" / "real.db";
    fs::create_directory(target.parent_path());
    ASSERT_EQ(trenvik::test::SaveStore(target, MakeTable(2, 1).lines, Password).result, SaveResult::Saved);
    fs::create_symlink(target, h.store());

    const Table table = MakeTable(4, 2);
    const CliRun imported = h.run(ImportArgs(h), Password + "\n" + table.csv);
    EXPECT_EQ(imported.status, 0) << imported.err;
    const CliRun changed = h.run({"passwd", h.storeArg(), "--password-stdin"}, Password + "\nnew\n");
    EXPECT_EQ(changed.status, 0) << changed.err;

    EXPECT_TRUE(fs::is_symlink(h.store()));
    EXPECT_EQ(fs::read_symlink(h.store()), target);
    const trenvik::test::LoadedTable loaded = trenvik::test::LoadStore(target, "new");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, table.lines);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(CliPermissions, NewStoreIsPrivate) {
    const CliHarness h;
    const CliRun run = h.run(ImportArgs(h), Password + "\n" + MakeTable(1, 1).csv);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::status(h.store()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Stores the tool must refuse at once, with exit status 3 and a message naming the file,
// leaving them as they are.
struct RefusalCase {
    const char* name;
    std::function<void(const CliHarness&)> make;
    std::string command;
    const char* reason;
};

// Which file lies at path and when it was last written: a file replaced or written differs.
struct FileIdentity {
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {info.st_ino, info.st_size, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

void PrintTo(const FileIdentity& identity, std::ostream* out) {
    *out << "inode " << identity.inode << ", " << identity.size << " bytes";
}

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

void ReadOnlyStore(const CliHarness& h) {
    h.writeStore(MakeTable(2, 1).lines, Password);
    fs::permissions(h.store(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

void PipeAsStore(const CliHarness& h) {
    ASSERT_EQ(::mkfifo(h.store().c_str(), 0600), 0);
}

void TextPastTheCeiling(const CliHarness& h) {
    h.writeStoreText(std::string(MaxTextBytes + 1, 'a'), Password);
}

void FileTooLarge(const CliHarness& h) {
    h.writeFile(h.store(), "");
    fs::resize_file(h.store(), MaxImageBytes + 1);
}

void LinkToItself(const CliHarness& h) {
    fs::create_symlink(h.store().filename(), h.store());
}

const RefusalCase RefusalCases[] = {
    {"check_of_a_link_to_itself", LinkToItself, "check", "シンボリックリンクの階層が深すぎます"},
    {"import_into_a_link_to_itself", LinkToItself, "import", "シンボリックリンクの階層が深すぎます"},
    {"import_into_a_read_only_store", ReadOnlyStore, "import", "読み取り専用のファイルです"},
    {"passwd_of_a_read_only_store", ReadOnlyStore, "passwd", "読み取り専用のファイルです"},
    {"check_of_a_pipe", PipeAsStore, "check", "通常のファイルではありません"},
    {"import_into_a_pipe", PipeAsStore, "import", "通常のファイルではありません"},
    {"check_of_text_past_the_ceiling", TextPastTheCeiling, "check", "展開したテキストが上限の 512 MiB を超えています"},
    {"export_of_a_file_too_large", FileTooLarge, "export", "データベースファイルとしては大きすぎます"},
};

class CliRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(CliRefusal, EndsWithStatus3NamingTheStoreAndLeavesItAlone) {
    const RefusalCase& c = GetParam();
    const CliHarness h;
    c.make(h);
    const FileIdentity before = IdentityOf(h.store());
    // A tool stuck on the pipe would wait for a writer for good: this one comes by to let it go,
    // so that the fault fails the test instead of hanging it.
    std::jthread writer([&](const std::stop_token& stop) {
        for (int tries = 0; tries < 100 && !stop.stop_requested(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (const int fd = ::open(h.store().c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                ::close(fd);
                return;
            }
        }
    });
    std::error_code unreadable; // a link to itself
    if (!fs::is_fifo(h.store(), unreadable)) {
        writer.request_stop();
    }

    const std::string& command = c.command;
    const std::string input = Password + "\n" + (command == "passwd" ? "new\n" : MakeTable(1, 2).csv);
    const CliRun run = h.run({command, h.storeArg(), "--password-stdin"}, input);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_TRUE(Contains(run.err, "\"" + h.storeArg() + "\"") && Contains(run.err, c.reason)) << run.err;
    EXPECT_EQ(IdentityOf(h.store()), before);
    for (const fs::directory_entry& entry : fs::directory_iterator(h.folder())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Store, CliRefusal, testing::ValuesIn(RefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& tested) {
                             return std::string(tested.param.name);
                         });

// The tool's data is limited below what the work needs: memory runs out in the middle of it.
TEST(CliOutOfMemory, EndsWithStatus3NamingTheStore) {
    if (Sanitized) {
        GTEST_SKIP() << "the sanitizers' shadow memory counts against the data limit";
    }
    const CliHarness h;
    h.writeStoreText(std::string(40 << 20, 'a') + "\r\n", Password);
    struct MemoryCase {
        std::vector<std::string> command;
        std::string input;
    };
    const MemoryCase cases[] = {
        {{"check", h.storeArg(), "--password-stdin"}, Password + "\n"},
        {{"import", h.storeArg(), "--password-stdin"}, Password + "\n" + std::string(40 << 20, 'b')},
    };
    const FileIdentity before = IdentityOf(h.store());
    for (const MemoryCase& c : cases) {
        const auto started = h.start(c.command, c.input);
        const rlimit limit{32 << 20, 32 << 20};
        ASSERT_EQ(::prlimit(static_cast<pid_t>(started.process), RLIMIT_DATA, &limit, nullptr), 0);
        const CliRun run = h.finish(started);
        EXPECT_EQ(run.status, 3) << c.command[0] << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, "\"" + h.storeArg() + "\"") && Contains(run.err, "メモリが不足しています"))
            << c.command[0] << ": " << run.err;
        EXPECT_EQ(IdentityOf(h.store()), before);
    }
}

// Under a limit on the address space (ulimit -v) that one codec thread fits in, a save on every
// core fits too: the threads' memory allocators and compression states must not need more.
TEST(CliOutOfMemory, PasswdFitsWhereOneThreadWould) {
    if (Sanitized) {
        GTEST_SKIP() << "the sanitizers' shadow memory counts against the address space";
    }
    const CliHarness h;
    h.writeStore(MakeTable(100000, 1).lines, Password);
    const std::string newPassword = "new-secret";
    // The passwords come through a FIFO only once the limit is set, so that the tool starts no
    // thread before it: held open here, the FIFO lets the new process open it at once.
    const std::filesystem::path input = h.folder() / "passwords";
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    const int writer = ::open(input.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const auto started = h.startReading({"passwd", h.storeArg(), "--password-stdin"}, input);
    const rlimit limit{300 << 20, 300 << 20};
    ASSERT_EQ(::prlimit(static_cast<pid_t>(started.process), RLIMIT_AS, &limit, nullptr), 0);
    const std::string passwords = Password + "\n" + newPassword + "\n" + newPassword + "\n";
    EXPECT_EQ(::write(writer, passwords.data(), passwords.size()), static_cast<ssize_t>(passwords.size()));
    ::close(writer);
    const CliRun run = h.finish(started);
    ASSERT_EQ(run.status, 0) << run.err;
    const CliRun check = h.run({"check", h.storeArg(), "--password-stdin"}, newPassword + "\n");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_TRUE(Contains(check.out, "100000")) << check.out;
}

// A save past the file size limit (ulimit -f) is a write error: status 3, the store as it was.
TEST(CliFileSizeLimit, ImportPastItEndsWithStatus3AndLeavesTheStoreAlone) {
    const CliHarness h;
    h.writeStore(MakeTable(2, 1).lines, Password);
    std::string csv;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('A', 'Z');
    for (int r = 0; r < 6000; ++r) {
        csv += std::to_string(r);
        for (int f = 1; f < 8; ++f) {
            csv += ',';
            for (int i = 0; i < 12; ++i) {
                csv += static_cast<char>(letter(random));
            }
        }
        csv += "\r\n";
    }
    h.writeFile(h.folder() / "large.csv", csv);
    const FileIdentity before = IdentityOf(h.store());
    // Set here and inherited by the tool; this process writes no file meanwhile.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const rlimit limit{64 << 10, saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const CliRun run = h.run(
        {"import", h.storeArg(), "--from", (h.folder() / "large.csv").string(), "--password-stdin"}, Password + "\n");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_TRUE(Contains(run.err, "\"" + h.storeArg() + "\" を書き込めません: ファイルが大きすぎます")) << run.err;
    EXPECT_EQ(IdentityOf(h.store()), before);
    for (const fs::directory_entry& entry : fs::directory_iterator(h.folder())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path();
    }
}

} // namespace
} // namespace trenvik::cli::test
