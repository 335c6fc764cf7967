#include "cli/InputSource.h"
#include "tests/cli/Refusal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stdio.h>

namespace trenvik::cli {
namespace {

using test::RefusalOf;

// unique_ptr calls this for a non-null stream only, so a failed fmemopen closes nothing.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The lines ReadLine gives for bytes, with a limit of four bytes, until end of input.
std::vector<std::optional<std::string>> LinesOf(std::string bytes) {
    // The stream reads from the buffer of bytes, a parameter that outlives it.
    const std::unique_ptr<std::FILE, FileCloser> input(fmemopen(bytes.data(), bytes.size(), "r"));
    std::vector<std::optional<std::string>> lines;
    if (!input) {
        ADD_FAILURE() << "cannot read bytes from memory";
        return lines;
    }
    // The result is stored before it is tested, so the closing nullopt is kept. The cap of ten
    // stops a reader that never reports the end.
    do {
        lines.push_back(ReadLine(input.get(), 4));
    } while (lines.back() && lines.size() < 10);
    return lines;
}

TEST(ReadLine, GivesLinesWithoutTheirEndsAndCutsALongOneOneByteOver) {
    using Lines = std::vector<std::optional<std::string>>;
    // A line over the limit gives one byte more than the limit, and the next call goes on from
    // there: "abcdefgh" comes as "abcde" and then "fgh". With "abcde" just the line end is left,
    // which reads as an empty line.
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"lf", "ab\ncd\n", {"ab", "cd", std::nullopt}},
        {"crlf", "ab\r\ncd\r\n", {"ab", "cd", std::nullopt}},
        {"last_line_without_end", "ab\ncd", {"ab", "cd", std::nullopt}},
        {"empty_lines", "\n\r\n", {"", "", std::nullopt}},
        {"cr_inside_kept", "a\rb\n", {"a\rb", std::nullopt}},
        {"nul_kept", std::string("a\0b\n", 4), {std::string("a\0b", 3), std::nullopt}},
        {"exactly_the_limit", "abcd\n", {"abcd", std::nullopt}},
        {"limit_and_cr", "abc\r\n", {"abc", std::nullopt}},
        {"one_over_the_limit", "abcde\n", {"abcde", "", std::nullopt}},
        {"far_over_the_limit_read_no_further", "abcdefgh\nx\n", {"abcde", "fgh", "x", std::nullopt}},
        {"no_input", "", {std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.name;
    }
}

TEST(ReadInputFile, RefusesAnUnreadablePathAsAFileThatCannotBeRead) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The second path is the folder itself, which exists but cannot be read as a file.
    for (const std::filesystem::path& path : {folder / "trenvik-no-such-file.csv", folder}) {
        const CliError error = RefusalOf([&] { ReadInputFile(path); });
        EXPECT_EQ(error.status(), ExitStatus::StoreFailure) << path;
        EXPECT_TRUE(
            QString::fromUtf8(error.what())
                .startsWith(
                    QStringLiteral("入力ファイルを読み込めません: %1: ").arg(QString::fromStdString(path.string()))))
            << error.what();
    }
}

} // namespace
} // namespace trenvik::cli
