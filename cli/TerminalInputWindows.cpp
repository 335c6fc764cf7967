#include "cli/TerminalInput.h"

#include "cli/ExitStatus.h"
#include "store/SecureWipe.h"
#include "store/WindowsText.h"

#include <windows.h>

namespace trenvik::cli {

namespace {

// The console's input mode before echo went off, for the handler that runs when Ctrl+C or a
// closed window ends the process.
HANDLE g_consoleIn = INVALID_HANDLE_VALUE;
DWORD g_savedMode = 0;

BOOL WINAPI RestoreMode(DWORD) {
    SetConsoleMode(g_consoleIn, g_savedMode);
    return FALSE; // and end the process as Windows would have
}

HANDLE Open(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

// The console the program runs in, whatever its standard input and output were sent to; read
// and written in UTF-16, so that Japanese comes through whatever the console's code page.
class Terminal final {
public:
    explicit Terminal(const QString& missing) : m_in(Open(L"CONIN$")), m_out(Open(L"CONOUT$")) {
        if (m_in == INVALID_HANDLE_VALUE || m_out == INVALID_HANDLE_VALUE) {
            close();
            throw CliError(ExitStatus::Usage, missing);
        }
    }
    ~Terminal() { close(); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    HANDLE input() const { return m_in; }

    void write(std::string_view utf8) const {
        const std::wstring wide = Wide(utf8);
        DWORD written = 0;
        WriteConsoleW(m_out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }

private:
    void close() {
        for (const HANDLE handle : {m_in, m_out}) {
            if (handle != INVALID_HANDLE_VALUE) {
                CloseHandle(handle);
            }
        }
    }

    HANDLE m_in;
    HANDLE m_out;
};

// Echo off for its lifetime; restored on every way out, Ctrl+C and a closed window included.
class EchoOff final {
public:
    explicit EchoOff(HANDLE input) : m_active(GetConsoleMode(input, &g_savedMode) != 0) {
        if (!m_active) {
            return;
        }
        g_consoleIn = input;
        SetConsoleCtrlHandler(RestoreMode, TRUE);
        SetConsoleMode(input, (g_savedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                                  ENABLE_PROCESSED_INPUT);
    }
    ~EchoOff() {
        if (!m_active) {
            return;
        }
        SetConsoleMode(g_consoleIn, g_savedMode);
        SetConsoleCtrlHandler(RestoreMode, FALSE);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool m_active;
};

// One line typed after prompt, without its line end; empty at end of input (Ctrl+Z, then Enter).
std::optional<std::string> ReadLine(const Terminal& console, std::string_view prompt, bool hidden) {
    console.write(prompt);
    std::wstring line;
    line.reserve(4096); // so that no copy of the secret is left behind when it grows
    wchar_t piece[256];
    DWORD got = 0;
    bool ended = false;
    while (!ended && ReadConsoleW(console.input(), piece, static_cast<DWORD>(std::size(piece)), &got, nullptr) &&
           got > 0) {
        line.append(piece, got);
        ended = line.back() == L'\n';
    }
    WipeBytes(piece, sizeof piece);
    if (hidden || !ended) {
        // Enter was not shown, or the input ended on the prompt line: the next message starts below.
        console.write("\r\n");
    }
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) {
        line.pop_back();
    }
    const bool endOfInput = (!ended && line.empty()) || line.starts_with(L'\x1a');
    std::optional<std::string> text = endOfInput ? std::nullopt : std::optional<std::string>(Utf8(line));
    WipeBytes(line.data(), line.size() * sizeof(wchar_t));
    return text;
}

} // namespace

bool HasTerminal() {
    const HANDLE input = Open(L"CONIN$");
    if (input == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(input);
    return true;
}

std::optional<std::string> ReadHiddenLine(std::string_view prompt) {
    const Terminal console(
        QStringLiteral("端末がないためパスワードを入力できません。--password-stdin を使ってください"));
    // Echo goes off before the prompt shows, so nothing typed after it is shown.
    const EchoOff echoOff(console.input());
    return ReadLine(console, prompt, true);
}

std::optional<std::string> ReadShownLine(std::string_view prompt) {
    return ReadLine(Terminal(QStringLiteral("端末がないため確認できません")), prompt, false);
}

} // namespace trenvik::cli
