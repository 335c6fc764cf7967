#pragma once

#include "cli/StoreFamily.h"

#include <cstdio>
#include <string>

// What OpenPasswordFile asks of the system it runs on: PasswordFilePosix.cpp and
// PasswordFileWindows.cpp, of which the build takes one.
namespace trenvik::cli::PasswordFileSystem {

enum class Reach { OwnerAlone, OthersRead, OtherOwner };

struct Looked {
    std::string unreadable; // why nothing more could be told of the file; empty when all is known
    std::optional<FileIdentity> identity;
    Reach reach = Reach::OwnerAlone;
};

Looked LookAt(std::FILE* file);

// How a user makes the file theirs alone, said after "は…ため使いません。".
extern const char* const MakePrivate;

} // namespace trenvik::cli::PasswordFileSystem
