#pragma once

#include <QDate>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace trenvik::cli {

enum class Command { Check, Export, Import, Passwd, Expiring };
enum class Format { Csv, Tsv, Json, Lines };
enum class PasswordSource { Terminal, Stdin };

struct Invocation {
    enum class Action { Run, Help, Version };

    Action action = Action::Run;
    std::optional<Command> command; // empty with Help: the tool's own help
    std::filesystem::path store;
    Format format = Format::Csv;
    std::optional<std::filesystem::path> from;
    PasswordSource passwordSource = PasswordSource::Terminal;
    // expiring: records dated before today + days; today is the system's unless given.
    int days = 30;
    std::optional<QDate> today;
};

// The store a command works on when none is named; asked only then.
using DefaultStore = std::function<std::filesystem::path()>;

// The store the windowed program beside this one uses for this user. Throws CliError
// (StoreFailure) when no place can hold one.
std::filesystem::path programStore();

// args without the program name. Throws CliError (Usage) for what the tool does not take.
Invocation parseArguments(std::span<const std::string_view> args, const DefaultStore& defaultStore = programStore);

} // namespace trenvik::cli
