/*
 * Shows UTF-8 on a Windows console by converting it to wide characters, and leaves streams that
 * are not consoles to the caller. Bytes of a character cut off at the end of one call are kept per
 * stream and put before the next call's text.
 */
#include "cli/ConsoleWriteWindows.h"
#include "cli/ConsoleWrite.h"

#include "store/WindowsText.h"

#include <algorithm>
#include <string>

#include <io.h>
#include <windows.h>

namespace trenvik::cli {

std::size_t WholeCharacters(std::string_view text) {
    std::size_t start = text.size();
    // The lead byte of an incomplete character lies at most three bytes from the end.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) != 0x80) {
            start = text.size() - back;
            break;
        }
    }
    if (start == text.size()) {
        return text.size();
    }
    const auto lead = static_cast<unsigned char>(text[start]);
    // For text ending in E3 81, the lead E3 announces three bytes but two are there, so the cut
    // falls before E3.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return text.size() - start < length ? start : text.size();
}

ConsoleWrite WriteToConsole(std::FILE* stream, std::string_view utf8) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        return ConsoleWrite::NotAConsole;
    }
    static std::string heldOut;
    static std::string heldError;
    std::string& held = stream == stderr ? heldError : heldOut;
    held.append(utf8);
    const std::size_t whole = WholeCharacters(held);
    const std::wstring wide = Wide(std::string_view(held).substr(0, whole));
    held.erase(0, whole);
    // Sends out what the C stream has buffered first, keeping the order.
    std::fflush(stream);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
        if (!WriteConsoleW(handle, wide.data() + done, chunk, &written, nullptr) || written == 0) {
            return ConsoleWrite::Failed;
        }
        done += written;
    }
    return ConsoleWrite::Written;
}

} // namespace trenvik::cli
