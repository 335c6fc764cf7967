#pragma once

#include "core/Settings.h"
#include "store/Field.h"

#include <QDate>
#include <QLocale>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik::cli {

enum class Command { Check, Export, Import, Passwd, Expiring, Show, Find, Add, Remove, Restore };
enum class Format { Csv, Tsv, Json, Lines };
enum class PasswordSource { Terminal, Stdin, File };
enum class Encoding { Utf8, Cp932 };

struct Invocation {
    enum class Action { Run, Help, Version };

    Action action = Action::Run;
    std::optional<Command> command; // empty with Help: the tool's own help
    std::filesystem::path store;
    std::vector<std::string> operands; // what follows the store: DBIDs, the text to find
    Format format = Format::Csv;
    std::optional<std::filesystem::path> from;
    PasswordSource passwordSource = PasswordSource::Terminal;
    std::optional<std::filesystem::path> passwordFile; // with PasswordSource::File
    // expiring: records dated before today + days; today is the system's unless given; dates read
    // under locale, or the environment's.
    int days = ProgramSettings().expiryWarningDays;
    std::optional<QDate> today;
    std::optional<QLocale> locale;
    // The fields written, in this order; none: the command's own choice.
    std::optional<std::vector<Field>> fields;
    // show: the one field printed alone; find: the one field searched.
    std::optional<Field> field;
    bool crlf = false;                           // tsv and json lines end in CR LF
    bool header = false;                         // csv and tsv start with the list's headings
    bool bom = false;                            // UTF-8 output starts with a byte-order mark
    Encoding encoding = Encoding::Utf8;          // of csv and tsv
    std::optional<std::filesystem::path> output; // where records go instead of standard output
    bool quiet = false;                          // no line on standard error for what succeeded
    bool countOnly = false;                      // check: the number of records alone
    bool yes = false;                            // restore: no question asked
};

// The store a command works on when none is named; asked only then. makesStore: the command
// creates the store when it is missing, and so the folder it lies in.
using DefaultStore = std::function<std::filesystem::path(bool makesStore)>;

// The store the windowed program beside this one uses for this user, its folder made (for the
// user alone) only when makesStore. Throws CliError (StoreFailure) when no place can hold one.
std::filesystem::path ProgramStore(bool makesStore);
// The folder of the running trenvik-cli.
QString ProgramFolder();

// args without the program name. Throws CliError (Usage) for what the tool does not take.
Invocation ParseArguments(std::span<const std::string_view> args, const DefaultStore& defaultStore = ProgramStore);

} // namespace trenvik::cli
