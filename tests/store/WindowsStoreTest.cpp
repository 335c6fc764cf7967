// What the store does where Windows differs: wide-character paths, files held open or marked by
// their users, a lock another program holds, saves that were killed, and what a replaced store
// keeps of itself. Some marks only Windows keeps; under Wine those cases say so and are skipped.

#include "store/SaveLock.h"
#include "store/SimpleXOR.h"
#include "store/StoreFile.h"
#include "store/TemporaryFile.h"

#include "store/NativeFile.h"
#include "store/StoreError.h"
#include "tests/store/OtherProgram.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <type_traits>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <winioctl.h>

namespace trenvik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::ReadBytes;
using test::SmallTable;
using test::WriteBytes;

constexpr std::string_view Password = "pw";
const StringList NewTable = test::NoiseTable(3);

// The store's own calls, each in one place.
test::LoadedTable Load(const fs::path& path) {
    return test::LoadStore(path, Password);
}
bool Save(const fs::path& path, const StringList& lines) {
    return test::SaveStore(path, lines, Password).result == SaveResult::Saved;
}
SavedStore SaveExpecting(const fs::path& path, const StringList& lines, const StoreStamp& stamp) {
    return test::SaveStore(path, lines, Password, stamp);
}
std::string SealedImage(const StringList& lines) {
    std::string image = StoreText(lines);
    test::SealStore(image, Password);
    return image;
}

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
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().wstring());
    }
    return names;
}

DWORD AttributesOf(const fs::path& path) {
    return GetFileAttributesW(path.c_str());
}

// A name of the kind a save gives its temporary files, as a save of store may have left it.
fs::path TemporaryName(const fs::path& store, std::string_view digits = "0123456789abcdef") {
    fs::path name = store;
    name += "." + std::string(digits) + ".tmp";
    return name;
}

// Gives names in turn, the last one for good.
TemporaryFile::NameSource NamesFrom(std::vector<fs::path> names) {
    return [names = std::move(names), next = std::size_t{0}](const fs::path&) mutable {
        return names[std::min(next++, names.size() - 1)];
    };
}

// Another program at work on path (OtherProgram.cpp), from construction until end() or finish().
class OtherProgram final {
public:
    // more: what the verb takes after the event, if anything.
    OtherProgram(std::wstring_view verb, const fs::path& path, std::wstring_view more = {}) {
        static int count = 0;
        const std::wstring event =
            L"trenvik-other-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(count++);
        m_ready = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
        std::wstring command = L"\"" + fs::path(TRENVIK_OTHER_PROGRAM).wstring() + L"\" " + std::wstring(verb) +
                               L" \"" + path.wstring() + L"\" " + event + L" " + std::wstring(more);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (m_ready == nullptr || !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                                  &startup, &process)) {
            return;
        }
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        const HANDLE either[] = {m_ready, m_process};
        m_running = WaitForMultipleObjects(2, either, FALSE, 30 * 1000) == WAIT_OBJECT_0;
    }
    ~OtherProgram() {
        end();
        if (m_ready != nullptr) {
            CloseHandle(m_ready);
        }
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Whether it began and is at work.
    bool running() const { return m_running; }

    // Waits until it ends by itself; its exit code, or -1 when it does not end within a minute.
    int finish() {
        DWORD code = 0;
        if (m_process == nullptr || WaitForSingleObject(m_process, 60 * 1000) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(m_process, &code)) {
            return -1;
        }
        end();
        return static_cast<int>(code);
    }

    // Ends it as the task manager would, wherever it is, and waits until it has ended.
    void end() {
        if (m_process == nullptr) {
            return;
        }
        TerminateProcess(m_process, 0);
        WaitForSingleObject(m_process, INFINITE);
        CloseHandle(m_process);
        m_process = nullptr;
        m_running = false;
    }

private:
    HANDLE m_ready = nullptr;
    HANDLE m_process = nullptr;
    bool m_running = false;
};

// What someone else may put at a name beside the store; what holds it open, if anything.
using Holder = std::unique_ptr<NativeFile>;
using Maker = Holder (*)(const fs::path&);

Holder MakeFolder(const fs::path& path) {
    fs::create_directories(path / "inside");
    return nullptr;
}
Holder MakeFile(const fs::path& path) {
    WriteBytes(path, "someone else's");
    return nullptr;
}
template <DWORD Attributes> Holder MakeMarkedFile(const fs::path& path) {
    MakeFile(path);
    SetFileAttributesW(path.c_str(), Attributes);
    return nullptr;
}
Holder MakeFileHeldOpen(const fs::path& path) {
    MakeFile(path);
    return std::make_unique<NativeFile>(
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// A link to a file of someone else's beside it, or to nothing; either is left as it is. Only
// Windows' developer mode or the right to make links lets it be made; otherwise nothing is.
Holder MakeLinkTo(const fs::path& path, std::string_view end) {
    fs::path target = path;
    target += end;
    CreateSymbolicLinkW(path.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    return nullptr;
}
Holder MakeLinkToFile(const fs::path& path) {
    fs::path target = path;
    target += ".target";
    MakeFile(target);
    return MakeLinkTo(path, ".target");
}
Holder MakeLinkToNothing(const fs::path& path) {
    return MakeLinkTo(path, ".missing");
}

// Kind, attributes and size of what lies at path, enough to tell whether a save touched it.
std::string Described(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return "nothing";
    }
    return "attributes " + std::to_string(data.dwFileAttributes) + ", " + std::to_string(data.nFileSizeLow) + " bytes";
}

// The cases of the tables below go by their names, in test names and in failures.
template <class Case>
requires std::is_convertible_v<decltype(Case::name), const char*>
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}
template <class Case> std::string NameOf(const testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

class WindowsStoreTest : public testing::Test {
protected:
    // Read-only marks would keep the folder from being removed.
    ~WindowsStoreTest() override {
        std::error_code ignored;
        for (fs::recursive_directory_iterator entry(folder.path(), ignored), end; !ignored && entry != end;
             entry.increment(ignored)) {
            SetFileAttributesW(entry->path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }

    void expectStoreHolds(const fs::path& path, const StringList& table) {
        const test::LoadedTable loaded = Load(path);
        EXPECT_EQ(loaded.result, LoadResult::Loaded);
        EXPECT_EQ(loaded.lines, table);
    }

    // Each name in the folder but the store's, with what lies there.
    std::map<std::wstring, std::string> AllButStore() const {
        std::map<std::wstring, std::string> found;
        for (const std::wstring& name : NamesIn(folder.path())) {
            if (name != store.filename().wstring()) {
                found[name] = Described(folder.path() / name);
            }
        }
        return found;
    }

    // The store and the lock file its saves leave, and nothing else.
    void expectOnlyStoreAndLock() {
        EXPECT_EQ(NamesIn(folder.path()), (std::set<std::wstring>{L"Activation.db", L"Activation.db.lock"}));
    }
    // The same once a save has replaced a store, which it keeps as the earlier one.
    void expectOnlyStoreLockAndEarlier() {
        EXPECT_EQ(NamesIn(folder.path()),
                  (std::set<std::wstring>{L"Activation.db", L"Activation.db.bak", L"Activation.db.lock"}));
    }

    test::TestFolder folder;
    fs::path store = folder / "Activation.db";
    fs::path lockFile = folder / "Activation.db.lock";
};

// Wide-character paths end to end: saving, replacing, loading, the lock file, the earlier store, and the
// temporary files of this save and of one killed before it.
struct JapanesePathCase {
    const char* name;
    const wchar_t* folders;
    const wchar_t* file;
    const wchar_t* firstFolder;
};

const JapanesePathCase JapanesePathCases[] = {
    {"FolderNames", L"顧客データ\\保管庫", L"Activation.db", L"顧客データ"},
    {"FileName", L"データ", L"顧客台帳.db", L"データ"},
};

class JapanesePathTest : public WindowsStoreTest, public testing::WithParamInterface<JapanesePathCase> {};

TEST_P(JapanesePathTest, StoreIsSavedReplacedAndLoadedLeavingOnlyItsLockAndEarlierStore) {
    const fs::path inner = folder.path() / GetParam().folders;
    fs::create_directories(inner);
    const fs::path path = inner / GetParam().file;
    ASSERT_TRUE(Save(path, SmallTable));
    MakeFile(TemporaryName(path));
    ASSERT_TRUE(Save(path, NewTable));
    expectStoreHolds(path, NewTable);
    EXPECT_EQ(NamesIn(folder.path()), std::set<std::wstring>{GetParam().firstFolder});
    const std::wstring name = GetParam().file;
    EXPECT_EQ(NamesIn(inner), (std::set<std::wstring>{name, name + L".bak", name + L".lock"}));
}

INSTANTIATE_TEST_SUITE_P(Japanese, JapanesePathTest, testing::ValuesIn(JapanesePathCases), NameOf<JapanesePathCase>);

TEST_F(WindowsStoreTest, ErrorNamesAJapanesePathInUtf8) {
    const fs::path missing = folder.path() / fs::path(u8"存在しないフォルダー");
    EXPECT_EQ(FileErrorOf([&] { Save(missing / "Activation.db", SmallTable); }),
              "\"" + Utf8(missing / "Activation.db") + "\" を書き込めません: ファイルまたはフォルダーが見つかりません");
}

TEST_F(WindowsStoreTest, StoreHeldByAnotherProgramIsNotReadAndSaysWhy) {
    ASSERT_TRUE(Save(store, SmallTable));
    OtherProgram other(L"hold", store);
    ASSERT_TRUE(other.running());
    EXPECT_EQ(FileErrorOf([&] { Load(store); }), "\"" + Utf8(store) + "\" を読み込めません: ファイルが使用中です");
}

// A save from the list window first reads the store to see whether it changed; a save that
// takes whatever is there goes straight to replacing it. Both are stopped by the other program.
struct HeldSaveCase {
    const char* name;
    bool comparesFirst;
    const char* message;
};

const HeldSaveCase HeldSaveCases[] = {
    {"ComparingFirst", true, "を読み込めません: ファイルが使用中です"},
    // A save reads the store it replaces, to keep it, before it tries to replace it.
    {"ReplacingAtOnce", false, "を読み込めません: ファイルが使用中です"},
};

class HeldStoreSaveTest : public WindowsStoreTest, public testing::WithParamInterface<HeldSaveCase> {};

TEST_P(HeldStoreSaveTest, StoreIsNotReplacedAndTheMessageSaysWhy) {
    ASSERT_TRUE(Save(store, SmallTable));
    const StoreStamp stamp = StampOfFile(store);
    const std::string oldBytes = ReadBytes(store);
    OtherProgram other(L"hold", store);
    ASSERT_TRUE(other.running());
    EXPECT_EQ(FileErrorOf([&] {
                  if (GetParam().comparesFirst)
                      SaveExpecting(store, NewTable, stamp);
                  else
                      Save(store, NewTable);
              }),
              "\"" + Utf8(store) + "\" " + GetParam().message);
    other.end();
    EXPECT_EQ(ReadBytes(store), oldBytes);
    expectOnlyStoreAndLock();
}

INSTANTIATE_TEST_SUITE_P(Held, HeldStoreSaveTest, testing::ValuesIn(HeldSaveCases), NameOf<HeldSaveCase>);

struct MarkCase {
    const char* name;
    DWORD attributes;
};

const MarkCase ReadOnlyMarks[] = {
    {"ReadOnly", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
    {"ReadOnlyAndHidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
};

class ReadOnlyStoreTest : public WindowsStoreTest, public testing::WithParamInterface<MarkCase> {};

// As earlier versions of this program did: a read-only store opens, and a save says why it cannot replace it.
TEST_P(ReadOnlyStoreTest, IsLoadedButNotReplacedAndTheMessageSaysWhy) {
    ASSERT_TRUE(Save(store, SmallTable));
    const std::string oldBytes = ReadBytes(store);
    ASSERT_TRUE(SetFileAttributesW(store.c_str(), GetParam().attributes));
    expectStoreHolds(store, SmallTable);
    EXPECT_EQ(FileErrorOf([&] { Save(store, NewTable); }),
              "\"" + Utf8(store) + "\" を書き込めません: 読み取り専用のファイルです");
    EXPECT_EQ(ReadBytes(store), oldBytes);
    EXPECT_EQ(AttributesOf(store), GetParam().attributes);
    expectOnlyStoreAndLock();
}

INSTANTIATE_TEST_SUITE_P(Marked, ReadOnlyStoreTest, testing::ValuesIn(ReadOnlyMarks), NameOf<MarkCase>);

// Temporary names are random, so only chance or someone's doing puts something at the very
// name a save picks; the save then takes another name and leaves what is there alone.
struct TakenCase {
    const char* name;
    Maker take;
};

const TakenCase TakenCases[] = {
    {"Folder", MakeFolder},
    {"File", MakeFile},
    {"ReadOnlyFile", MakeMarkedFile<FILE_ATTRIBUTE_READONLY>},
    {"HiddenSystemFile", MakeMarkedFile<FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM>},
    {"FileHeldOpen", MakeFileHeldOpen},
    {"LinkToAFile", MakeLinkToFile},
    {"LinkToNothing", MakeLinkToNothing},
};

class TemporaryNameTakenTest : public WindowsStoreTest, public testing::WithParamInterface<TakenCase> {};

TEST_P(TemporaryNameTakenTest, SaveTakesTheNextNameAndLeavesWhatIsThere) {
    ASSERT_TRUE(Save(store, SmallTable));
    const fs::path taken = TemporaryName(store, "0000000000000001");
    const fs::path next = TemporaryName(store, "0000000000000002");
    const Holder holder = GetParam().take(taken);
    if (AttributesOf(taken) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "this system lets no link be made here (Wine, or Windows without the right)";
    }
    const std::map<std::wstring, std::string> before = AllButStore();
    {
        TemporaryFile temporary(store, NamesFrom({taken, next}));
        temporary.write(PieceList{SealedImage(NewTable)});
        temporary.replaceStore();
    }
    expectStoreHolds(store, NewTable);
    EXPECT_EQ(AllButStore(), before);
}

INSTANTIATE_TEST_SUITE_P(Taken, TemporaryNameTakenTest, testing::ValuesIn(TakenCases), NameOf<TakenCase>);

TEST_F(WindowsStoreTest, NoFreeTemporaryNameFailsTheSaveNamingTheStore) {
    ASSERT_TRUE(Save(store, SmallTable));
    const std::string oldBytes = ReadBytes(store);
    const fs::path taken = TemporaryName(store, "0000000000000001");
    MakeFolder(taken);
    EXPECT_EQ(FileErrorOf([&] { TemporaryFile temporary(store, NamesFrom({taken})); }),
              "\"" + Utf8(store) + "\" を書き込めません: 一時ファイルの名前を決められません");
    EXPECT_EQ(ReadBytes(store), oldBytes);
    EXPECT_TRUE(fs::is_directory(taken));
}

// What may lie at a temporary name when a save begins. A killed save leaves a file, hidden
// when its store is; a save removes such files and leaves what it would not have made: a
// folder, a file someone marked read-only, a file another program has open.
struct LeftoverCase {
    const char* name;
    Maker leave;
    bool removed;
};

const LeftoverCase LeftoverCases[] = {
    {"File", MakeFile, true},
    {"HiddenSystemFile", MakeMarkedFile<FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM>, true},
    {"ReadOnlyFile", MakeMarkedFile<FILE_ATTRIBUTE_READONLY>, false},
    {"FileHeldOpen", MakeFileHeldOpen, false},
    {"Folder", MakeFolder, false},
};

class LeftoverTest : public WindowsStoreTest, public testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTest, SaveRemovesWhatKilledSavesLeftAndNothingElse) {
    ASSERT_TRUE(Save(store, SmallTable));
    const fs::path leftover = TemporaryName(store);
    const Holder holder = GetParam().leave(leftover);
    ASSERT_TRUE(Save(store, NewTable));
    expectStoreHolds(store, NewTable);
    EXPECT_EQ(fs::exists(leftover), !GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(Leftover, LeftoverTest, testing::ValuesIn(LeftoverCases), NameOf<LeftoverCase>);

// Nothing on Windows lets a save that is ended clean up after itself. The store is whole,
// old or new, and the next save removes the file the ended one was writing.
TEST_F(WindowsStoreTest, SaveEndedWhileWritingLeavesTheStoreWholeAndItsFileToTheNextSave) {
    ASSERT_TRUE(Save(store, SmallTable));
    const auto temporaryFiles = [&] {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
            if (TemporaryFile::isTemporaryName(store, entry.path())) {
                found.push_back(entry.path());
            }
        }
        return found;
    };
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        OtherProgram saver(L"save", store);
        ASSERT_TRUE(saver.running());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (temporaryFiles().empty() && std::chrono::steady_clock::now() < deadline) {
        }
        saver.end();
        caught = !temporaryFiles().empty();
    }
    ASSERT_TRUE(caught) << "no save was ended with its temporary file there";
    const test::LoadedTable loaded = Load(store);
    ASSERT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_TRUE(loaded.lines == test::SaverTables[0] || loaded.lines == test::SaverTables[1])
        << "the store holds " << loaded.lines.size() << " other lines";
    ASSERT_TRUE(Save(store, NewTable));
    expectOnlyStoreLockAndEarlier();
}

constexpr std::chrono::milliseconds ShortPatience{300};

// What keeps a save waiting: another program's save under way, or another program, such as a
// virus scanner or a backup, that has the lock file itself open for a moment.
struct LockHolderCase {
    const char* name;
    const wchar_t* verb;
    bool holdsTheLockFile;
};

const LockHolderCase LockHolderCases[] = {
    {"SaveUnderWay", L"lock", false},
    {"LockFileHeldOpen", L"hold", true},
};

class LockHolderTest : public WindowsStoreTest, public testing::WithParamInterface<LockHolderCase> {};

TEST_P(LockHolderTest, SaveWaitsThenGoesOnOrGivesUpNamingTheStore) {
    ASSERT_TRUE(Save(store, SmallTable));
    OtherProgram other(GetParam().verb, GetParam().holdsTheLockFile ? lockFile : store);
    ASSERT_TRUE(other.running());
    EXPECT_EQ(FileErrorOf([&] { SaveLock(store, ShortPatience); }),
              "\"" + Utf8(store) + "\" を書き込めません: 他のプログラムが保存を終えるのを待ちきれませんでした");

    std::future<bool> mine = std::async(std::launch::async, [&] { return Save(store, NewTable); });
    EXPECT_EQ(mine.wait_for(ShortPatience), std::future_status::timeout) << "the save did not wait for the lock";
    other.end();
    EXPECT_TRUE(mine.get());
    expectStoreHolds(store, NewTable);
}

INSTANTIATE_TEST_SUITE_P(Held, LockHolderTest, testing::ValuesIn(LockHolderCases), NameOf<LockHolderCase>);

// The other program's save writes the store while it holds the lock; the save here waits for
// the lock, then finds the store changed and leaves it as the other one wrote it.
TEST_F(WindowsStoreTest, SaveWaitsForAnotherProgramsSaveAndSeesWhatItWrote) {
    ASSERT_TRUE(Save(store, SmallTable));
    const StoreStamp stamp = StampOfFile(store);
    const StringList theirs = test::NoiseTable(20, 3);
    const std::string theirImage = SealedImage(theirs);
    OtherProgram other(L"lock", store);
    ASSERT_TRUE(other.running());

    std::future<SavedStore> mine =
        std::async(std::launch::async, [&] { return SaveExpecting(store, NewTable, stamp); });
    EXPECT_EQ(mine.wait_for(ShortPatience), std::future_status::timeout) << "the save did not wait for the lock";
    WriteBytes(store, theirImage);
    other.end();

    const SavedStore saved = mine.get();
    EXPECT_EQ(saved.result, SaveResult::ChangedElsewhere);
    EXPECT_EQ(saved.stamp, StampOfBytes(theirImage));
    expectStoreHolds(store, theirs);
}

// Two programs load the same store, then save their own tables over it at one moment, round
// after round. Their saves take turns under the lock: the first replaces the store, the second
// finds it changed and leaves it, so that neither loses what the other saved unseen.
TEST_F(WindowsStoreTest, TwoProgramsSavingAtOnceTakeTurnsAndTheStoreHoldsTheOneThatSaved) {
    constexpr int Rounds = 8;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(Save(store, SmallTable));
        const std::wstring goName = L"trenvik-go-" + std::to_wstring(GetCurrentProcessId());
        const NativeFile go(CreateEventW(nullptr, TRUE, FALSE, goName.c_str()));
        ASSERT_NE(go.get(), nullptr);
        OtherProgram racers[2] = {{L"race", store, goName + L" 0"}, {L"race", store, goName + L" 1"}};
        ASSERT_TRUE(racers[0].running() && racers[1].running());
        ASSERT_TRUE(SetEvent(go.get()));
        const int exits[2] = {racers[0].finish(), racers[1].finish()};
        const bool saved[2] = {exits[0] == test::RaceSaved, exits[1] == test::RaceSaved};
        ASSERT_TRUE(saved[0] != saved[1]) << "exit codes " << exits[0] << " and " << exits[1];
        EXPECT_EQ(exits[saved[0] ? 1 : 0], test::RaceChangedElsewhere);
        expectStoreHolds(store, test::RacerTables[saved[0] ? 0 : 1]);
        expectOnlyStoreLockAndEarlier();
    }
}

TEST_F(WindowsStoreTest, LockEndsWithTheProgramHoldingIt) {
    OtherProgram other(L"lock", store);
    ASSERT_TRUE(other.running());
    other.end();
    // Windows frees the locks of an ended program soon, not at once.
    EXPECT_NO_THROW(SaveLock(store, 5s));
}

// The lock file is the user's to see, and may be marked as any file; saves still take turns.
// Wine run by root lets a read-only file be opened for writing; there the read-only cases show
// only that saves take turns and the mark stays.
const MarkCase LockFileMarks[] = {
    {"ReadOnly", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
    {"ReadOnlyAndShown", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
    {"Shown", FILE_ATTRIBUTE_ARCHIVE},
    {"HiddenAndSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
};

class LockFileMarkTest : public WindowsStoreTest, public testing::WithParamInterface<MarkCase> {};

TEST_P(LockFileMarkTest, SavesStillTakeTurnsAndTheMarkStays) {
    ASSERT_TRUE(Save(store, SmallTable));
    ASSERT_TRUE(SetFileAttributesW(lockFile.c_str(), GetParam().attributes));
    const DWORD marked = AttributesOf(lockFile);
    ASSERT_TRUE(Save(store, NewTable));
    expectStoreHolds(store, NewTable);
    const SaveLock held(store, 0ms);
    EXPECT_EQ(FileErrorOf([&] { SaveLock(store, 0ms); }),
              "\"" + Utf8(store) + "\" を書き込めません: 他のプログラムが保存を終えるのを待ちきれませんでした");
    EXPECT_EQ(AttributesOf(lockFile), marked);
}

INSTANTIATE_TEST_SUITE_P(Marked, LockFileMarkTest, testing::ValuesIn(LockFileMarks), NameOf<MarkCase>);

std::uint64_t CreationTimeOf(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return (std::uint64_t{data.ftCreationTime.dwHighDateTime} << 32) | data.ftCreationTime.dwLowDateTime;
}

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    alignas(TOKEN_USER) unsigned char buffer[256];
    DWORD size = 0;
    const bool known = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    wchar_t* text = nullptr;
    if (!known || !ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer)->User.Sid, &text)) {
        return L"?";
    }
    std::wstring sid = text;
    LocalFree(text);
    return sid;
}

// The file's access list in the security descriptor language, as Explorer's Security tab
// shows it in words.
std::string AccessListOf(const fs::path& path) {
    PSECURITY_DESCRIPTOR security = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &security) != ERROR_SUCCESS) {
        return "unreadable";
    }
    wchar_t* text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(security, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                         nullptr);
    const std::string utf8 = Utf8(fs::path(text != nullptr ? text : L""));
    LocalFree(text);
    LocalFree(security);
    return utf8;
}

bool SetAttributes(const fs::path& path, DWORD attributes) {
    return SetFileAttributesW(path.c_str(), attributes) && AttributesOf(path) == attributes;
}

// What a user may set on a store in Explorer, and how to read it back. set says whether this
// system keeps it at all; Wine keeps hidden and system, and none of the others.
struct KeptCase {
    const char* name;
    std::function<bool(const fs::path&)> set;
    std::function<std::string(const fs::path&)> read;
};

std::string Attributes(const fs::path& path) {
    return std::to_string(AttributesOf(path));
}

const KeptCase KeptCases[] = {
    {"Hidden", [](const fs::path& p) { return SetAttributes(p, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE); },
     Attributes},
    {"HiddenAndSystem",
     [](const fs::path& p) {
         return SetAttributes(p, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
     },
     Attributes},
    {"NotIndexed",
     [](const fs::path& p) { return SetAttributes(p, FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_ARCHIVE); },
     Attributes},
    {"CreationTime",
     [](const fs::path& p) {
         constexpr FILETIME Past{0xC89DC000, 0x01C07385}; // 2001-01-01, before this store was made
         const NativeFile file(CreateFileW(p.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
         return SetFileTime(file.get(), &Past, nullptr, nullptr) &&
                CreationTimeOf(p) == ((std::uint64_t{Past.dwHighDateTime} << 32) | Past.dwLowDateTime);
     },
     [](const fs::path& p) { return std::to_string(CreationTimeOf(p)); }},
    {"OwnAccessList",
     [](const fs::path& p) {
         // Cut off from the folder's list: only the system and this user may open it.
         const std::wstring own = L"D:P(A;;FA;;;SY)(A;;FA;;;" + CurrentUserSid() + L")";
         PSECURITY_DESCRIPTOR security = nullptr;
         if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(own.c_str(), SDDL_REVISION_1, &security, nullptr)) {
             return false;
         }
         const bool set = SetFileSecurityW(p.c_str(), DACL_SECURITY_INFORMATION, security);
         LocalFree(security);
         return set && AccessListOf(p).starts_with("D:P");
     },
     AccessListOf},
    {"Compressed",
     [](const fs::path& p) {
         const NativeFile file(CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
         USHORT format = COMPRESSION_FORMAT_DEFAULT;
         DWORD unused = 0;
         return DeviceIoControl(file.get(), FSCTL_SET_COMPRESSION, &format, sizeof format, nullptr, 0, &unused,
                                nullptr) &&
                (AttributesOf(p) & FILE_ATTRIBUTE_COMPRESSED) != 0;
     },
     [](const fs::path& p) { return std::to_string(AttributesOf(p) & FILE_ATTRIBUTE_COMPRESSED); }},
    {"Encrypted",
     [](const fs::path& p) { return EncryptFileW(p.c_str()) && (AttributesOf(p) & FILE_ATTRIBUTE_ENCRYPTED) != 0; },
     [](const fs::path& p) { return std::to_string(AttributesOf(p) & FILE_ATTRIBUTE_ENCRYPTED); }},
};

class KeptOnSaveTest : public WindowsStoreTest, public testing::WithParamInterface<KeptCase> {};

TEST_P(KeptOnSaveTest, ReplacedStoreKeepsWhatTheUserSetOnIt) {
    ASSERT_TRUE(Save(store, SmallTable));
    if (!GetParam().set(store)) {
        GTEST_SKIP() << "this system does not keep it on a file (Wine keeps only hidden and system)";
    }
    const std::string before = GetParam().read(store);
    ASSERT_TRUE(Save(store, NewTable));
    expectStoreHolds(store, NewTable);
    EXPECT_EQ(GetParam().read(store), before);
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptOnSaveTest, testing::ValuesIn(KeptCases), NameOf<KeptCase>);

// Backup programs clear the archive mark of what they saved; a changed store needs saving again.
TEST_F(WindowsStoreTest, ReplacedStoreIsMarkedForTheNextBackup) {
    ASSERT_TRUE(Save(store, SmallTable));
    if (!SetAttributes(store, FILE_ATTRIBUTE_NORMAL)) {
        GTEST_SKIP() << "this system keeps no file without the archive mark (Wine)";
    }
    ASSERT_TRUE(Save(store, NewTable));
    EXPECT_EQ(AttributesOf(store), FILE_ATTRIBUTE_ARCHIVE);
}

} // namespace
} // namespace trenvik
