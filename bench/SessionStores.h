#pragma once

#include "bench/GeneratedStore.h"
#include "bench/ProcessMemory.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace trenvik::bench {

// The password of every generated store, as typed and as the store holds it in code page 932.
extern const QString SessionPassword;
extern const std::string SessionPasswordBytes;

// Where the store in folder lies.
std::string SessionStorePath(const QString& folder);

// One generated store on disk, as users have them, with its text and plain bzip2 of it for the
// baselines, both also in files beside it for other programs to read.
struct SessionStore {
    QTemporaryDir folder;
    std::string text;
    std::string compressed;
    std::size_t blocks = 0; // of compressed

    std::string path() const { return SessionStorePath(folder.path()); }
    std::string textPath() const;
    std::string compressedPath() const;
};

// The generated stores of one run, each made the first time its size and order are asked for.
class SessionStores final {
public:
    const SessionStore& of(std::int64_t records, IdOrder order = IdOrder::Numeric);

private:
    std::map<std::pair<std::int64_t, IdOrder>, std::unique_ptr<SessionStore>> m_stores;
};

// trenvik-cli as a user runs it, the password typed on its standard input; throws
// std::runtime_error when it fails.
ChildUsage RunCli(const std::vector<std::string>& arguments);

// What each trenvik-cli benchmark used at each size, for the memory figures.
using CliUsages = std::map<std::pair<std::string, std::int64_t>, ChildUsage>;

// The --write-store program: a generated store of records in folder, to profile by hand.
int WriteStore(const char* records, const QString& folder);

} // namespace trenvik::bench
