// trenvik-cli writes the records nowhere but into a file that is the user's alone, and reads no
// records or password out of the store's own files: every refusal says why, ends with its status
// and leaves the store, its .bak and the file named byte for byte as they were.

#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <csignal>

#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trenvik::cli::test {
namespace {

namespace fs = std::filesystem;

const std::string Password = "pw";
// Differs from Lines in the fifth field, "old" against "secret", so the import in
// WriteStoreWithEarlier replaces the records with different ones.
const StringList Before{"\"1\",\"a\",\"b\",\"c\",\"old\",\"2025/1/1\",\"1\",\"h\""};
const StringList Lines{"\"1\",\"a\",\"b\",\"c\",\"secret\",\"2025/1/1\",\"1\",\"h\""};
// The one record of Lines with a CRLF at its end: both what an import is fed and what an export
// must give back exactly.
const std::string Csv = "\"1\",\"a\",\"b\",\"c\",\"secret\",\"2025/1/1\",\"1\",\"h\"\r\n";

// The user another user's files belong to; nothing when this process cannot make them.
std::optional<uid_t> OtherUser() {
    const passwd* nobody = ::getpwnam("nobody");
    // Giving a file away with chown takes root, and the user must exist in the password database.
    if (::geteuid() != 0 || nobody == nullptr) {
        return std::nullopt;
    }
    return nobody->pw_uid;
}

// A store with a .bak, as every save leaves it.
void WriteStoreWithEarlier(const CliHarness& h) {
    // The first save creates the store; the import then saves over it, and that second save is
    // what leaves a .bak.
    h.writeStore(Before, Password);
    ASSERT_EQ(h.runOnStore({"import"}, Password, Csv).status, 0);
    ASSERT_TRUE(fs::exists(h.folder() / "Activation.db.bak"));
}

// Mode 0600 rules out the permissions as the reason for a refusal, so a case built on such a file
// tests only its own objection.
void WritePrivate(const CliHarness& h, const fs::path& file, const std::string& bytes) {
    h.writeFile(file, bytes);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

// One refusal to provoke: Check builds the command line from command, the store and what setUp
// returns, then compares the exit status and looks for said in the error output.
struct Case {
    const char* name;
    // Makes what the case needs in folder and gives the arguments after the store.
    std::function<std::vector<std::string>(const CliHarness&)> setUp;
    std::string command = "export";
    int status = 3;
    std::string said;
    // When set, Check skips the case if OtherUser() has no value; setUp may therefore dereference
    // it without a test of its own.
    bool needsOtherUser = false;
};

std::vector<std::string> Output(const fs::path& file) {
    return {"--output", file.string()};
}

// The set-ups run after WriteStoreWithEarlier, so the store, its .bak and the lock of the last
// save are already in the folder.
const Case Cases[] = {
    {"the store", [](const CliHarness& h) { return Output(h.store()); }, "export", 3, "はデータベースファイルのため"},
    {"the store as show writes it",
     [](const CliHarness& h) {
         return std::vector<std::string>{"1", "--output", h.storeArg()};
     },
     "show", 3, "はデータベースファイルのため"},
    {"the store as find writes it",
     [](const CliHarness& h) {
         return std::vector<std::string>{"a", "--output", h.storeArg()};
     },
     "find", 3, "はデータベースファイルのため"},
    {"the store as expiring writes it",
     [](const CliHarness& h) {
         return std::vector<std::string>{"--today", "2025-01-01", "--output", h.storeArg()};
     },
     "expiring", 3, "はデータベースファイルのため"},
    {"the store by another way", [](const CliHarness& h) { return Output(h.folder() / "x" / ".." / "Activation.db"); },
     "export", 3, "はデータベースファイルのため"},
    {"the store's .bak", [](const CliHarness& h) { return Output(h.folder() / "Activation.db.bak"); }, "export", 3,
     "直前の状態（.bak）のため"},
    {"the store's lock", [](const CliHarness& h) { return Output(h.folder() / "Activation.db.lock"); }, "export", 3,
     "保存のロック（.lock）のため"},
    {"the lock not there yet",
     [](const CliHarness& h) {
         // With no lock file to compare against, the refusal has to rest on the name alone. The
         // snapshot in Check is taken after this removal, so a run that creates the lock fails
         // too.
         fs::remove(h.folder() / "Activation.db.lock");
         return Output(h.folder() / "Activation.db.lock");
     },
     "export", 3, "保存のロック（.lock）のため"},
    {"a second name of the store",
     [](const CliHarness& h) {
         // The same file under a name unlike the store's: comparing paths would miss it, only the
         // identity of the file gives it away.
         fs::create_hard_link(h.store(), h.folder() / "other.csv");
         return Output(h.folder() / "other.csv");
     },
     "export", 3, "はデータベースファイルのため"},
    {"a link to a private file",
     [](const CliHarness& h) {
         // The target would be acceptable by itself, so the link is the only thing to object to.
         // Its relative target is resolved from the link's own folder.
         WritePrivate(h, h.folder() / "mine.csv", "mine");
         fs::create_symlink("mine.csv", h.folder() / "link.csv");
         return Output(h.folder() / "link.csv");
     },
     "export", 3, "はリンクのため"},
    {"a file with another name",
     [](const CliHarness& h) {
         WritePrivate(h, h.folder() / "mine.csv", "mine");
         fs::create_hard_link(h.folder() / "mine.csv", h.folder() / "second.csv");
         return Output(h.folder() / "second.csv");
     },
     "export", 3, "ほかの名前（ハードリンク）もあるため"},
    {"a folder",
     [](const CliHarness& h) {
         fs::create_directory(h.folder() / "folder");
         return Output(h.folder() / "folder");
     },
     "export", 3, "はフォルダーのため"},
    {"a FIFO, never waited on",
     [](const CliHarness& h) {
         // EXPECT rather than ASSERT, because a lambda that returns a value cannot use the ASSERT
         // macros. Nobody reads this FIFO, so a plain open for writing would block.
         EXPECT_EQ(::mkfifo((h.folder() / "fifo").c_str(), 0600), 0);
         return Output(h.folder() / "fifo");
     },
     "export", 3, "は名前付きパイプ（FIFO）のため"},
    {"a device", [](const CliHarness&) { return Output("/dev/full"); }, "export", 3, "はデバイスのため"},
    {"a file others may read",
     [](const CliHarness& h) {
         h.writeFile(h.folder() / "open.csv", "open");
         // Mode 0604: the group has no access, so the single read bit for others must be enough
         // for the refusal.
         fs::permissions(h.folder() / "open.csv",
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
         return Output(h.folder() / "open.csv");
     },
     "export", 3, "はグループか他のユーザーが読み書きできるため"},
    {"another user's private file",
     [](const CliHarness& h) {
         WritePrivate(h, h.folder() / "theirs.csv", "theirs");
         // A group of -1 leaves the group as it is. The mode stays 0600, so only the owner is
         // wrong.
         EXPECT_EQ(::chown((h.folder() / "theirs.csv").c_str(), *OtherUser(), static_cast<gid_t>(-1)), 0);
         return Output(h.folder() / "theirs.csv");
     },
     "export", 3, "はほかのユーザーのファイルのため", true},
    {"records from the store",
     [](const CliHarness& h) {
         return std::vector<std::string>{"--from", h.storeArg()};
     },
     "import", 3, "入力ファイル"},
    {"records from the store's .bak",
     [](const CliHarness& h) {
         return std::vector<std::string>{"--from", (h.folder() / "Activation.db.bak").string()};
     },
     "add", 3, "直前の状態（.bak）のため、読み込みません"},
    {"a save under a lock with another name",
     [](const CliHarness& h) {
         // The lock is replaced by a private, empty file with two names, which leaves the second
         // name as the only objection.
         fs::remove(h.folder() / "Activation.db.lock");
         WritePrivate(h, h.folder() / "holder", "");
         fs::create_hard_link(h.folder() / "holder", h.folder() / "Activation.db.lock");
         // No further arguments: the import takes its records from standard input, after the
         // password line.
         return std::vector<std::string>{};
     },
     "import", 3, "を使えません（ほかの名前（ハードリンク）もあります"},
    {"a save under another user's lock",
     [](const CliHarness& h) {
         EXPECT_EQ(::chown((h.folder() / "Activation.db.lock").c_str(), *OtherUser(), static_cast<gid_t>(-1)), 0);
         return std::vector<std::string>{};
     },
     "import", 3, "を使えません（データベースファイルの所有者のものではありません", true},
};

std::vector<std::string> PasswordFileArgs(const fs::path& file) {
    return {"--password-file", file.string()};
}

// Run without --password-stdin, so the named file is the only source of a password and standard
// input carries just the records.
const Case PasswordFileCases[] = {
    {"the store", [](const CliHarness& h) { return PasswordFileArgs(h.store()); }, "export", 3,
     "はデータベースファイルです"},
    {"the store's .bak", [](const CliHarness& h) { return PasswordFileArgs(h.folder() / "Activation.db.bak"); },
     "check", 3, "直前の状態（.bak）です"},
    {"the store's lock", [](const CliHarness& h) { return PasswordFileArgs(h.folder() / "Activation.db.lock"); },
     "import", 3, "保存のロック（.lock）です"},
    {"another user's private file",
     [](const CliHarness& h) {
         // The file holds the right password, so the run would succeed if the owner were ignored.
         // This refusal ends with 1, not 3.
         WritePrivate(h, h.folder() / "theirs.txt", Password + "\n");
         EXPECT_EQ(::chown((h.folder() / "theirs.txt").c_str(), *OtherUser(), static_cast<gid_t>(-1)), 0);
         return PasswordFileArgs(h.folder() / "theirs.txt");
     },
     "export", 1, "はほかのユーザーのファイルのため使いません", true},
};

// GoogleTest finds this overload by argument lookup and shows the name in failures instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Every file in the folder, byte for byte; what cannot be read as a file is left out.
std::map<std::string, std::string> FilesIn(const CliHarness& h) {
    // Keyed by path, so comparing two snapshots shows files added or removed as well as changed
    // contents.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(h.folder())) {
        // The harness's own files of the run are no output's.
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("run.")) {
            files[entry.path().lexically_relative(h.folder()).string()] = h.bytes(entry.path());
        }
    }
    return files;
}

void Check(const Case& c, bool passwordOnItsLine) {
    // The skip returns from this function only; that is enough because the tests calling it do
    // nothing afterwards.
    if (c.needsOtherUser && !OtherUser()) {
        GTEST_SKIP() << "making a file of another user takes root and a user \"nobody\"";
    }
    const CliHarness h;
    WriteStoreWithEarlier(h);
    std::vector<std::string> args = c.setUp(h);
    // Goes ahead of the set-up's arguments: the folder case becomes export, the store, --output,
    // the folder, --password-stdin.
    args.insert(args.begin(), {c.command, h.storeArg()});
    if (passwordOnItsLine) {
        args.emplace_back("--password-stdin");
    }
    // Taken after setUp, so the files a case made for itself are guarded along with the store and
    // its .bak.
    const std::map<std::string, std::string> before = FilesIn(h);
    const CliRun run = h.run(args, passwordOnItsLine ? Password + "\n" + Csv : Csv);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    // A refused export must not fall back to printing the records on standard output.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FilesIn(h), before);
}

// GoogleTest allows only letters, digits and underscores in these names, and they must stay
// distinct within a suite after the replacement: "the store's .bak" becomes "the_store_s__bak".
std::string CaseName(const testing::TestParamInfo<Case>& param) {
    std::string name = param.param.name;
    for (char& c : name) {
        // isalnum is undefined for negative values, which a plain char may hold.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

class CliWhereWritten : public testing::TestWithParam<Case> {};

TEST_P(CliWhereWritten, RefusesSayingWhyAndWritesNothing) {
    Check(GetParam(), true);
}

// The prefix registers these as Output/CliWhereWritten, apart from the plain tests below that use
// the same suite name.
INSTANTIATE_TEST_SUITE_P(Output, CliWhereWritten, testing::ValuesIn(Cases), CaseName);

class CliPasswordFileWhere : public testing::TestWithParam<Case> {};

TEST_P(CliPasswordFileWhere, RefusesSayingWhyAndWritesNothing) {
    Check(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(PasswordFile, CliPasswordFileWhere, testing::ValuesIn(PasswordFileCases), CaseName);

TEST(CliWhereWritten, ADashIsStandardOutput) {
    const CliHarness h;
    h.writeStore(Lines, Password);
    const CliRun run = h.runOnStore({"export", "--output", "-"}, Password);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Csv);
    EXPECT_FALSE(fs::exists(h.folder() / "-"));
}

// What a killed export left is removed by the next one to that name, when it can be nothing else:
// a file of this user's that only they may read, of the exact name a temporary file gets.
TEST(CliWhereWritten, AnExportRemovesOnlyItsOwnKilledLeftovers) {
    const CliHarness h;
    h.writeStore(Lines, Password);
    // Only this file meets every condition for removal. Each of the other three breaks one: open
    // is readable by the group, otherName has an X in its hexadecimal part, and otherFile belongs
    // to the output else.csv.
    const fs::path left = h.folder() / "out.csv.0123456789abcdef.tmp";
    const fs::path open = h.folder() / "out.csv.fedcba9876543210.tmp";
    const fs::path otherName = h.folder() / "out.csv.0123456789abcdeX.tmp";
    const fs::path otherFile = h.folder() / "else.csv.0123456789abcdef.tmp";
    for (const fs::path& file : {left, open, otherName, otherFile}) {
        WritePrivate(h, file, "records");
    }
    // Comes after the loop, which gave all four files mode 0600.
    fs::permissions(open, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const CliRun run = h.runOnStore({"export", "--output", (h.folder() / "out.csv").string()}, Password);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(h.bytes(h.folder() / "out.csv"), Csv);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(open));
    EXPECT_TRUE(fs::exists(otherName));
    EXPECT_TRUE(fs::exists(otherFile));
}

// An export ended by SIGTERM while its temporary file is there removes it before it ends: the
// records in clear are not left behind.
TEST(CliWhereWritten, AnExportEndedWhileWritingLeavesNoTemporaryFile) {
    const CliHarness h;
    StringList lines;
    // Many records keep the export writing for a while after its temporary file appears, which
    // gives the signal time to arrive in between.
    for (int r = 0; r < 200000; ++r) {
        lines.push_back("\"" + std::to_string(r) + "\",\"name\",\"soft\",\"user\",\"pass\",\"2025/1/1\",\"1\",\"h\"");
    }
    h.writeStore(lines, Password);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch must be in place before the tool starts: a file created earlier would raise no
    // event, and the read below could block for good.
    ASSERT_GE(::inotify_add_watch(watch, h.folder().c_str(), IN_CREATE), 0);
    const fs::path out = h.folder() / "out.csv";
    const CliHarness::Started started =
        h.start({"export", h.storeArg(), "--output", out.string(), "--password-stdin"}, Password + "\n", "export");
    // However busy the machine: the wait ends when the temporary file is made.
    bool made = false;
    // The kernel fills this with inotify_event records, and the cast below needs their alignment.
    alignas(inotify_event) char events[4096];
    while (!made) {
        const ssize_t got = ::read(watch, events, sizeof events);
        ASSERT_GT(got, 0);
        // One read can return several events of different lengths, so all of them are walked
        // through.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            made = made || (event->len > 0 && std::string(event->name).ends_with(".tmp"));
            // len counts the name with its padding of null bytes, not the header: a 16-byte header
            // with a len of 32 moves at on by 48.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::kill(static_cast<pid_t>(started.process), SIGTERM);
    // The tool must have ended before the folder is examined, or a file it is still removing would
    // count as left behind.
    const CliRun run = h.finish(started);
    ::close(watch);
    // Ended by the signal (-1: no status of its own), or done before it came: never a temporary
    // file left.
    EXPECT_TRUE(run.status == -1 || run.status == 0) << run.status << run.err;
    for (const auto& entry : fs::directory_iterator(h.folder())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    // The output is all or nothing: out.csv exists after status 0 and is absent after the signal,
    // never there in part.
    EXPECT_EQ(fs::exists(out), run.status == 0);
}

} // namespace
} // namespace trenvik::cli::test
