#include "InputSource.h"

#include "ExitStatus.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>

namespace trenvik::cli {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void refuseFile(const std::filesystem::path& path) {
    throw CliError(ExitStatus::BadInput,
                   QStringLiteral("入力ファイルを読み込めません: %1: %2")
                       .arg(QString::fromStdString(path.string()), QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

std::optional<std::string> readLine(std::FILE* input, std::size_t maxBytes) {
    std::string line;
    int c = EOF;
    while (line.size() <= maxBytes && (c = std::getc(input)) != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
    }
    if (c == EOF && line.empty()) {
        return std::nullopt;
    }
    if (line.size() <= maxBytes && line.ends_with('\r')) {
        line.pop_back();
    }
    return line;
}

std::string readStdinRest() {
    return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

std::string readInputFile(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        refuseFile(path);
    }
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.append(chunk, got);
    }
    if (std::ferror(file.get())) {
        refuseFile(path);
    }
    return bytes;
}

} // namespace trenvik::cli
