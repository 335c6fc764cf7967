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
// throws StoreError for a short file, damaged bzip2 data, or (TooLarge) text that would
// grow past MaxTextBytes, where decompression stops.
bool UnsealStore(std::string& stream, std::string_view password);

enum class LoadResult { Loaded, NoFile, WrongPassword };

// Reads the store at path into lines. Throws StoreError for the unexpected, naming the file
// when it is not a regular file, is past the ceilings of StoreLimits.h, or memory runs out.
LoadResult LoadStore(const std::filesystem::path& path, StringList& lines, std::string_view password);

// As above; stamp describes the very bytes read when Loaded, and no file when NoFile.
// Otherwise, like lines, it is left as it was.
LoadResult LoadStore(const std::filesystem::path& path, StringList& lines, std::string_view password,
                     StoreStamp& stamp);

enum class SaveResult { Saved, EmptyTable, ChangedElsewhere };

// Seals lines in memory and replaces the store at path in one step, writing through any
// symbolic links to the file they lead to, provided the file there is still what stamp
// describes. Comparing and replacing happen under the store's SaveLock, so saves of other
// processes cannot come in between. Afterwards stamp describes what lies there: the bytes
// written (Saved), or the file found instead (ChangedElsewhere, nothing written); for an
// empty table it is left as it was and nothing is written. Throws StoreError with the old
// file intact, naming it.
SaveResult SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password,
                     StoreStamp& stamp);

// As above, replacing whatever lies at path. False, with the file untouched, when lines is empty.
bool SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password);

} // namespace trenvik
