// Lists the names of the formats on the Windows clipboard, one a line, as another process sees
// them, for the smoke test: a copy with passwords must carry the clipboard history's formats.
#include <windows.h>

#include <cstdio>

int main() {
    if (!OpenClipboard(nullptr)) {
        return 1;
    }
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        wchar_t name[256];
        const int length = GetClipboardFormatNameW(format, name, 256);
        if (length > 0) {
            std::printf("%ls", name);
            if (const HANDLE data = GetClipboardData(format)) {
                // The value a DWORD format carries.
                if (GlobalSize(data) == sizeof(DWORD)) {
                    std::printf(" %lu", static_cast<unsigned long>(*static_cast<const DWORD*>(GlobalLock(data))));
                    GlobalUnlock(data);
                }
            }
            std::printf("\n");
        } else {
            std::printf("#%u\n", format);
        }
    }
    CloseClipboard();
    return 0;
}
