/*
 * Builds the help and version texts as strings and prints nothing itself. The general help lists
 * the command table and a few options; the help of one command is put together from its row, with
 * its options looked up by name in the option table. Both lay out their lists through HelpLine, so
 * the help starts in the same column in each.
 */
#include "cli/UsageText.h"

#include "cli/CommandTable.h"
#include "cli/FieldNames.h"
#include "cli/OptionTable.h"
#include "core/Copyright.h"

namespace trenvik::cli {

namespace {

// Counted from the start of the line, so it includes the two spaces of indent.
constexpr qsizetype HelpColumn = 30;

// Columns a terminal gives text: two for each character outside ASCII, near enough for the help.
qsizetype ColumnsOf(const QString& text) {
    qsizetype columns = 0;
    for (const QChar c : text) {
        columns += c.unicode() < 0x80 ? 1 : 2;
    }
    return columns;
}

// "  --name value   help", the help starting in one column for every line.
QString HelpLine(const QString& left, const QString& help) {
    const QString start = QStringLiteral("  ") + left;
    // "  --quiet" takes 9 columns and is padded with 21 spaces. A left part of 29 columns or more
    // still gets 2 spaces, so that it does not run into its help.
    return start + QString(std::max<qsizetype>(HelpColumn - ColumnsOf(start), 2), u' ') + help + u'\n';
}

QString OptionLine(const OptionRow& option) {
    QString left = ArgumentText(option.name);
    // A null value marks an option that takes none.
    if (option.value) {
        left += u' ' + QString::fromUtf8(option.value);
    }
    return HelpLine(left, QString::fromUtf8(option.help));
}

const char* const HelpHelp = "この説明を表示します";

} // namespace

QString ToolUsage() {
    QString text = QStringLiteral("使い方: trenvik-cli コマンド [データベースファイル] [オプション]\n"
                                  "        trenvik-cli help [コマンド]\n"
                                  "\n"
                                  "Trenvik のデータベースファイル（Activation.db）を端末やスクリプトから扱います。\n"
                                  "データベースファイルを省くと、同じフォルダーにあるプログラムと同じもの\n"
                                  "（インストールしたものならユーザーのデータフォルダーにあるもの）を使います。\n"
                                  "show、find、remove では省けません。\n"
                                  "\n"
                                  "コマンド:\n");
    for (const CommandRow& row : CommandTable()) {
        text += HelpLine(ArgumentText(row.name), QString::fromUtf8(row.summary));
    }
    text += QStringLiteral("\nオプション:\n");
    for (const std::string_view name : {"--password-stdin", "--password-file", "--quiet"}) {
        // The result is dereferenced without a test, so each name in this list must have a row in
        // the option table.
        text += OptionLine(*OptionNamed(name));
    }
    text += HelpLine(QStringLiteral("-h, --help"), QString::fromUtf8(HelpHelp));
    text += HelpLine(QStringLiteral("--version"), QStringLiteral("版を表示します"));
    text += HelpLine(QStringLiteral("--"), QStringLiteral("これより後はオプションではなく、ファイル名として扱います"));
    return text + QStringLiteral(
                      "\n"
                      "各コマンドの説明: trenvik-cli help コマンド、または trenvik-cli コマンド --help\n"
                      "\n"
                      "終了状態:\n"
                      "  0   成功\n"
                      "  1   パスワードが違う、または受け付けられない\n"
                      "  2   データベースファイルがない\n"
                      "  3   データベースファイルが壊れている、またはファイルを読み書きできない\n"
                      "  4   入力が不正、指定した DBID がない、保存するレコードがない、または形式が保てない値がある\n"
                      "  5   expiring: 日付として読めない有効期限があった（一覧は書き出し済み）\n"
                      "  64  使い方の誤り\n");
}

QString CommandUsage(Command command) {
    const CommandRow& row = RowOf(command);
    // Only a command without operands may leave the store out.
    const QString store =
        *row.operands ? QStringLiteral("データベースファイル") : QStringLiteral("[データベースファイル]");
    QString synopsis = QStringLiteral("使い方: trenvik-cli %1 %2").arg(ArgumentText(row.name), store);
    // No operands means an empty string here, not a null pointer, as the first character is read.
    if (*row.operands) {
        synopsis += u' ' + QString::fromUtf8(row.operands);
    }
    QString text = synopsis + QStringLiteral(" [オプション]\n\n") + QString::fromUtf8(row.description) + u'\n';
    bool namesFields = false;
    for (const std::string_view name : row.options) {
        text += OptionLine(*OptionNamed(name));
        // Remembered rather than written at once, so that the field list follows all the options
        // and appears once even if both names are in the row.
        namesFields = namesFields || name == "--fields" || name == "--field";
    }
    text += HelpLine(QStringLiteral("-h, --help"), QString::fromUtf8(HelpHelp));
    if (namesFields) {
        text += QStringLiteral("\nフィールドの番号と名前（一覧の見出しか英語の名前）:\n  %1\n").arg(FieldNamesHelp());
    }
    return text;
}

QString VersionText() {
    // TRENVIK_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    return QStringLiteral("trenvik-cli " TRENVIK_VERSION "\n") + QString::fromUtf8(CopyrightText);
}

} // namespace trenvik::cli
