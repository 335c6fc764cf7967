#pragma once

#include <string>

namespace trenvik::Bzip2 {

// "BZ_DATA_ERROR" for BZ_DATA_ERROR, and so on.
std::string StatusName(int status);

// Throws the StoreError of a compression failure, naming libbz2's status.
[[noreturn]] void Fail(int status);

} // namespace trenvik::Bzip2
