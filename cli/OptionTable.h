#pragma once

#include "cli/Arguments.h"

#include <span>
#include <string_view>

namespace trenvik::cli {

// One option: its name, what its value is called in help (none for a flag), its line of help,
// and what it does to the invocation. apply throws CliError (Usage) for a value it does not take.
struct OptionRow {
    std::string_view name;
    const char* value;
    const char* help;
    void (*apply)(Invocation& invocation, std::string_view value);
};

std::span<const OptionRow> OptionTable();
// Empty for a name no option has.
const OptionRow* OptionNamed(std::string_view name);

// A usage error with a pointer to the help.
[[noreturn]] void RefuseUsage(const QString& message);

// UTF-8 bytes as text, for messages.
QString ArgumentText(std::string_view s);

} // namespace trenvik::cli
