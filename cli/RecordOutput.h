#pragma once

#include "cli/Arguments.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace trenvik::cli {

// How a command writes records.
struct RecordOutput {
    Format format = Format::Csv;
    // The fields written, in this order; none: every field as stored (lines: each line itself).
    std::optional<std::vector<Field>> fields;
    bool crlf = false;   // tsv and json too end their lines in CR LF
    bool header = false; // csv and tsv start with the list's headings
    bool bom = false;    // UTF-8 text starts with a byte-order mark
    Encoding encoding = Encoding::Utf8;
    std::optional<std::filesystem::path> file; // none: standard output
    std::filesystem::path store;               // whose files file must not be
};

// The output an invocation asks for; fields the command's own choice when it names none.
RecordOutput OutputOf(const Invocation& invocation, std::optional<std::vector<Field>> usualFields = std::nullopt);

} // namespace trenvik::cli
