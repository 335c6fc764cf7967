#pragma once

#include "StoreStamp.h"
#include "StoreText.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik {

// The 128 upper-case hexadecimal digits of SHA-512 over the bytes of text.
std::string DigestHex(std::string_view text);

// The keystream generator's key: the password's bytes laid four to a 32-bit word,
// little-endian, the last word filled up with zero bytes (ceil(L / 4) words).
std::vector<std::uint32_t> KeystreamKey(std::string_view password);

// XORs every byte with the low byte of the next MT19937 output keyed by the password.
void XorKeystream(std::string& stream, std::string_view password);

// StoreText in, file image out: bzip2, password trailer, keystream.
void SealStore(std::string& stream, std::string_view password);

// File image in, StoreText out. False (stream worthless) for a wrong password;
// throws StoreError for a short file or damaged bzip2 data.
bool UnsealStore(std::string& stream, std::string_view password);

enum class LoadResult { Loaded, NoFile, WrongPassword };

// Reads the store at path into lines. Throws StoreError for the unexpected.
LoadResult LoadStore(const std::filesystem::path& path, StringList& lines, std::string_view password);

// As above; stamp describes the very bytes read when Loaded, and no file when NoFile.
// Otherwise, like lines, it is left as it was.
LoadResult LoadStore(const std::filesystem::path& path, StringList& lines, std::string_view password,
                     StoreStamp& stamp);

// Seals lines in memory and replaces the file at path atomically. False, with the
// file untouched, when lines is empty. Throws StoreError with the old file intact.
bool SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password);

// As above; stamp describes the bytes written when the save returns true, and is left
// as it was otherwise.
bool SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password,
               StoreStamp& stamp);

} // namespace trenvik
