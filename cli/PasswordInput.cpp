/*
 * Fetches a password from the terminal, standard input or a file and turns it into the bytes a
 * store is keyed with. Typed gets one raw line, PasswordBytes converts it and checks its size, and
 * NewPasswordBytes adds the rules for a password being set. On standard input each call takes the
 * next line, so the current password must be asked for before the new one; a file is opened afresh
 * each time, and PasswordLine picks the line.
 */
#include "cli/PasswordInput.h"

#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/InputSource.h"
#include "cli/PasswordFile.h"
#include "cli/TerminalInput.h"
#include "cli/Utf8Text.h"
#include "core/CodePage.h"
#include "core/PasswordStrength.h"

#include <optional>
#include <utility>

namespace trenvik::cli {

namespace {

// No character takes more than four UTF-8 bytes; room too for a byte-order mark and a CR.
// A longer line cannot be a usable password, whatever it holds.
constexpr std::size_t MaxPasswordLineBytes = MaxPasswordBytes * 4 + 4;

[[noreturn]] void Refuse(const QString& message) {
    throw CliError(ExitStatus::WrongPassword, message);
}

[[noreturn]] void RefuseTooLong() {
    Refuse(QStringLiteral("パスワードが長すぎます（%1バイトまで）").arg(MaxPasswordBytes));
}

[[noreturn]] void RefuseCharacters() {
    Refuse(QStringLiteral("パスワードに使用できない文字が含まれています"));
}

// The line of the password file, which must be readable by its owner alone.
std::optional<std::string> LineOfFile(const std::filesystem::path& path, const std::filesystem::path& store,
                                      PasswordLine line) {
    const OpenFile file = OpenPasswordFile(path, store);
    std::optional<std::string> text = ReadLine(file.get(), MaxPasswordLineBytes);
    // A first line that is missing or too long is returned as it is, so that Typed refuses it
    // instead of a second read hiding the problem.
    if (line == PasswordLine::Second && text && text->size() <= MaxPasswordLineBytes) {
        text = ReadLine(file.get(), MaxPasswordLineBytes);
    }
    return text;
}

std::string Typed(const Invocation& invocation, PasswordLine line, const QString& prompt) {
    std::optional<std::string> text;
    switch (invocation.passwordSource) {
    case PasswordSource::Stdin:
        text = ReadLine(stdin, MaxPasswordLineBytes);
        break;
    case PasswordSource::File:
        text = LineOfFile(*invocation.passwordFile, invocation.store, line);
        break;
    case PasswordSource::Terminal:
        text = ReadHiddenLine((prompt + QStringLiteral(": ")).toStdString());
        break;
    }
    if (!text) {
        Refuse(QStringLiteral("パスワードが入力されていません"));
    }
    // The limit is 255 * 4 + 4 = 1024 bytes, checked before any conversion.
    if (text->size() > MaxPasswordLineBytes) {
        RefuseTooLong();
    }
    return *text;
}

} // namespace

std::string PasswordBytes(std::string_view utf8) {
    const std::optional<QString> text = DecodeUtf8(utf8);
    if (!text) {
        Refuse(QStringLiteral("パスワードが UTF-8 の文字列ではありません"));
    }
    std::optional<std::string> bytes = CodePage::ToBytes(*text);
    if (!bytes) {
        RefuseCharacters();
    }
    if (bytes->empty()) {
        Refuse(QStringLiteral("パスワードが入力されていません"));
    }
    // The limit counts converted bytes, not characters: 127 two-byte characters make 254 and pass,
    // 128 make 256 and are refused.
    if (bytes->size() > MaxPasswordBytes) {
        RefuseTooLong();
    }
    return std::move(*bytes);
}

std::string NewPasswordBytes(std::string_view utf8) {
    std::string bytes = PasswordBytes(utf8);
    // The length 3 is needed because the literal starts with a NUL, at which a view made without
    // it would end, empty.
    if (bytes.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
        RefuseCharacters();
    }
    return bytes;
}

std::string AskPassword(const Invocation& invocation) {
    return PasswordBytes(Typed(invocation, PasswordLine::First, QStringLiteral("パスワードを入力してください")));
}

std::string AskNewPassword(const Invocation& invocation, PasswordLine line) {
    std::string password =
        NewPasswordBytes(Typed(invocation, line, QStringLiteral("新しいパスワードを入力してください")));
    // Only the terminal asks twice; on standard input a second call would use up another line. The
    // entries are compared as converted bytes.
    if (invocation.passwordSource == PasswordSource::Terminal &&
        NewPasswordBytes(Typed(invocation, line, QStringLiteral("確認のため、もう一度入力してください"))) != password) {
        Refuse(QStringLiteral("パスワードが一致しません"));
    }
    if (!invocation.quiet) {
        PrintMessage(StrengthText(SecondsToFind(CodePage::ToUnicode(password))));
    }
    return password;
}

} // namespace trenvik::cli
