/*
 * Generates the stores a bench run works on, keeps them for the length of the run, and runs
 * trenvik-cli with their password. SessionStores::of makes the text, its plain bzip2 form and the
 * sealed store from one set of lines, so that measurements and baselines concern the same records.
 */
#include "bench/SessionStores.h"

#include "bench/PlainBzip2.h"
#include "store/Bzip2Bits.h"
#include "tests/support/WholeStore.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace trenvik::bench {

const QString SessionPassword = QStringLiteral("bench秘密");
// Must spell the same password as SessionPassword: stores are sealed with these bytes, while
// RunCli sends the other as UTF-8.
const std::string SessionPasswordBytes = "bench\x94\xe9\x96\xa7";

std::string SessionStorePath(const QString& folder) {
    return (folder + QStringLiteral("/Activation.db")).toStdString();
}

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check covers them as
    // well as the flush. Left to the destructor, a late write error would go unnoticed.
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Counts only the positions that hold a block's magic, since a bzip2 stream also closes with a
// marker of its own. Blocks may start at any bit, so a search by bytes would miss some.
std::size_t BlockCount(const std::string& compressed) {
    const std::vector<std::size_t> magics = Bzip2Bits::FindMagics(compressed);
    return static_cast<std::size_t>(std::count_if(magics.begin(), magics.end(), [&compressed](std::size_t at) {
        return Bzip2Bits::Read(compressed, at, Bzip2Bits::MagicBits) == Bzip2Bits::BlockMagic;
    }));
}

} // namespace

std::string SessionStore::textPath() const {
    return (folder.path() + QStringLiteral("/plain.txt")).toStdString();
}

std::string SessionStore::compressedPath() const {
    return (folder.path() + QStringLiteral("/plain.txt.bz2")).toStdString();
}

// The returned reference stays valid while further stores are added, because the map holds
// pointers; it ends with this SessionStores, as do the temporary folders.
const SessionStore& SessionStores::of(std::int64_t records, IdOrder order) {
    std::unique_ptr<SessionStore>& store = m_stores[{records, order}];
    if (!store) {
        store = std::make_unique<SessionStore>();
        const StringList lines = UsersLines(static_cast<std::size_t>(records), order);
        store->text = StoreText(lines);
        store->compressed = PlainCompress(store->text);
        store->blocks = BlockCount(store->compressed);
        test::SaveStore(store->path(), lines, SessionPasswordBytes);
        WriteFile(store->textPath(), store->text);
        WriteFile(store->compressedPath(), store->compressed);
    }
    return *store;
}

ChildUsage RunCli(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {TRENVIK_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildUsage usage = RunChild(argv, SessionPassword.toStdString() + "\n", false);
    // Throwing here keeps a failed run's usage out of the figures.
    if (usage.exitStatus != 0) {
        throw std::runtime_error("trenvik-cli " + arguments.front() + " ended with " +
                                 std::to_string(usage.exitStatus));
    }
    return usage;
}

// std::stoul throws when records does not start with a number.
int WriteStore(const char* records, const QString& folder) {
    test::SaveStore(SessionStorePath(folder), UsersLines(std::stoul(records), IdOrder::Numeric), SessionPasswordBytes);
    return 0;
}

} // namespace trenvik::bench
