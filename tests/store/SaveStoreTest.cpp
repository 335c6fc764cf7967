#include "SimpleXOR.h"

#include "StoreError.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trenvik {
namespace {

using test::ReadBytes;
using test::WriteBytes;

const std::filesystem::path Fixtures = TRENVIK_STORE_FIXTURES;
const std::string GoldenPassword = "Trenvik\x94\xe9\x96\xa7"; // Trenvik秘密 in code page 932

// The golden text split at CR LF, independently of SplitLines.
StringList GoldenLines() {
    const std::string text = ReadBytes(Fixtures / "golden-store.txt");
    StringList lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

const StringList SmallTable = {
    R"("1","a","b","c","d","2024/01/05","3","host")",
    "\"2\",\"\x8e\x52\x93\x63\",\"\x83\x5c\x83\x74\x83\x67\",\"u\",\"p\",\"\",\"\",\"\"",
};

// A table whose image is tens of kilobytes: noise does not compress.
StringList LargeTable() {
    StringList lines;
    std::uint32_t state = 99;
    for (int n = 0; n < 2000; ++n) {
        std::string line = "\"" + std::to_string(n) + "\",\"";
        for (int i = 0; i < 40; ++i) {
            state = state * 1664525U + 1013904223U;
            line += static_cast<char>('A' + (state >> 24) % 26);
        }
        lines.push_back(line + "\"");
    }
    return lines;
}

class StoreFileTest : public testing::Test {
protected:
    // A store holding SmallTable, as an earlier save left it.
    void writeOldStore() {
        ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
        oldBytes = ReadBytes(store);
    }

    void expectOldStoreIntact() {
        EXPECT_EQ(ReadBytes(store), oldBytes);
        StringList lines;
        EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::Loaded);
        EXPECT_EQ(lines, SmallTable);
        EXPECT_FALSE(std::filesystem::exists(temporary)) << "temporary file left behind";
    }

    // The save fails with a file error naming the file and the action.
    void expectSaveFails(const std::filesystem::path& named, const char* action) {
        try {
            SaveStore(store, LargeTable(), "pw");
            ADD_FAILURE() << "the save succeeded";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), StoreError::Kind::File);
            const std::string message = error.what();
            EXPECT_NE(message.find("\"" + named.string() + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(action), std::string::npos) << message;
        }
    }

    test::TestFolder folder;
    std::filesystem::path store = folder / "Activation.db";
    std::filesystem::path temporary = folder / "Activation.db.tmp";
    std::string oldBytes;
};

TEST_F(StoreFileTest, GoldenStoreLoadsItsLines) {
    StringList lines = {"left over"};
    ASSERT_EQ(LoadStore(Fixtures / "golden-store.db", lines, GoldenPassword), LoadResult::Loaded);
    EXPECT_EQ(lines, GoldenLines());
    ASSERT_GE(lines.size(), 6U);
    // 佐藤 花子 / 会計ソフト "プロ" / 秘密, with the doubled quote still doubled in the line.
    EXPECT_EQ(lines[1],
              "\"0002\",\"\x8d\xb2\x93\xa1 \x89\xd4\x8e\x71\",\"\x89\xef\x8c\x76\x83\x5c\x83\x74\x83\x67 "
              "\"\"\x83\x76\x83\x8d\"\"\",\"sato\",\"\x94\xe9\x96\xa7\",\"2025/12/31\",\"3\",\"\x89\xef\x8c\x76-PC\"");
    EXPECT_EQ(lines[5], "");
}

TEST_F(StoreFileTest, GoldenStoreWrittenBackByteForByte) {
    StringList lines;
    ASSERT_EQ(LoadStore(Fixtures / "golden-store.db", lines, GoldenPassword), LoadResult::Loaded);
    ASSERT_TRUE(SaveStore(store, lines, GoldenPassword));
    EXPECT_EQ(ReadBytes(store), ReadBytes(Fixtures / "golden-store.db"));
}

TEST_F(StoreFileTest, GoldenStoreRefusesWrongPasswords) {
    const std::string wrongs[] = {"trenvik\x94\xe9\x96\xa7", "Trenvik\x94\xe9\x96\xa7!", "Trenvik\x94\xe9\x96",
                                  "Trenvik"};
    for (const std::string& wrong : wrongs) {
        StringList lines = {"kept"};
        EXPECT_EQ(LoadStore(Fixtures / "golden-store.db", lines, wrong), LoadResult::WrongPassword) << wrong;
        EXPECT_EQ(lines, StringList{"kept"});
    }
}

TEST_F(StoreFileTest, SameTableSavedTwiceGivesSameBytes) {
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    const std::string first = ReadBytes(store);
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    EXPECT_EQ(ReadBytes(store), first);
}

TEST_F(StoreFileTest, OtherPasswordGivesOtherBytesAndSameTable) {
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    const std::string first = ReadBytes(store);
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw2"));
    EXPECT_NE(ReadBytes(store), first);
    StringList lines;
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::WrongPassword);
    EXPECT_EQ(LoadStore(store, lines, "pw2"), LoadResult::Loaded);
    EXPECT_EQ(lines, SmallTable);
}

TEST_F(StoreFileTest, NoFileIsNoFile) {
    StringList lines = {"kept"};
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::NoFile);
    EXPECT_EQ(LoadStore(folder / "missing" / "Activation.db", lines, "pw"), LoadResult::NoFile);
    EXPECT_EQ(lines, StringList{"kept"});
}

TEST_F(StoreFileTest, FolderAtStorePathIsAFileError) {
    std::filesystem::create_directory(store);
    StringList lines;
    try {
        LoadStore(store, lines, "pw");
        ADD_FAILURE() << "a folder was loaded";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.kind(), StoreError::Kind::File);
        EXPECT_EQ(std::string(error.what()), "\"" + store.string() + "\" を読み込めません: Is a directory");
    }
}

TEST_F(StoreFileTest, ShortFileIsAReadErrorAndStaysAsItWas) {
    for (const std::string bytes : {"", "short"}) {
        WriteBytes(store, bytes);
        StringList lines;
        try {
            LoadStore(store, lines, "pw");
            ADD_FAILURE() << "a short file was loaded";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), StoreError::Kind::ShortFile);
        }
        EXPECT_EQ(ReadBytes(store), bytes);
    }
}

TEST_F(StoreFileTest, TrailerOnlyFileIsAnEmptyTable) {
    std::string image = DigestHex("pw");
    XorKeystream(image, "pw");
    WriteBytes(store, image);
    StringList lines = {"left over"};
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::Loaded);
    EXPECT_TRUE(lines.empty());
}

TEST_F(StoreFileTest, EmptyTableIsNotWritten) {
    EXPECT_FALSE(SaveStore(store, {}, "pw"));
    EXPECT_FALSE(std::filesystem::exists(store));
    writeOldStore();
    EXPECT_FALSE(SaveStore(store, {}, "pw"));
    expectOldStoreIntact();
}

TEST_F(StoreFileTest, SaveReplacesATemporaryFileLeftByAnEarlierSave) {
    writeOldStore();
    WriteBytes(temporary, "half written by a save that was killed");
    ASSERT_TRUE(SaveStore(store, LargeTable(), "pw"));
    StringList lines;
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::Loaded);
    EXPECT_EQ(lines, LargeTable());
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(StoreFileTest, SaveKeepsThePermissionsOfTheOldFile) {
    writeOldStore();
    std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(SaveStore(store, LargeTable(), "pw"));
    EXPECT_EQ(std::filesystem::status(store).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(StoreFileTest, TemporaryNameTakenByAFolderFailsAndKeepsTheOldFile) {
    writeOldStore();
    std::filesystem::create_directories(temporary / "inside");
    expectSaveFails(temporary, "を書き込めません");
    EXPECT_EQ(ReadBytes(store), oldBytes);
    EXPECT_TRUE(std::filesystem::is_directory(temporary / "inside"));
}

TEST_F(StoreFileTest, FolderAtStorePathFailsTheReplaceAndLeavesNoTemporaryFile) {
    std::filesystem::create_directories(store / "inside");
    expectSaveFails(store, "を置き換えられません");
    EXPECT_TRUE(std::filesystem::is_directory(store / "inside"));
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(StoreFileTest, MissingFolderFailsTheSave) {
    store = folder / "missing" / "Activation.db";
    temporary = folder / "missing" / "Activation.db.tmp";
    expectSaveFails(temporary, "を書き込めません");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// Makes the test folder unwritable for as long as it lives: read-only permissions, or,
// for root, whom permissions do not stop, the immutable attribute.
class UnwritableFolder final {
public:
    explicit UnwritableFolder(const std::filesystem::path& path) : m_path(path) {
        if (::geteuid() != 0) {
            std::filesystem::permissions(m_path,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            m_how = How::Permissions;
        } else if (setImmutable(true)) {
            m_how = How::Immutable;
        }
    }
    ~UnwritableFolder() {
        if (m_how == How::Permissions)
            std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
        else if (m_how == How::Immutable)
            setImmutable(false);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool active() const { return m_how != How::None; }

private:
    enum class How { None, Permissions, Immutable };

    bool setImmutable(bool on) const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path m_path;
    How m_how = How::None;
};

TEST_F(StoreFileTest, UnwritableFolderFailsAndKeepsTheOldFile) {
    writeOldStore();
    {
        UnwritableFolder readOnly(folder.path());
        if (!readOnly.active())
            GTEST_SKIP() << "this system lets root write into every folder";
        expectSaveFails(temporary, "を書き込めません");
    }
    expectOldStoreIntact();
}

// Runs in a child process: a file size limit makes write() fail with EFBIG after the
// first few kilobytes. Exits 0 when the save fails with the file error that names it.
[[noreturn]] void SaveUnderFileSizeLimit(const std::filesystem::path& store, const StringList& table) {
    const rlimit limit{8192, 8192};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        SaveStore(store, table, "pw");
        std::fputs("the save succeeded\n", stderr);
    } catch (const StoreError& error) {
        std::fputs(error.what(), stderr);
        const bool named = std::string(error.what()).find("を書き込めません: File too large") != std::string::npos;
        std::_Exit(error.kind() == StoreError::Kind::File && named ? 0 : 2);
    }
    std::_Exit(1);
}

TEST_F(StoreFileTest, WriteFailingPartWayKeepsTheOldFile) {
    writeOldStore();
    const StringList table = LargeTable();
    std::string image = StoreText(table);
    SealStore(image, "pw");
    ASSERT_GT(image.size(), 4 * 8192U);
    EXPECT_EXIT(SaveUnderFileSizeLimit(store, table), testing::ExitedWithCode(0), "File too large");
    expectOldStoreIntact();
}

} // namespace
} // namespace trenvik
