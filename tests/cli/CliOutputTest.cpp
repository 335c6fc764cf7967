/*
 * Checks what --output does to the file it names: the content written, the permissions it ends up
 * with, and that an export that is refused changes nothing. Each test makes a store in a fresh
 * harness folder, runs the tool with the password on standard input, and ends by looking for files
 * the tool should not have left behind.
 */
#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";
const StringList Lines{"\"1\",\"a\",\"b\",\"c\",\"pw\",\"2025/1/1\",\"1\",\"h\""};
// The one record of Lines as a csv export writes it, ended by CR LF.
const std::string Csv = "\"1\",\"a\",\"b\",\"c\",\"pw\",\"2025/1/1\",\"1\",\"h\"\r\n";

using std::filesystem::perms;

perms ModeOf(const std::filesystem::path& path) {
    // The mask keeps the set-ID and sticky bits as well, so the comparisons below are exact.
    return std::filesystem::status(path).permissions() & perms::mask;
}

// The folder holds nothing but the store, what a run leaves in it, and the files named.
std::vector<std::string> StrayFiles(const CliHarness& h, const std::vector<std::string>& expected) {
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(h.folder())) {
        const std::string name = entry.path().filename().string();
        // The store and the lock its saves leave are no output's.
        const bool known = name == "Activation.db" || name == "Activation.db.lock" || name.starts_with("run.") ||
                           std::find(expected.begin(), expected.end(), name) != expected.end();
        if (!known) {
            stray.push_back(name);
        }
    }
    return stray;
}

TEST(CliOutput, WritesANewFileForItsOwnerAloneWhateverTheUmask) {
    const CliHarness h;
    h.writeStore(Lines, Password);
    // The child inherits the umask. With 0 nothing is taken away, so the mode found is the one the
    // tool asked for; under 077 even a file created with 0666 would look private.
    const mode_t before = umask(0);
    const std::string file = (h.folder() / "records.csv").string();
    const struct {
        std::vector<std::string> args;
        std::string content;
    } cases[] = {
        {{"export"}, Csv},
        {{"expiring", "--today", "2025-01-01", "--fields", "id"}, "\"1\"\r\n"},
        {{"show", "1", "--field", "password"}, "pw\n"},
        {{"find", "a", "--format", "tsv", "--fields", "1,2"}, "1\ta\n"},
    };
    for (const auto& c : cases) {
        // Each case has to create the file anew, or it would test the replacing of the previous
        // one.
        std::filesystem::remove(file);
        std::vector<std::string> args = c.args;
        // The store path goes right after the command: show, store path, 1, --field, password,
        // then the output options.
        args.insert(args.begin() + 1, h.storeArg());
        args.insert(args.end(), {"--output", file, "--password-stdin"});
        const CliRun run = h.run(args, Password + "\n");
        EXPECT_EQ(run.status, 0) << c.args[0] << run.err;
        EXPECT_EQ(run.out, "") << c.args[0];
        EXPECT_EQ(h.bytes(file), c.content) << c.args[0];
        EXPECT_EQ(ModeOf(file), perms::owner_read | perms::owner_write) << c.args[0];
    }
    // The umask belongs to the whole test process, so later tests would run with 0 too.
    umask(before);
    EXPECT_EQ(StrayFiles(h, {"records.csv"}), std::vector<std::string>{});
}

TEST(CliOutput, ReplacesAPrivateFileWholeAndKeepsItsModeRefusesOneOthersCanReach) {
    const CliHarness h;
    h.writeStore(Lines, Password);
    const std::filesystem::path file = h.folder() / "records.csv";
    const struct {
        perms mode;
        int status;
        // What the file holds afterwards: the new export where the run succeeds, the old text
        // where it is refused.
        std::string content;
    } cases[] = {
        {perms::owner_read | perms::owner_write, 0, Csv},
        {perms::owner_all, 0, Csv},
        {perms::owner_read | perms::owner_write | perms::group_read, 3, "old"},
        {perms::owner_read | perms::owner_write | perms::others_write, 3, "old"},
    };
    for (const auto& c : cases) {
        h.writeFile(file, "old");
        // Set after the writing, since writeFile keeps the mode of a file that is already there,
        // here that of the previous case.
        std::filesystem::permissions(file, c.mode);
        const CliRun run =
            h.run({"export", h.storeArg(), "--output", file.string(), "--password-stdin"}, Password + "\n");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(h.bytes(file), c.content);
        // Holds for both outcomes: a replaced file with mode 0700 stays 0700 and does not fall
        // back to 0600.
        EXPECT_EQ(ModeOf(file), c.mode);
    }
    EXPECT_EQ(StrayFiles(h, {"records.csv"}), std::vector<std::string>{});
}

TEST(CliOutput, ARefusedExportLeavesTheFileAsItWas) {
    const CliHarness h;
    // The tab inside the second field is what tsv cannot hold, so the export fails on the data.
    h.writeStore({"\"1\",\"a\tb\""}, Password);
    const std::filesystem::path file = h.folder() / "records.tsv";
    h.writeFile(file, "old");
    // A private mode, so that the run cannot be refused for its permissions, which would give
    // status 3 instead of 4.
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
    const CliRun run = h.run({"export", h.storeArg(), "--format", "tsv", "--output", file.string(), "--password-stdin"},
                             Password + "\n");
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_EQ(h.bytes(file), "old");
    EXPECT_EQ(StrayFiles(h, {"records.tsv"}), std::vector<std::string>{});
}

} // namespace
} // namespace trenvik::cli::test
