// Holds a file open with no sharing, as another program may hold the store, until it is
// ended or a minute has passed:  trenvik_hold_file FILE EVENT
// Sets the named event once the file is held; exits with 1 if it cannot be opened.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return 2;
    const HANDLE file =
        CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (held == nullptr || !SetEvent(held))
        return 1;
    Sleep(60 * 1000);
    return 0;
}
