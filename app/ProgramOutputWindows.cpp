#include "app/ProgramOutput.h"

#include "platform/AppMessage.h"

#include <windows.h>

namespace {

// The standard handle the program was given (a redirection), or the console of the program that
// started it; none when started from the desktop.
HANDLE OutputHandle(bool refusal) {
    const HANDLE given = GetStdHandle(refusal ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (given != nullptr && given != INVALID_HANDLE_VALUE) {
        return given;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

} // namespace

void TellUser(const QString& text, bool refusal) {
    const HANDLE out = OutputHandle(refusal);
    const std::wstring wide = text.toStdWString();
    DWORD mode = 0;
    DWORD written = 0;
    if (out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode)) {
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else if (out != INVALID_HANDLE_VALUE) {
        const QByteArray utf8 = text.toUtf8();
        WriteFile(out, utf8.constData(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    } else {
        MessageBoxW(nullptr, wide.c_str(), trenvik::ApplicationTitle.toStdWString().c_str(),
                    MB_OK | (refusal ? MB_ICONERROR : MB_ICONINFORMATION));
    }
}
