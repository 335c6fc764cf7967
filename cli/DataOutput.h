#pragma once

#include "store/PieceList.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace trenvik::cli {

// Where a command's data goes: standard output as it is made, or with --output a file that only its
// owner may read, written whole through a temporary file beside it, as a store is saved, and put in
// its place only once everything is there, so that a failed or interrupted command leaves no half
// file. An existing file is replaced only when it is this user's alone (OutputFile.h), and keeps
// its permissions. A file named "-" is standard output.
class DataOutput {
public:
    // Throws CliError (StoreFailure) for a file that must not take the records, store's among them.
    DataOutput(const std::optional<std::filesystem::path>& file, const std::filesystem::path& store);

    // Where the next bytes go.
    std::string& text() { return m_text; }
    // Passes on what has gathered once it is worth a write; throws CliError when standard output
    // cannot take it.
    void writeWhenFull();
    // Passes on what is left, and puts the file in place. Throws CliError, or StoreError naming the
    // file.
    void finish();

private:
    void pass();

    std::optional<std::filesystem::path> m_file;
    std::filesystem::path m_store;
    std::string m_text;
    PieceList m_pieces; // for the file
};

// bytes to where file says, as DataOutput does.
void WriteOutput(const std::optional<std::filesystem::path>& file, const std::filesystem::path& store,
                 std::string_view bytes);

} // namespace trenvik::cli
