/*
 * Reads command input from a file or standard input, either one line at a time or whole. Whole
 * reads of both kinds share one chunked loop that enforces the ceilings, and failures leave as
 * CliError. The check for the store's own files reads nothing itself, so it has to come before
 * ReadInput to be of use.
 */
#include "cli/InputSource.h"

#include "cli/ExitStatus.h"
#include "cli/OpenFile.h"
#include "cli/PathText.h"
#include "cli/StoreFamily.h"
#include "store/StoreLimits.h"
#include "store/SystemReason.h"

#include <algorithm>
#include <cerrno>

namespace trenvik::cli {

namespace {

// problem says what could not be read; the system's reason for error follows it.
[[noreturn]] void RefuseInput(const QString& problem, int error) {
    throw CliError(ExitStatus::StoreFailure,
                   QStringLiteral("%1: %2").arg(problem, QString::fromStdString(SystemReason(error))));
}

static_assert(MaxTextBytes == std::size_t{512} << 20 && MaxLines == 4'000'000, "the message names the ceilings");

// Input past the store's ceilings could never be saved; reading stops there, so that input
// without end (a device, a pipe that never closes) is refused instead of filling the memory.
std::string ReadRest(std::FILE* input, const QString& problem) {
    std::string bytes;
    std::size_t lineBreaks = 0;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, input)) > 0) {
        lineBreaks += static_cast<std::size_t>(std::count(chunk, chunk + got, '\n'));
        // Tested before the append, so bytes never grows past MaxTextBytes; input exactly at
        // either ceiling still passes.
        if (bytes.size() + got > MaxTextBytes || lineBreaks > MaxLines) {
            throw CliError(ExitStatus::BadInput,
                           QStringLiteral("入力が大きすぎるため、読むのをやめました（上限は 512 MiB、4,000,000 行）"));
        }
        bytes.append(chunk, got);
    }
    // fread gives 0 both at the end of input and on an error, so without this check a read that
    // broke off would pass for complete input.
    if (std::ferror(input)) {
        RefuseInput(problem, errno);
    }
    return bytes;
}

QString UnreadableFile(const std::filesystem::path& path) {
    return QStringLiteral("入力ファイルを読み込めません: %1").arg(PathText(path));
}

} // namespace

std::optional<std::string> ReadLine(std::FILE* input, std::size_t maxBytes) {
    std::string line;
    int c = EOF;
    // The size test comes first, so no byte is taken from input once the line is too long: with
    // maxBytes 3, "abcdef" gives "abcd" and leaves "ef" unread.
    while (line.size() <= maxBytes && (c = std::getc(input)) != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
    }
    // An empty line ended by LF gives an empty string, not nullopt, and a last line without LF is
    // still returned.
    if (c == EOF && line.empty()) {
        return std::nullopt;
    }
    // An overlong line keeps its CR: with maxBytes 3, cutting "abc" and CR back to three bytes
    // would hide from the caller that the limit was passed.
    if (line.size() <= maxBytes && line.ends_with('\r')) {
        line.pop_back();
    }
    return line;
}

std::string ReadStdinRest() {
    return ReadRest(stdin, QStringLiteral("標準入力を読み込めません"));
}

std::string ReadInputFile(const std::filesystem::path& path) {
    const OpenFile file = OpenToRead(path);
    if (!file) {
        // Saved before the message is built, as building it may change errno.
        const int error = errno;
        RefuseInput(UnreadableFile(path), error);
    }
    return ReadRest(file.get(), UnreadableFile(path));
}

std::string ReadInput(const std::optional<std::filesystem::path>& from) {
    return from && *from != "-" ? ReadInputFile(*from) : ReadStdinRest();
}

void RefuseStoreAsInput(const std::optional<std::filesystem::path>& from, const std::filesystem::path& store) {
    if (!from || *from == "-") {
        return;
    }
    if (const std::optional<QString> role = StoreFileRole(*from, store)) {
        throw CliError(ExitStatus::StoreFailure, QStringLiteral("入力ファイル \"%1\" は%2のため、読み込みません。"
                                                                "レコードを書き出したファイルを指定してください")
                                                     .arg(PathText(*from), *role));
    }
}

} // namespace trenvik::cli
