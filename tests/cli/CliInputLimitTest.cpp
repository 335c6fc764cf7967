#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";
const StringList Lines{"\"1\",\"a\",\"b\",\"c\",\"d\",\"2025/1/1\",\"1\",\"h\""};

// Input that never ends, or passes the ceilings of a store, is refused with status 4 once it has
// passed them, never read on until memory runs out; the store stays as it was.
TEST(CliInputLimit, InputPastTheStoresCeilingsIsRefusedWithoutReadingOn) {
    const CliHarness h;
    h.writeStore(Lines, Password);
    const std::filesystem::path passwordFile = h.folder() / "password";
    h.writeFile(passwordFile, Password + "\n");
    std::filesystem::permissions(passwordFile, std::filesystem::perms::owner_read);
    const std::string before = h.bytes(h.store());

    const CliRun zeros = h.run(
        {"import", h.storeArg(), "--format", "lines", "--password-file", passwordFile.string(), "--from", "/dev/zero"});
    EXPECT_EQ(zeros.status, 4) << zeros.err;
    EXPECT_NE(zeros.err.find("512 MiB"), std::string::npos) << zeros.err;

    const CliRun lines =
        h.run({"add", h.storeArg(), "--password-stdin"}, Password + "\n" + std::string(4'000'001, '\n'));
    EXPECT_EQ(lines.status, 4) << lines.err;
    EXPECT_NE(lines.err.find("4,000,000"), std::string::npos) << lines.err;

    EXPECT_EQ(h.bytes(h.store()), before);
}

} // namespace
} // namespace trenvik::cli::test
