// Writes the Windows clipboard's text to standard output in UTF-8, for the smoke test: what the
// program copied, read the way another Windows program would read it.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    if (!OpenClipboard(nullptr)) {
        return 1;
    }
    int status = 1;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            std::string utf8(static_cast<std::size_t>(size), '\0');
            WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
            std::fwrite(utf8.data(), 1, utf8.size() - 1, stdout);
            GlobalUnlock(data);
            status = 0;
        }
    }
    CloseClipboard();
    return status;
}
