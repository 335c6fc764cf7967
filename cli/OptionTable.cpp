/*
 * Keeps the command line's options in one table, where each row joins a name and its help to the
 * function that writes its value into the Invocation. A caller finds a row with OptionNamed and
 * runs its apply; OptionTable hands out the rows in table order. Values are parsed in the setters,
 * which end in RefuseUsage, and so in a CliError, for a value they do not take. Flags are given a
 * value too and ignore it.
 */
#include "cli/OptionTable.h"

#include "cli/ExitStatus.h"
#include "cli/FieldNames.h"
#include "cli/PathText.h"
#include "core/DateLocale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace trenvik::cli {

namespace {

// Names match exactly, so CSV in capitals is refused. The array size must equal the number of
// rows: a larger one would add a row with an empty name, which an empty value would match.
constexpr std::array<std::pair<std::string_view, Format>, 4> Formats{{
    {"csv", Format::Csv},
    {"tsv", Format::Tsv},
    {"json", Format::Json},
    {"lines", Format::Lines},
}};

void SetFormat(Invocation& inv, std::string_view value) {
    for (const auto& [name, format] : Formats) {
        if (name == value) {
            inv.format = format;
            return;
        }
    }
    RefuseUsage(QStringLiteral("不明な形式です: %1（csv、tsv、json、lines のいずれか）").arg(ArgumentText(value)));
}

void SetDays(Invocation& inv, std::string_view value) {
    int days = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), days);
    // The empty test comes first because front() needs a character. from_chars would read -0 as 0,
    // hence the test for a minus; a number too large for int sets error, and 7d stops at the d,
    // short of the end.
    if (value.empty() || value.front() == '-' || error != std::errc() || end != value.data() + value.size()) {
        RefuseUsage(QStringLiteral("--days には0以上の整数を指定してください: %1").arg(ArgumentText(value)));
    }
    inv.days = days;
}

void SetToday(Invocation& inv, std::string_view value) {
    // The size is tested before the indexes, which need ten bytes. The shape alone is not enough:
    // 2024-02-30 has it, yet QDate finds no such day and the date stays invalid.
    const bool shaped =
        value.size() == 10 && value[4] == '-' && value[7] == '-' &&
        std::all_of(value.begin(), value.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    const QDate date = shaped ? QDate::fromString(ArgumentText(value), QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!date.isValid()) {
        RefuseUsage(
            QStringLiteral("--today には YYYY-MM-DD の形の日付を指定してください: %1").arg(ArgumentText(value)));
    }
    inv.today = date;
}

void SetLocale(Invocation& inv, std::string_view value) {
    // The result is stored before it is tested, as in SetFields and SetField, so after a refusal
    // the invocation holds an empty value here and should be dropped.
    inv.locale = DateLocaleNamed(ArgumentText(value));
    if (!inv.locale) {
        RefuseUsage(
            QStringLiteral("不明なロケールです: %1（ja_JP、en_US、de_DE などの名前）").arg(ArgumentText(value)));
    }
}

// A second way to the password would leave the first one's input unread, or read as records.
void SetPasswordSource(Invocation& inv, PasswordSource source) {
    // Terminal counts as no choice yet and gives way to either source. Naming the same source
    // twice passes, and of two password files the later path stays.
    if (inv.passwordSource != PasswordSource::Terminal && inv.passwordSource != source) {
        RefuseUsage(QStringLiteral("--password-stdin と --password-file は一緒に指定できません"));
    }
    inv.passwordSource = source;
}

void SetEncoding(Invocation& inv, std::string_view value) {
    if (value == "utf-8" || value == "utf8") {
        inv.encoding = Encoding::Utf8;
    } else if (value == "cp932") {
        inv.encoding = Encoding::Cp932;
    } else {
        RefuseUsage(QStringLiteral("不明な文字コードです: %1（utf-8 か cp932）").arg(ArgumentText(value)));
    }
}

void SetFields(Invocation& inv, std::string_view value) {
    inv.fields = FieldsNamed(value);
    if (!inv.fields) {
        RefuseUsage(QStringLiteral("--fields にはフィールドの名前か番号をコンマで区切って指定してください: %1（%2）")
                        .arg(ArgumentText(value), FieldNamesHelp()));
    }
}

void SetField(Invocation& inv, std::string_view value) {
    inv.field = FieldNamed(value);
    if (!inv.field) {
        RefuseUsage(QStringLiteral("--field にはフィールドの名前か番号を一つ指定してください: %1（%2）")
                        .arg(ArgumentText(value), FieldNamesHelp()));
    }
}

// The size must match the rows here as well: a spare row would have an empty name and a null
// apply.
const std::array<OptionRow, 17> Options{{
    {"--password-stdin", nullptr, "パスワードを端末からではなく標準入力の行から読みます",
     [](Invocation& inv, std::string_view) { SetPasswordSource(inv, PasswordSource::Stdin); }},
    {"--password-file", "ファイル", "パスワードをこのファイルの行から読みます（所有者だけが読めるファイル）",
     [](Invocation& inv, std::string_view value) {
         // A clash with --password-stdin throws here, before the path is stored. Source and path
         // are set together because the reader of the File source dereferences the path.
         SetPasswordSource(inv, PasswordSource::File);
         inv.passwordFile = PathOf(value);
     }},
    {"--quiet", nullptr, "成功したときの報告を標準エラーに出しません（-q も同じ）",
     [](Invocation& inv, std::string_view) { inv.quiet = true; }},
    {"--yes", nullptr, "確認せずに戻します", [](Invocation& inv, std::string_view) { inv.yes = true; }},
    {"--count", nullptr, "レコード数を数字だけで表示します",
     [](Invocation& inv, std::string_view) { inv.countOnly = true; }},
    {"--format", "形式", "csv（既定）、tsv、json、lines のいずれか", SetFormat},
    {"--fields", "一覧", "書き出すフィールドとその順（名前か番号 1〜8 をコンマ区切りで）", SetFields},
    {"--field", "名前", "このフィールドだけ（名前か番号 1〜8）", SetField},
    {"--crlf", nullptr, "tsv と json の行末も CR LF にします（csv と lines はいつも CR LF）",
     [](Invocation& inv, std::string_view) { inv.crlf = true; }},
    {"--header", nullptr, "csv と tsv の1行目に一覧の見出しを書きます",
     [](Invocation& inv, std::string_view) { inv.header = true; }},
    {"--encoding", "文字コード", "csv と tsv の文字コード: utf-8（既定）か cp932（Windows の Excel のもの）",
     SetEncoding},
    {"--bom", nullptr, "UTF-8 の初めにバイト順マークを書きます（Excel が UTF-8 と分かるように）",
     [](Invocation& inv, std::string_view) { inv.bom = true; }},
    {"--output", "ファイル", "標準出力ではなく、所有者だけが読めるこのファイルに書き出します",
     [](Invocation& inv, std::string_view value) { inv.output = PathOf(value); }},
    {"--from", "ファイル", "標準入力ではなくこのファイルから読みます（- は標準入力）",
     [](Invocation& inv, std::string_view value) { inv.from = PathOf(value); }},
    {"--days", "N", "既定は設定の ExpiryWarningDays (30)、0 なら期限切れのものだけ", SetDays},
    {"--today", "日付", "今日の代わりにこの日付（YYYY-MM-DD）から数えます", SetToday},
    {"--locale", "名前", "日付をこのロケール（ja_JP、en_US など）の短い日付の形で読みます", SetLocale},
}};

} // namespace

std::span<const OptionRow> OptionTable() {
    return Options;
}

const OptionRow* OptionNamed(std::string_view name) {
    const auto found = std::find_if(Options.begin(), Options.end(), [&](const OptionRow& o) { return o.name == name; });
    // The pointer leads into Options, which lasts as long as the program, so a caller may keep it.
    return found == Options.end() ? nullptr : &*found;
}

void RefuseUsage(const QString& message) {
    throw CliError(ExitStatus::Usage, message + QStringLiteral("（使い方: trenvik-cli --help）"));
}

QString ArgumentText(std::string_view s) {
    // The length is passed along because a string_view need not end in a NUL.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace trenvik::cli
