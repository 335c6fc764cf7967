/*
 * Lays out the input files and store images that a run of trenvik-cli needs, and reads stores back
 * afterwards. run and runOnStore put their input into a file in the temporary folder;
 * startReading, written per platform, makes that file the child's standard input, and finish waits
 * and collects the output. Passwords arrive as UTF-8 and pass through Cp932 before they reach the
 * store code.
 */
#include "tests/cli/CliHarness.h"

#include "core/CodePage.h"
#include "store/SimpleXOR.h"
#include "store/StoreFile.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace trenvik::cli::test {

std::string Cp932(std::string_view utf8) {
    const std::optional<std::string> bytes =
        CodePage::ToBytes(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    // A failed expectation does not stop the test: it is recorded, and an empty string goes on to
    // the caller.
    EXPECT_TRUE(bytes.has_value()) << utf8;
    return bytes.value_or(std::string());
}

CliRun CliHarness::run(const std::vector<std::string>& args, std::string_view input) const {
    return finish(start(args, input));
}

CliRun CliHarness::runOnStore(std::vector<std::string> args, std::string_view password, std::string_view input) const {
    // args must hold at least the command. {"show", "1"} becomes show, store path, 1,
    // --password-stdin.
    args.insert(args.begin() + 1, storeArg());
    args.emplace_back("--password-stdin");
    return run(args, std::string(password) + "\n" + std::string(input));
}

CliRun CliHarness::runReading(const std::vector<std::string>& args, const std::filesystem::path& input) const {
    return finish(startReading(args, input, "run"));
}

CliHarness::Started CliHarness::start(const std::vector<std::string>& args, std::string_view input,
                                      const std::string& name) const {
    // Runs that overlap need different names, or one would overwrite the other's input.
    const std::filesystem::path in = folder() / (name + ".stdin");
    writeFile(in, input);
    return startReading(args, in, name);
}

void CliHarness::writeStore(const StringList& lines, std::string_view password) const {
    // ASSERT leaves only this function; the calling test goes on after a failed save.
    ASSERT_EQ(trenvik::test::SaveStore(store(), lines, Cp932(password)).result, SaveResult::Saved);
}

void CliHarness::writeStoreText(std::string_view text, std::string_view password) const {
    std::string image(text);
    trenvik::test::SealStore(image, Cp932(password));
    writeFile(store(), image);
}

void CliHarness::writeStoreWithPayload(std::string_view payload, std::string_view password) const {
    std::string image = std::string(payload) + DigestHex(Cp932(password));
    // The digest is appended first, so the keystream covers payload and trailer alike.
    XorKeystream(image, Cp932(password));
    writeFile(store(), image);
}

StringList CliHarness::storeLines(std::string_view password) const {
    trenvik::test::LoadedTable loaded = trenvik::test::LoadStore(store(), Cp932(password));
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    return std::move(loaded.lines);
}

bool CliHarness::opensWith(std::string_view password) const {
    return trenvik::test::LoadStore(store(), Cp932(password)).result == LoadResult::Loaded;
}

std::string CliHarness::bytes(const std::filesystem::path& path) const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void CliHarness::writeFile(const std::filesystem::path& path, std::string_view bytes) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check below also sees a write that fails only
    // then.
    file.close();
    if (!file) {
        ADD_FAILURE() << "could not write " << path;
    }
}

} // namespace trenvik::cli::test
