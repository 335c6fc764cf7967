#include "SimpleXOR.h"

#include "StoreError.h"
#include "TestFolder.h"
#include "TestTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <windows.h>

namespace trenvik {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::SmallTable;

const StringList NewTable = test::NoiseTable(3);

std::string Utf8(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
}

// The file error that action throws, as the user reads it.
std::string FileErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const StoreError& error) {
        EXPECT_EQ(error.kind(), StoreError::Kind::File);
        return error.what();
    }
    ADD_FAILURE() << "no error";
    return {};
}

// The names in folder as Windows lists them, in UTF-16.
std::set<std::wstring> NamesIn(const fs::path& folder) {
    std::set<std::wstring> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().wstring());
    return names;
}

// Another program holding path open with no sharing, from construction until release().
class HeldElsewhere final {
public:
    explicit HeldElsewhere(const fs::path& path) {
        const std::wstring event = L"trenvik-held-" + std::to_wstring(GetCurrentProcessId());
        m_held = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
        std::wstring command =
            L"\"" + fs::path(TRENVIK_HOLD_FILE).wstring() + L"\" \"" + path.wstring() + L"\" " + event;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (m_held == nullptr ||
            !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return;
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        const HANDLE either[] = {m_held, m_process};
        m_holding = WaitForMultipleObjects(2, either, FALSE, 30 * 1000) == WAIT_OBJECT_0;
    }
    ~HeldElsewhere() {
        release();
        if (m_held != nullptr)
            CloseHandle(m_held);
    }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

    bool holding() const { return m_holding; }

    // Ends the other program, which closes the file.
    void release() {
        if (m_process == nullptr)
            return;
        TerminateProcess(m_process, 0);
        WaitForSingleObject(m_process, INFINITE);
        CloseHandle(m_process);
        m_process = nullptr;
        m_holding = false;
    }

private:
    HANDLE m_held = nullptr;
    HANDLE m_process = nullptr;
    bool m_holding = false;
};

class WindowsStoreTest : public testing::Test {
protected:
    void expectStoreHolds(const fs::path& path, const StringList& table) {
        StringList lines;
        EXPECT_EQ(LoadStore(path, lines, "pw"), LoadResult::Loaded);
        EXPECT_EQ(lines, table);
    }

    test::TestFolder folder;
    fs::path store = folder / "Activation.db";
};

TEST_F(WindowsStoreTest, StoreUnderJapaneseFolderNamesIsSavedAndLoaded) {
    const fs::path japanese = folder.path() / fs::path(u8"顧客データ") / fs::path(u8"保管庫");
    fs::create_directories(japanese);
    const fs::path path = japanese / "Activation.db";
    ASSERT_TRUE(SaveStore(path, SmallTable, "pw"));
    ASSERT_TRUE(SaveStore(path, NewTable, "pw"));
    expectStoreHolds(path, NewTable);
    EXPECT_EQ(NamesIn(folder.path()), std::set<std::wstring>{L"顧客データ"});
    EXPECT_EQ(NamesIn(folder.path() / L"顧客データ"), std::set<std::wstring>{L"保管庫"});
    // The lock file stays, empty, for the next save (SaveLock.h).
    EXPECT_EQ(NamesIn(japanese), (std::set<std::wstring>{L"Activation.db", L"Activation.db.lock"}));
}

TEST_F(WindowsStoreTest, ErrorNamesAJapanesePathInUtf8) {
    const fs::path missing = folder.path() / fs::path(u8"存在しないフォルダー");
    EXPECT_EQ(FileErrorOf([&] { SaveStore(missing / "Activation.db", SmallTable, "pw"); }),
              "\"" + Utf8(missing / "Activation.db") + "\" を書き込めません: ファイルまたはフォルダーが見つかりません");
}

TEST_F(WindowsStoreTest, StoreHeldByAnotherProgramIsNotReadAndSaysWhy) {
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    HeldElsewhere other(store);
    ASSERT_TRUE(other.holding());
    StringList lines = {"kept"};
    EXPECT_EQ(FileErrorOf([&] { LoadStore(store, lines, "pw"); }),
              "\"" + Utf8(store) + "\" を読み込めません: ファイルが使用中です");
    EXPECT_EQ(lines, StringList{"kept"});
}

TEST_F(WindowsStoreTest, StoreHeldByAnotherProgramIsNotReplacedAndSaysWhy) {
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    const std::string oldBytes = ReadBytes(store);
    HeldElsewhere other(store);
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(FileErrorOf([&] { SaveStore(store, NewTable, "pw"); }),
              "\"" + Utf8(store) + "\" を置き換えられません: ファイルが使用中です");
    other.release();
    EXPECT_EQ(ReadBytes(store), oldBytes);
    expectStoreHolds(store, SmallTable);
    EXPECT_EQ(NamesIn(folder.path()), (std::set<std::wstring>{L"Activation.db", L"Activation.db.lock"}))
        << "temporary file left behind";
}

TEST_F(WindowsStoreTest, ReadOnlyStoreIsNotReplacedAndSaysWhy) {
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    const std::string oldBytes = ReadBytes(store);
    ASSERT_TRUE(SetFileAttributesW(store.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(FileErrorOf([&] { SaveStore(store, NewTable, "pw"); }),
              "\"" + Utf8(store) + "\" を書き込めません: 読み取り専用のファイルです");
    EXPECT_EQ(ReadBytes(store), oldBytes);
    EXPECT_EQ(NamesIn(folder.path()), (std::set<std::wstring>{L"Activation.db", L"Activation.db.lock"}));
    SetFileAttributesW(store.c_str(), FILE_ATTRIBUTE_NORMAL); // so that the folder can be removed
}

} // namespace
} // namespace trenvik
