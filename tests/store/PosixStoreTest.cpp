// What a store needs from a POSIX system: permissions and owner kept, links followed,
// and files of other kinds refused.

#include "store/StoreFile.h"

#include "store/EarlierStore.h"
#include "store/StoreError.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/store/ThrownError.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace trenvik {
namespace {

using test::Described;
using test::SmallTable;
using test::ThrownError;

// Differs from SmallTable, so loading a store shows which of the two saves it holds.
const StringList LargeTable = test::NoiseTable(2000);

// Each test gets a folder of its own. No store exists in it until the test writes one, so a test
// can start from a new store or from an old one.
class PosixStoreTest : public testing::Test {
protected:
    // A store holding SmallTable, as an earlier save left it.
    void writeOldStore() { ASSERT_EQ(test::SaveStore(store, SmallTable, "pw").result, SaveResult::Saved); }

    test::TestFolder folder;
    // Built from folder, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path store = folder / "Activation.db";
};

// Follows links, so for a link this gives the permissions of the file it leads to.
std::filesystem::perms PermissionsOf(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions();
}

TEST_F(PosixStoreTest, NewStoreIsPrivateWhateverTheUmask) {
    // The last mask takes away even the owner's write bit: a file created with 0600 under 0277
    // comes out as 0400. Asking for the right mode at creation is therefore not enough to pass.
    for (const mode_t mask : {022, 0, 077, 0277}) {
        const mode_t before = ::umask(mask);
        // The umask belongs to the whole process. The result is kept and checked only after the
        // old mask is back, since a failing ASSERT returns at once and would leave the mask to
        // later tests.
        const SaveResult saved = test::SaveStore(store, SmallTable, "pw").result;
        ::umask(before);
        ASSERT_EQ(saved, SaveResult::Saved) << mask;
        EXPECT_EQ(PermissionsOf(store), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << "umask " << mask;
        // The next mask must meet a store that is created anew; a replaced one keeps the
        // permissions it had.
        std::filesystem::remove(store);
    }
}

TEST_F(PosixStoreTest, ReplacedStoreKeepsItsOwnPermissions) {
    using std::filesystem::perms;
    writeOldStore();
    for (const perms kept :
         {perms::owner_read | perms::owner_write, perms::owner_read | perms::owner_write | perms::group_read,
          perms::owner_read | perms::owner_write | perms::others_read,
          perms::owner_read | perms::owner_write | perms::group_read | perms::group_write}) {
        std::filesystem::permissions(store, kept);
        ASSERT_EQ(test::SaveStore(store, LargeTable, "pw").result, SaveResult::Saved);
        EXPECT_EQ(PermissionsOf(store), kept);
        // The earlier store holds the same kind of secret, so it must not be open to more users
        // than the store. From the second round on, a .bak with the last round's permissions
        // already lies there, and these must not survive.
        EXPECT_EQ(PermissionsOf(EarlierStore::PathOf(store)), kept);
    }
}

TEST_F(PosixStoreTest, RootSavingAnotherUsersStoreLeavesItTheirs) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can save another user's store";
    }
    // Only a number that differs from root's is needed; chown asks for no account of that name.
    constexpr uid_t Nobody = 65534;
    writeOldStore();
    ASSERT_EQ(::chown(store.c_str(), Nobody, Nobody), 0);
    std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read);
    ASSERT_EQ(test::SaveStore(store, LargeTable, "pw").result, SaveResult::Saved);
    for (const std::filesystem::path& file : {store, EarlierStore::PathOf(store)}) {
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, Nobody) << file;
        EXPECT_EQ(info.st_gid, Nobody) << file;
        // The mask drops the file type and keeps the permission bits with setuid, setgid and
        // sticky. 0640 is the owner's read and write and the group's read, as set above.
        EXPECT_EQ(info.st_mode & 07777, 0640U) << file;
    }
}

// The files in folder that password opens, as a second implementation of the file format reads them.
std::vector<std::string> OpenedByReference(const std::filesystem::path& folder, std::string_view password) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string command = std::string(TRENVIK_PYTHON3) + " " + TRENVIK_STORE_FIXTURES + "/opens_with.py ";
    // The password goes to the script in hex, so no byte of it can mean something to the shell:
    // "old" becomes 6f6c64. The cast keeps bytes from 0x80 up from giving a negative index where
    // char is signed.
    for (const char byte : password) {
        command += Digits[static_cast<unsigned char>(byte) >> 4];
        command += Digits[static_cast<unsigned char>(byte) & 0x0F];
    }
    // Every listed entry is handed over, whatever its name, so a copy left under an unexpected
    // name is found too. The single quotes keep a path with spaces in one piece.
    for (const std::string& name : test::Entries(folder)) {
        command += " '" + (folder / name).string() + "'";
    }
    std::vector<std::string> opened;
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return opened;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, output) != nullptr) {
        opened.push_back(std::filesystem::path(std::string(line, std::strcspn(line, "\n"))).filename().string());
    }
    // A script that failed would print nothing, which looks just like no file being opened; the
    // exit status tells the two apart.
    EXPECT_EQ(::pclose(output), 0) << command;
    return opened;
}

TEST_F(PosixStoreTest, PasswordChangeLeavesNoFileTheOldPasswordOpens) {
    ASSERT_EQ(test::SaveStore(store, SmallTable, "old").result, SaveResult::Saved);
    // The second save turns the first into the .bak, so two files open with the old password
    // before it is changed.
    ASSERT_EQ(test::SaveStore(store, SmallTable, "old").result, SaveResult::Saved);
    EXPECT_EQ(OpenedByReference(folder.path(), "old"),
              (std::vector<std::string>{"Activation.db", "Activation.db.bak"}));
    ASSERT_EQ(test::SaveStore(store, SmallTable, "new").result, SaveResult::Saved);
    // An ordinary save keeps the store it replaced as the .bak. Here that would be a copy the old
    // password still opens.
    EXPECT_EQ(OpenedByReference(folder.path(), "old"), std::vector<std::string>{});
    EXPECT_EQ(OpenedByReference(folder.path(), "new"), std::vector<std::string>{"Activation.db"});
}

// Stores reached through links, set up in the test's folder; the links must stay as they are.
struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links; // link, what it points to
    // Where the links end, relative to the test's folder.
    const char* target;
    bool targetExists;
};

// GoogleTest finds this by argument type and prints the name in its messages instead of the bytes
// of the struct.
void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

// A relative link is resolved from the folder it lies in. The links all lie directly in the test's
// folder, so their targets read the same as paths from there.
const LinkCase LinkCases[] = {
    {"BesideIt", {{"Activation.db", "real.db"}}, "real.db", true},
    {"InAnotherFolder", {{"Activation.db", "data/real.db"}}, "data/real.db", true},
    {"ThroughTwoLinks", {{"Activation.db", "second.db"}, {"second.db", "data/real.db"}}, "data/real.db", true},
    {"ToAFileNotThereYet", {{"Activation.db", "data/new.db"}}, "data/new.db", false},
};

class LinkedStoreTest : public PosixStoreTest, public testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override {
        // Made in every case: a link may point to a file that is not there yet, but the save still
        // needs the folder to create it in.
        std::filesystem::create_directory(folder / "data");
        if (GetParam().targetExists) {
            ASSERT_EQ(test::SaveStore(folder / GetParam().target, SmallTable, "pw").result, SaveResult::Saved);
        }
        for (const auto& [link, to] : GetParam().links) {
            std::filesystem::create_symlink(to, folder / link);
        }
    }

    void expectLinksAndTable(const StringList& table) {
        for (const auto& [link, to] : GetParam().links) {
            // A save that renamed its new file onto the link's name would leave a regular file
            // here and the target unchanged.
            EXPECT_TRUE(std::filesystem::is_symlink(folder / link)) << link;
            EXPECT_EQ(std::filesystem::read_symlink(folder / link), to) << link;
        }
        // Loaded by the target's own path, so the table is proved to be in the real file and not
        // just reachable through the link.
        const test::LoadedTable loaded = test::LoadStore(folder / GetParam().target, "pw");
        EXPECT_EQ(loaded.result, LoadResult::Loaded);
        EXPECT_EQ(loaded.lines, table);
        EXPECT_EQ(PermissionsOf(folder / GetParam().target),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
};

TEST_P(LinkedStoreTest, SaveWritesThroughTheLinks) {
    // The stamp is taken through the link and compared during the save. Both must see the same
    // file, or the same absence of one, for the result to be Saved and not ChangedElsewhere.
    ASSERT_EQ(test::SaveStore(store, LargeTable, "pw", StampOfFile(store)).result, SaveResult::Saved);
    expectLinksAndTable(LargeTable);
    // The earlier store lies beside the file it was, not beside a link.
    EXPECT_EQ(std::filesystem::exists(EarlierStore::PathOf(folder / GetParam().target)), GetParam().targetExists);
    EXPECT_FALSE(std::filesystem::exists(EarlierStore::PathOf(store)));
    EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Link, LinkedStoreTest, testing::ValuesIn(LinkCases),
                         [](const testing::TestParamInfo<LinkCase>& tested) { return std::string(tested.param.name); });

// What is not a regular file, put at the store's name.
struct SpecialCase {
    const char* name;
    // Returns false when the file could not be made, which ends the test before anything is
    // loaded.
    std::function<bool(const std::filesystem::path&)> make;
};

void PrintTo(const SpecialCase& c, std::ostream* out) {
    *out << c.name;
}

const SpecialCase SpecialCases[] = {
    {"Pipe", [](const std::filesystem::path& store) { return ::mkfifo(store.c_str(), 0600) == 0; }},
    {"Socket",
     [](const std::filesystem::path& store) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // Leaves room for the terminating zero, which the zeroed address supplies.
         if (store.native().size() >= sizeof address.sun_path) {
             return false;
         }
         std::copy(store.native().begin(), store.native().end(), address.sun_path);
         const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
         // Binding creates the entry in the folder, and closing the socket does not remove it, so
         // the store's name stays taken by a socket nobody listens on.
         const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
         ::close(socket);
         return bound;
     }},
    {"LinkToADevice",
     [](const std::filesystem::path& store) {
         // Reading this device never reaches an end, so a load that did not look at the file's
         // kind first would not finish.
         std::filesystem::create_symlink("/dev/zero", store);
         return true;
     }},
};

class SpecialFileTest : public PosixStoreTest, public testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFileTest, IsRefusedAtOnceNamingIt) {
    ASSERT_TRUE(GetParam().make(store)) << std::strerror(errno);
    // A load stuck on the pipe would wait for a writer for good: this one comes by to let it go,
    // so that the fault fails the test instead of hanging it.
    std::jthread writer([this](const std::stop_token& stop) {
        for (int tries = 0; tries < 100 && !stop.stop_requested(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Without blocking, a pipe opens for writing only while some reader has it open.
            // Success therefore means a load is at the pipe, and closing at once gives it the end
            // of the file. The tries last about ten seconds (100 times 100 ms).
            if (const int fd = ::open(store.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                ::close(fd);
                return;
            }
        }
    });
    // Only the pipe needs a writer. In its case the thread is stopped and joined when the test
    // ends, by the destructor of jthread.
    if (!std::filesystem::is_fifo(store)) {
        writer.request_stop();
    }

    EXPECT_EQ(
        Described(ThrownError([&] { test::LoadStore(store, "pw"); })),
        Described(StoreError::Kind::File,
                  "\"" + store.string() + "\" を読み込めません: 通常のファイルではありません（パイプやデバイスなど）"));
}

INSTANTIATE_TEST_SUITE_P(Special, SpecialFileTest, testing::ValuesIn(SpecialCases),
                         [](const testing::TestParamInfo<SpecialCase>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace trenvik
