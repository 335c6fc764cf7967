#pragma once

#include <QDate>

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace trenvik::cli {

enum class Command { Check, Export, Import, Passwd, Expiring, Restore };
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
    // restore: no question asked.
    bool yes = false;
};

// args without the program name. Throws CliError (Usage) for what the tool does not take.
Invocation parseArguments(std::span<const std::string_view> args);

} // namespace trenvik::cli
