/*
 * Prepares the standard streams and the console, then returns the arguments as UTF-8.
 */
#include "cli/ProgramStart.h"

#include "store/WindowsText.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace trenvik::cli {

namespace {

// Global because an atexit handler takes no arguments.
UINT g_consoleOutput = 0;

void RestoreConsoleOutput() {
    SetConsoleOutputCP(g_consoleOutput);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If the command line cannot be split, main's own arguments serve instead.
    if (wide == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8(wide[i]));
    }
    // The list and its strings are one block, freed once, after the strings are copied.
    LocalFree(wide);
    return arguments;
}

} // namespace

std::vector<std::string> StartProgram(int argc, char** argv) {
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
    g_consoleOutput = GetConsoleOutputCP();
    // Zero means there is no console code page to restore. The handler is registered only once the
    // change has worked.
    if (g_consoleOutput != 0 && SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreConsoleOutput);
    }
    return Utf8Arguments(argc, argv);
}

} // namespace trenvik::cli
