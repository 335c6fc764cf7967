#include "PasswordInput.h"

#include "CodePage.h"
#include "ExitStatus.h"
#include "InputSource.h"
#include "TerminalInput.h"
#include "Utf8Text.h"

#include <optional>
#include <utility>

namespace trenvik::cli {

namespace {

// No character takes more than four UTF-8 bytes; room too for a byte-order mark and a CR.
// A longer line cannot be a usable password, whatever it holds.
constexpr std::size_t MaxPasswordLineBytes = MaxPasswordBytes * 4 + 4;

[[noreturn]] void refuse(const QString& message) {
    throw CliError(ExitStatus::WrongPassword, message);
}

[[noreturn]] void refuseTooLong() {
    refuse(QStringLiteral("パスワードが長すぎます（%1バイトまで）").arg(MaxPasswordBytes));
}

[[noreturn]] void refuseCharacters() {
    refuse(QStringLiteral("パスワードに使用できない文字が含まれています"));
}

std::string typed(PasswordSource source, const QString& prompt) {
    const std::optional<std::string> line = source == PasswordSource::Stdin
                                                ? readLine(stdin, MaxPasswordLineBytes)
                                                : readHiddenLine((prompt + QStringLiteral(": ")).toStdString());
    if (!line) {
        refuse(QStringLiteral("パスワードが入力されていません"));
    }
    if (line->size() > MaxPasswordLineBytes) {
        refuseTooLong();
    }
    return *line;
}

} // namespace

std::string passwordBytes(std::string_view utf8) {
    const std::optional<QString> text = decodeUtf8(utf8);
    if (!text) {
        refuse(QStringLiteral("パスワードが UTF-8 の文字列ではありません"));
    }
    std::optional<std::string> bytes = CodePage::toBytes(*text);
    if (!bytes) {
        refuseCharacters();
    }
    if (bytes->empty()) {
        refuse(QStringLiteral("パスワードが入力されていません"));
    }
    if (bytes->size() > MaxPasswordBytes) {
        refuseTooLong();
    }
    return std::move(*bytes);
}

std::string newPasswordBytes(std::string_view utf8) {
    std::string bytes = passwordBytes(utf8);
    if (bytes.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
        refuseCharacters();
    }
    return bytes;
}

std::string askPassword(PasswordSource source) {
    return passwordBytes(typed(source, QStringLiteral("パスワードを入力してください")));
}

std::string askNewPassword(PasswordSource source) {
    std::string password = newPasswordBytes(typed(source, QStringLiteral("新しいパスワードを入力してください")));
    if (source == PasswordSource::Terminal &&
        newPasswordBytes(typed(source, QStringLiteral("確認のため、もう一度入力してください"))) != password) {
        refuse(QStringLiteral("パスワードが一致しません"));
    }
    return password;
}

} // namespace trenvik::cli
