#include "CommandTable.h"

#include "Commands.h"

#include <algorithm>

namespace trenvik::cli {

namespace {

const CommandRow Commands[] = {
    {"check",
     Command::Check,
     "",
     0,
     0,
     {"--password-stdin"},
     "レコード数を表示し、すべての行を検査します",
     "レコード数を標準出力に表示します。フィールドが8個でない行と、\n"
     "コードページ932として正しくないフィールドを警告します。\n",
     runCheck},
    {"export",
     Command::Export,
     "",
     0,
     0,
     {"--format", "--fields", "--crlf", "--password-stdin"},
     "レコードを標準出力に書き出します",
     "レコードを標準出力に書き出します。既定ではバックアップとして8個のフィールドすべてを書き出します。\n"
     "  csv    UTF-8、すべてのフィールドを引用符で囲み、行末は CR LF\n"
     "  tsv    UTF-8、タブ区切り、行末は LF（タブを含むフィールドは書き出せません）\n"
     "  json   UTF-8、レコードごとにフィールドの文字列の配列、その配列、行末は LF\n"
     "  lines  保存されている行そのもの（コードページ932のまま）、行末は CR LF\n"
     "コードページ932として正しくないフィールドは、lines でしか書き出せません。\n",
     runExport},
    {"import",
     Command::Import,
     "",
     0,
     0,
     {"--format", "--from", "--password-stdin"},
     "レコードを読み込み、表をそれで置き換えます",
     "レコードを読み込み、データベースファイルの表をそれで置き換えます。\n"
     "ファイルがなければ作成し、そのパスワードを設定します。\n"
     "csv、tsv、json のレコードはフィールドがちょうど8個でなければなりません。\n"
     "何か一つでも受け付けられなければ、何も書き込みません。\n"
     "--password-stdin では1行目がパスワード、--from がなければ2行目からがレコードです。\n",
     runImport},
    {"passwd",
     Command::Passwd,
     "",
     0,
     0,
     {"--password-stdin"},
     "パスワードを変更します",
     "パスワードを変更します。表の行はそのまま書き直されます。\n"
     "--password-stdin では1行目が今のパスワード、2行目が新しいパスワードです。\n",
     runPasswd},
    {"expiring",
     Command::Expiring,
     "",
     0,
     0,
     {"--days", "--today", "--locale", "--format", "--fields", "--crlf", "--password-stdin"},
     "有効期限が切れた、またはもうすぐ切れるレコードを書き出します",
     "有効期限が今日から N 日後より前のレコードを、期限の古い順に標準出力に書き出します。\n"
     "パスワードのフィールドは --fields で名指ししない限り書き出しません。\n"
     "4桁の年で始まる日付（2027/01/01、2027/1/1、2027-01-01）はどのロケールでもその日です。\n"
     "ほかの形はデータ編集と同じく、ロケール（LC_ALL、LC_TIME、LANG の順に最初に設定されたもの、\n"
     "どれもなければ日本語）の短い日付の形で読みます。\n"
     "日付として読めないレコードは書き出さず、その件数と DBID を標準エラーに示し、終了状態は 5 です。\n",
     runExpiring},
};

} // namespace

std::span<const CommandRow> commandTable() {
    return Commands;
}

const CommandRow* commandNamed(std::string_view name) {
    const auto found =
        std::find_if(std::begin(Commands), std::end(Commands), [&](const CommandRow& c) { return c.name == name; });
    return found == std::end(Commands) ? nullptr : &*found;
}

const CommandRow& rowOf(Command command) {
    return *std::find_if(std::begin(Commands), std::end(Commands),
                         [&](const CommandRow& c) { return c.command == command; });
}

} // namespace trenvik::cli
