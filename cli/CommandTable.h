#pragma once

#include "cli/Arguments.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace trenvik::cli {

// One command of the tool: what the parser, the help and main need to know of it.
struct CommandRow {
    std::string_view name;
    Command command;
    // What follows the store, as the usage line shows it; how many such words it takes.
    const char* operands;
    std::size_t minOperands;
    std::size_t maxOperands;
    // The options it takes, by name.
    std::vector<std::string_view> options;
    const char* summary;     // one line for the tool's help
    const char* description; // the command's help, above its options
    // Returns on success; throws CliError or StoreError otherwise.
    void (*run)(const Invocation&);
};

std::span<const CommandRow> CommandTable();
// Empty for a name no command has.
const CommandRow* CommandNamed(std::string_view name);
const CommandRow& RowOf(Command command);
// The commands that create the store when it is missing (import, add); the others only read one
// that exists.
bool MakesStore(Command command);

} // namespace trenvik::cli
