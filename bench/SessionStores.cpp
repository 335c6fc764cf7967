#include "bench/SessionStores.h"

#include "bench/GeneratedStore.h"
#include "bench/PlainBzip2.h"
#include "tests/support/WholeStore.h"

#include <stdexcept>

namespace trenvik::bench {

const QString SessionPassword = QStringLiteral("bench秘密");
const std::string SessionPasswordBytes = "bench\x94\xe9\x96\xa7";

std::string SessionStorePath(const QString& folder) {
    return (folder + QStringLiteral("/Activation.db")).toStdString();
}

const SessionStore& SessionStores::of(std::int64_t records) {
    std::unique_ptr<SessionStore>& store = m_stores[records];
    if (!store) {
        store = std::make_unique<SessionStore>();
        const StringList lines = GeneratedLines(static_cast<std::size_t>(records));
        store->text = StoreText(lines);
        store->compressed = PlainCompress(store->text);
        test::SaveStore(store->path(), lines, SessionPasswordBytes);
    }
    return *store;
}

ChildUsage RunCli(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {TRENVIK_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildUsage usage = RunChild(argv, SessionPassword.toStdString() + "\n", false);
    if (usage.exitStatus != 0) {
        throw std::runtime_error("trenvik-cli " + arguments.front() + " ended with " +
                                 std::to_string(usage.exitStatus));
    }
    return usage;
}

int WriteStore(const char* records, const QString& folder) {
    test::SaveStore(SessionStorePath(folder), GeneratedLines(std::stoul(records)), SessionPasswordBytes);
    return 0;
}

} // namespace trenvik::bench
