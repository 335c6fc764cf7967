/*
 * Runs trenvik-cli through CreateProcessW, with inheritable file handles as its standard streams.
 * startReading opens the files, joins the arguments into the single command line Windows takes,
 * and keeps the process handle in Started. finish waits on that handle, closes it and reads the
 * output files, so it may be called only once for each start.
 */
#include "tests/cli/CliHarness.h"

#include "store/WindowsText.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace trenvik::cli::test {

namespace {

// One argument as CommandLineToArgvW reads it back: quoted when it has to be, the backslashes
// before a quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    // An empty argument has to be quoted too, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    // Backslashes are held back until the next character shows whether they stand before a quote.
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes 1 * 2 + 1 = 3, the last one escaping the quote;
        // before any other character it stays one.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

class InheritedFile final {
public:
    InheritedFile(const std::filesystem::path& path, DWORD access, DWORD disposition) {
        // TRUE makes the handle inheritable; the child could not use it otherwise.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        // Full sharing lets the files be opened again or deleted while a handle to them is still
        // open.
        m_handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                               disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~InheritedFile() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
    }
    InheritedFile(const InheritedFile&) = delete;
    InheritedFile& operator=(const InheritedFile&) = delete;

    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace

// Started without a console (as a new session without a terminal is, elsewhere), its standard
// streams in files.
CliHarness::Started CliHarness::startReading(const std::vector<std::string>& args, const std::filesystem::path& input,
                                             const std::string& name) const {
    // These three close when the function returns; by then the child holds inherited handles of
    // its own.
    const InheritedFile in(input, GENERIC_READ, OPEN_EXISTING);
    const InheritedFile out(folder() / (name + ".stdout"), GENERIC_WRITE, CREATE_ALWAYS);
    const InheritedFile err(folder() / (name + ".stderr"), GENERIC_WRITE, CREATE_ALWAYS);
    Started started{-1, name};
    if (in.get() == INVALID_HANDLE_VALUE || out.get() == INVALID_HANDLE_VALUE || err.get() == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot open the standard streams of " << name;
        return started;
    }
    const std::wstring program = Wide(TRENVIK_CLI_PATH);
    std::wstring line;
    AppendQuoted(line, program);
    for (const std::string& arg : args) {
        line += L' ';
        AppendQuoted(line, Wide(arg));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer. The TRUE lets the
    // child inherit the stream handles.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                        folder().c_str(), &startup, &process)) {
        ADD_FAILURE() << "cannot start " << TRENVIK_CLI_PATH << ": error " << GetLastError();
        return started;
    }
    // Only the process handle is needed later, and it stays open for finish.
    CloseHandle(process.hThread);
    started.process = reinterpret_cast<std::intptr_t>(process.hProcess);
    return started;
}

// One that runs past the limit, hung on its input, is ended, never left behind; the test fails.
CliRun CliHarness::finish(const Started& started) const {
    CliRun result;
    if (started.process < 0) {
        return result;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Started keeps the handle as an integer
    const auto process = reinterpret_cast<HANDLE>(started.process);
    if (WaitForSingleObject(process, 60'000) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        // TerminateProcess only starts the ending; waiting until it is complete keeps the output
        // files from being read too early. The status is then normally the 1 given above.
        WaitForSingleObject(process, INFINITE);
        ADD_FAILURE() << "trenvik-cli did not finish within 60 s";
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    result.status = static_cast<int>(code);
    result.out = bytes(folder() / (started.name + ".stdout"));
    result.err = bytes(folder() / (started.name + ".stderr"));
    return result;
}

} // namespace trenvik::cli::test
