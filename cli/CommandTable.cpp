/*
 * Holds what distinguishes one command of the tool from another as data: a constant table with one
 * row per command, and lookups over it by typed name or by Command value. The words a user types
 * lead to a row through CommandNamed, and code that already has a Command gets back to the same
 * row through RowOf. The row then supplies the operand limits, the accepted options, the help
 * texts and the function that runs the command. Callers get views, pointers and references into
 * the table itself, so nothing has to be freed.
 */
#include "cli/CommandTable.h"

#include "cli/Commands.h"

#include <algorithm>
#include <cstdint>

namespace trenvik::cli {

namespace {

// Each row fills CommandRow by position, so a new member there shifts the values here unless every
// row is changed with it. The two numbers bound the words after the store: 0 and 0 allow none, 1
// and 1 exactly one as for show, and 1 with SIZE_MAX one or more as for remove. Adjacent string
// literals are joined without a break, so a description has line breaks only where it spells out
// \n. The option lists are vectors, so the table is built at program start, and initializers of
// statics in other source files must not count on it.
const CommandRow Commands[] = {
    {"check",
     Command::Check,
     "",
     0,
     0,
     {"--count", "--password-stdin", "--password-file", "--quiet"},
     "レコード数を表示し、すべての行を検査します",
     "レコード数を標準出力に表示します。フィールドが8個でない行と、\n"
     "コードページ932として正しくないフィールドを警告します。\n",
     RunCheck},
    {"export",
     Command::Export,
     "",
     0,
     0,
     {"--format", "--fields", "--crlf", "--header", "--encoding", "--bom", "--output", "--password-stdin",
      "--password-file", "--quiet"},
     "レコードを標準出力に書き出します",
     "レコードを標準出力に書き出します。既定ではバックアップとして8個のフィールドすべてを書き出します。\n"
     "  csv    UTF-8、すべてのフィールドを引用符で囲み、行末は CR LF\n"
     "  tsv    UTF-8、タブ区切り、行末は LF（タブを含むフィールドは書き出せません）\n"
     "  json   UTF-8、レコードごとにフィールドの英語の名前（id、expiry など）をキーとするオブジェクト、\n"
     "         その配列、行末は LF\n"
     "  lines  保存されている行そのもの（コードページ932のまま）、行末は CR LF\n"
     "コードページ932として正しくないフィールドは、lines でしか書き出せません。\n",
     RunExport},
    {"import",
     Command::Import,
     "",
     0,
     0,
     {"--format", "--encoding", "--from", "--password-stdin", "--password-file", "--quiet"},
     "レコードを読み込み、表をそれで置き換えます",
     "レコードを読み込み、データベースファイルの表をそれで置き換えます。\n"
     "ファイルがなければ作成し、そのパスワードを設定します。\n"
     "csv、tsv、json のレコードはフィールドがちょうど8個でなければなりません。\n"
     "json のレコードは8個のフィールドを名前で指定したオブジェクト（1.1.0 の書いた配列も可）です。\n"
     "何か一つでも受け付けられなければ、何も書き込みません。\n"
     "csv と tsv の1行目が一覧の見出し（export --header が書くもの）なら、読み飛ばします。\n"
     "--password-stdin では1行目がパスワード、--from がなければ2行目からがレコードです。\n"
     "--password-file ではファイルの1行目がパスワードです。\n",
     RunImport},
    {"passwd",
     Command::Passwd,
     "",
     0,
     0,
     {"--password-stdin", "--password-file", "--quiet"},
     "パスワードを変更します",
     "パスワードを変更します。表の行はそのまま書き直されます。\n"
     "--password-stdin と --password-file では1行目が今のパスワード、2行目が新しいパスワードです。\n",
     RunPasswd},
    {"expiring",
     Command::Expiring,
     "",
     0,
     0,
     {"--days", "--today", "--locale", "--format", "--fields", "--crlf", "--header", "--encoding", "--bom", "--output",
      "--password-stdin", "--password-file", "--quiet"},
     "有効期限が切れた、またはもうすぐ切れるレコードを書き出します",
     "有効期限が今日から N 日後より前のレコードを、期限の古い順に標準出力に書き出します。\n"
     "パスワードのフィールドは --fields で名指ししない限り書き出しません。\n"
     "4桁の年で始まる日付（2027/01/01、2027/1/1、2027-01-01）はどのロケールでもその日です。\n"
     "ほかの形はデータ編集と同じく、ロケール（LC_ALL、LC_TIME、LANG の順に最初に設定されたもの、\n"
     "どれもなければ日本語）の短い日付の形で読みます。\n"
     "日付として読めないレコードは書き出さず、その件数と DBID を標準エラーに示し、終了状態は 5 です。\n",
     RunExpiring},
    {"show",
     Command::Show,
     "DBID",
     1,
     1,
     {"--format", "--fields", "--field", "--crlf", "--header", "--encoding", "--bom", "--output", "--password-stdin",
      "--password-file", "--quiet"},
     "DBID を指定して一つのレコードを書き出します",
     "DBID のレコードを標準出力に書き出します（既定ではすべてのフィールド）。\n"
     "--field を指定すると、そのフィールドの文字列だけを1行に書き出します（$(…) で受け取るため）。\n"
     "そのレコードがなければ終了状態は 4 です。\n",
     RunShow},
    {"find",
     Command::Find,
     "文字列",
     1,
     1,
     {"--field", "--format", "--fields", "--crlf", "--header", "--encoding", "--bom", "--output", "--password-stdin",
      "--password-file", "--quiet"},
     "文字列を含むレコードを書き出します",
     "文字列を含むレコードを、一覧と同じ DBID の順に標準出力に書き出します。\n"
     "検索ウィンドウと同じく、大文字と小文字を区別し、コードページ932の文字の境目から一致を探します。\n"
     "空の文字列は空のフィールドに一致します。--field がなければ8個のフィールドのどれかに含むものです。\n",
     RunFind},
    {"add",
     Command::Add,
     "",
     0,
     0,
     {"--format", "--encoding", "--from", "--password-stdin", "--password-file", "--quiet"},
     "レコードを読み込み、表に追加します",
     "レコードを読み込み、一覧に追加したときと同じ位置に加えて保存します。\n"
     "データ編集と同じく、DBID が空のもの・すでにあるもの、日付として読めない有効期限、\n"
     "整数として読めない有効回数、コードページ932にない文字は受け付けません。\n"
     "一つでも受け付けられなければ、何も書き込みません（終了状態 4）。\n"
     "有効期限と有効回数のほかのフィールドからは、引用符とコンマを取り除きます。\n"
     "データベースファイルがなければ作成し、そのパスワードを設定します。\n"
     "--password-stdin では1行目がパスワード、--from がなければ2行目からがレコードです。\n"
     "--password-file ではファイルの1行目がパスワードです。\n",
     RunAdd},
    {"remove",
     Command::Remove,
     "DBID...",
     1,
     SIZE_MAX,
     {"--password-stdin", "--password-file", "--quiet"},
     "DBID を指定してレコードを削除します",
     "指定した DBID のレコードを削除して保存します。\n"
     "どれか一つでもなければ、何も書き込みません（終了状態 4）。\n",
     RunRemove},
    {"restore",
     Command::Restore,
     "",
     0,
     0,
     {"--yes", "--password-stdin", "--password-file", "--quiet"},
     "直前の保存の前の状態（.bak）に戻します",
     "保存のたびに残る直前の状態（データベースファイル名に .bak を付けたファイル）に戻します。\n"
     "パスワードがそのファイルを開けることを確かめ、端末で確認してから置き換えます。\n"
     "置き換えられた今の内容が新しい .bak になるので、戻したことも元に戻せます。\n"
     "端末がなければ、--yes がない限り何もしません。\n",
     RunRestore},
};

} // namespace

// The span covers the rows in the order they are written above and stays valid while the program
// runs.
std::span<const CommandRow> CommandTable() {
    return Commands;
}

// Compares the whole name with case respected: "export" finds its row, while "Export", "exp" and
// an empty name give null, which the caller has to check for.
const CommandRow* CommandNamed(std::string_view name) {
    const auto found =
        std::find_if(std::begin(Commands), std::end(Commands), [&](const CommandRow& c) { return c.name == name; });
    // Points into the static table, so the caller may keep the pointer.
    return found == std::end(Commands) ? nullptr : &*found;
}

// Relies on every Command having a row, which holds for the ten enumerators now. Add the row
// together with a new enumerator.
const CommandRow& RowOf(Command command) {
    // The result of the search is dereferenced without comparing it with the end, because a
    // Command, unlike a typed name, is expected to match.
    return *std::find_if(std::begin(Commands), std::end(Commands),
                         [&](const CommandRow& c) { return c.command == command; });
}

// A new command gets false here until it is named, so one that may create the store has to be
// added to this condition.
bool MakesStore(Command command) {
    return command == Command::Import || command == Command::Add;
}

} // namespace trenvik::cli
