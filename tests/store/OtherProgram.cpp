// Another program at work on a store, for the Windows store tests:
//   trenvik_other_program hold FILE EVENT    holds FILE open, shared with no one, as an editor may
//   trenvik_other_program lock STORE EVENT   holds the save lock of STORE, as a save under way does
//   trenvik_other_program save STORE EVENT   saves SaverTables over STORE in turn
// Sets the named event once it holds the file or the lock, or has saved once, and goes on until
// it is ended or a minute has passed.
//   trenvik_other_program race STORE EVENT GO N
// Loads STORE, sets EVENT, waits for the event GO, saves RacerTables[N] over what it loaded and
// exits with a RaceExit.
// Exits with 1 when it cannot begin or the store fails, 2 when called wrongly.
#include "tests/store/OtherProgram.h"

#include "store/NativeFile.h"
#include "store/SaveLock.h"
#include "store/StoreError.h"
#include "store/StoreFile.h"
#include "tests/support/WholeStore.h"

#include <filesystem>
#include <string_view>

#include <windows.h>

namespace {

using namespace trenvik;

constexpr ULONGLONG Lifetime = 60 * 1000;

bool TellReady(const wchar_t* event) {
    const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, event);
    if (ready == nullptr)
        return false;
    const bool told = SetEvent(ready);
    CloseHandle(ready);
    return told;
}

int Hold(const std::filesystem::path& file, const wchar_t* event) {
    const NativeFile held(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held.valid() || !TellReady(event))
        return 1;
    Sleep(Lifetime);
    return 0;
}

int Lock(const std::filesystem::path& store, const wchar_t* event) {
    const SaveLock lock(store);
    if (!TellReady(event))
        return 1;
    Sleep(Lifetime);
    return 0;
}

int Save(const std::filesystem::path& store, const wchar_t* event) {
    const ULONGLONG end = GetTickCount64() + Lifetime;
    for (int saves = 0; GetTickCount64() < end; ++saves) {
        if (test::SaveStore(store, test::SaverTables[saves % 2], "pw").result != SaveResult::Saved)
            return 1;
        if (saves == 0 && !TellReady(event))
            return 1;
    }
    return 0;
}

int Race(const std::filesystem::path& store, const wchar_t* event, const wchar_t* go, std::wstring_view table) {
    const std::size_t index = table == L"1" ? 1 : 0;
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    if (loaded.result != LoadResult::Loaded)
        return 1;
    const HANDLE start = OpenEventW(SYNCHRONIZE, FALSE, go);
    const bool started = start != nullptr && TellReady(event) && WaitForSingleObject(start, Lifetime) == WAIT_OBJECT_0;
    if (start != nullptr)
        CloseHandle(start);
    if (!started)
        return 1;
    switch (test::SaveStore(store, test::RacerTables[index], "pw", loaded.stamp).result) {
    case SaveResult::Saved:
        return test::RaceSaved;
    case SaveResult::ChangedElsewhere:
        return test::RaceChangedElsewhere;
    case SaveResult::EmptyTable:
        break;
    }
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4)
        return 2;
    const std::wstring_view verb = argv[1];
    const std::filesystem::path path = argv[2];
    try {
        if (verb == L"race" && argc == 6)
            return Race(path, argv[3], argv[4], argv[5]);
        if (argc != 4)
            return 2;
        if (verb == L"hold")
            return Hold(path, argv[3]);
        if (verb == L"lock")
            return Lock(path, argv[3]);
        if (verb == L"save")
            return Save(path, argv[3]);
    } catch (const StoreError&) {
        return 1;
    }
    return 2;
}
