#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace trenvik::cli {

// The next line of input without its line end (LF or CR LF); empty at end of input. A line longer than
// maxBytes (a CR before its LF counted) comes back as its first maxBytes + 1 bytes with the rest unread,
// so the caller can refuse it without ever holding it whole.
std::optional<std::string> ReadLine(std::FILE* input, std::size_t maxBytes);

// Everything standard input still holds, byte for byte. Throws CliError (StoreFailure) when it cannot be read,
// and (BadInput) once it passes a store's ceilings (512 MiB, 4,000,000 line breaks), without reading on.
std::string ReadStdinRest();

// The whole file. Throws CliError (StoreFailure) naming the file and the system's reason, and as
// ReadStdinRest past the ceilings.
std::string ReadInputFile(const std::filesystem::path& path);

// The records' input: the file from names, standard input's rest without one or when it is "-".
std::string ReadInput(const std::optional<std::filesystem::path>& from);

// Throws CliError (StoreFailure) when from names one of the files the store implies, which are never
// records to read.
void RefuseStoreAsInput(const std::optional<std::filesystem::path>& from, const std::filesystem::path& store);

} // namespace trenvik::cli
