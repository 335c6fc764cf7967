// What check and export show of a long store when something is wrong far into it: the same as of
// a short one, however much has been read and written by then.
#include "tests/cli/CliHarness.h"
#include "tests/support/Bzip2Whole.h"

#include <gtest/gtest.h>

#include <string>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";

// count records, each its own, enough for several writes to standard output and several bzip2 blocks
// when count is large; every line ends in CR LF.
std::string GoodLines(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        text.append("\"").append(n).append("\",\"name ").append(n).append("\",\"soft\",\"user").append(n);
        text.append("\",\"pass\",\"2025/01/02\",\"").append(n).append("\",\"host-").append(n).append("\"\r\n");
    }
    return text;
}

TEST(CliLongStore, ExportRefusesABadFieldFarInAndWritesNothing) {
    const CliHarness h;
    // A tab in the first record, which tsv cannot hold: the code page's refusal still comes first.
    h.writeStoreText("\"0\",\"a\tb\"\r\n" + GoodLines(1, 3000) + "\"x\",\"\x81\"\r\n" + GoodLines(3002, 10), Password);
    for (const char* format : {"csv", "tsv", "json"}) {
        const CliRun run = h.run({"export", h.storeArg(), "--format", format, "--password-stdin"}, Password + "\n");
        EXPECT_EQ(run.status, 4) << format;
        EXPECT_EQ(run.out, "") << format;
        EXPECT_NE(run.err.find("レコード3002のフィールド2はコードページ932として正しくない"), std::string::npos)
            << format << run.err;
    }
}

TEST(CliLongStore, ADamagedStoreFarInShowsOnlyTheDamage) {
    const CliHarness h;
    // Odd records first, which check warns of and a text export refuses, had the store been whole.
    const std::string text = "\"1\",\"short\"\r\n\"2\",\"\x81\"\r\n" + GoodLines(3, 60000);
    const std::string compressed = trenvik::test::CompressWhole(text);
    h.writeStoreWithPayload(compressed.substr(0, compressed.size() * 3 / 4), Password);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, {"export", "--format", "csv"}, {"export", "--format", "lines"}}) {
        std::vector<std::string> withStore = args;
        withStore.insert(withStore.begin() + 1, h.storeArg());
        withStore.emplace_back("--password-stdin");
        const CliRun run = h.run(withStore, Password + "\n");
        EXPECT_EQ(run.status, 3) << args.back();
        EXPECT_EQ(run.out, "") << args.back();
        EXPECT_NE(run.err.find("データベースファイルが壊れています"), std::string::npos) << args.back() << run.err;
        EXPECT_EQ(run.err.find("警告"), std::string::npos) << args.back() << run.err;
    }
}

} // namespace
} // namespace trenvik::cli::test
