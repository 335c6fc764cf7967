// What trenvik-cli's messages name (DBIDs, paths, fields) is shown with its control characters
// escaped, so that a hostile DBID cannot clear or retitle the terminal; the data itself is
// written byte for byte.

#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/resource.h>

namespace trenvik::cli::test {
namespace {

const std::string Password = "pw";

TEST(CliShownText, AMessageNamingADbidShowsItsControlCharactersEscaped) {
    const CliHarness h;
    h.writeStore({"\"1\",\"a\",\"b\",\"c\",\"d\",\"2025/1/1\",\"1\",\"h\""}, Password);
    // The C1 character as UTF-8, as a terminal would pass it.
    const std::string dbid = "\x1B[2J\x1B]0;owned\x07\xC2\x9B";
    const CliRun run = h.runOnStore({"show", dbid}, Password);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("\\x1B[2J\\x1B]0;owned\\x07\\x9B"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
}

TEST(CliShownText, ThePathOfAMessageShowsItsLineBreaksEscaped) {
    const CliHarness h;
    h.writeStore({"\"1\""}, Password);
    const std::filesystem::path folder = h.folder() / "a\nb\x1B";
    std::filesystem::create_directory(folder);
    const CliRun run = h.runOnStore({"export", "--output", folder.string()}, Password);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("a\\x0Ab\\x1B\" はフォルダーのため"), std::string::npos) << run.err;
}

TEST(CliShownText, ExportedDataKeepsItsBytes) {
    const CliHarness h;
    h.writeStore({"\"\x1B[2J\",\"a\""}, Password);
    const CliRun run = h.runOnStore({"export", "--format", "lines"}, Password);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\"\x1B[2J\",\"a\"\r\n");
}

// The system's reason inside a message is in the program's own Japanese words.
TEST(CliShownText, StandardOutputPastTheFileSizeLimitSaysSoInJapanese) {
    const CliHarness h;
    StringList lines;
    for (int r = 0; r < 3000; ++r) {
        lines.push_back("\"" + std::to_string(r) + "\",\"" + std::string(60, 'x') + "\"");
    }
    h.writeStore(lines, Password);
    // Set here and inherited by the tool, whose standard output is a file; this process writes no
    // file meanwhile.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const rlimit limit{64 << 10, saved.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const CliRun run = h.runOnStore({"export", "--format", "lines"}, Password);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("標準出力に書き込めません: ファイルが大きすぎます"), std::string::npos) << run.err;
}

} // namespace
} // namespace trenvik::cli::test
