#include "UsageText.h"

namespace trenvik::cli {

namespace {

const char* const PasswordOption = "  --password-stdin  パスワードを端末からではなく標準入力の行から読みます\n";
const char* const FormatOption = "  --format 形式     csv（既定）、tsv、json、lines のいずれか\n";
const char* const HelpOption = "  -h, --help        この説明を表示します\n";

} // namespace

QString toolUsage() {
    return QStringLiteral("使い方: trenvik-cli コマンド データベースファイル [オプション]\n"
                          "\n"
                          "Trenvik のデータベースファイル（Activation.db）を端末やスクリプトから扱います。\n"
                          "\n"
                          "コマンド:\n"
                          "  check     レコード数を表示し、すべての行を検査します\n"
                          "  export    レコードを標準出力に書き出します\n"
                          "  import    レコードを読み込み、表をそれで置き換えます\n"
                          "  passwd    パスワードを変更します\n"
                          "  expiring  有効期限が切れた、またはもうすぐ切れるレコードを書き出します\n"
                          "  restore   直前の保存の前の状態（.bak）に戻します\n"
                          "\n"
                          "オプション:\n") +
           QString::fromUtf8(PasswordOption) + QString::fromUtf8(HelpOption) +
           QStringLiteral("  --version         版を表示します\n"
                          "  --                これより後はオプションではなく、ファイル名として扱います\n"
                          "\n"
                          "各コマンドの説明: trenvik-cli コマンド --help\n"
                          "\n"
                          "終了状態:\n"
                          "  0   成功\n"
                          "  1   パスワードが違う、または受け付けられない\n"
                          "  2   データベースファイルがない\n"
                          "  3   データベースファイルが壊れている、またはファイルを読み書きできない\n"
                          "  4   入力が不正、保存するレコードがない、または形式が保てない値がある\n"
                          "  64  使い方の誤り\n");
}

QString commandUsage(Command command) {
    switch (command) {
    case Command::Check:
        return QStringLiteral("使い方: trenvik-cli check データベースファイル [--password-stdin]\n"
                              "\n"
                              "レコード数を標準出力に表示します。フィールドが8個でない行と、\n"
                              "コードページ932として正しくないフィールドを警告します。\n"
                              "\n") +
               QString::fromUtf8(PasswordOption) + QString::fromUtf8(HelpOption);
    case Command::Export:
        return QStringLiteral("使い方: trenvik-cli export データベースファイル [--format 形式] [--password-stdin]\n"
                              "\n"
                              "レコードを標準出力に書き出します。\n"
                              "  csv    UTF-8、すべてのフィールドを引用符で囲み、行末は CR LF\n"
                              "  tsv    UTF-8、タブ区切り、行末は CR LF（タブを含むフィールドは書き出せません）\n"
                              "  json   UTF-8、レコードごとにフィールドの文字列の配列、その配列\n"
                              "  lines  保存されている行そのもの（コードページ932のまま）、行末は CR LF\n"
                              "コードページ932として正しくないフィールドは、lines でしか書き出せません。\n"
                              "\n") +
               QString::fromUtf8(FormatOption) + QString::fromUtf8(PasswordOption) + QString::fromUtf8(HelpOption);
    case Command::Import:
        return QStringLiteral("使い方: trenvik-cli import データベースファイル [--format 形式] [--from ファイル] "
                              "[--password-stdin]\n"
                              "\n"
                              "レコードを読み込み、データベースファイルの表をそれで置き換えます。\n"
                              "ファイルがなければ作成し、そのパスワードを設定します。\n"
                              "csv、tsv、json のレコードはフィールドがちょうど8個でなければなりません。\n"
                              "何か一つでも受け付けられなければ、何も書き込みません。\n"
                              "\n") +
               QString::fromUtf8(FormatOption) +
               QStringLiteral("  --from ファイル   標準入力ではなくこのファイルから読みます\n") +
               QString::fromUtf8(PasswordOption) +
               QStringLiteral("                    1行目がパスワード、--from がなければ2行目からがレコードです\n") +
               QString::fromUtf8(HelpOption);
    case Command::Passwd:
        return QStringLiteral("使い方: trenvik-cli passwd データベースファイル [--password-stdin]\n"
                              "\n"
                              "パスワードを変更します。表の行はそのまま書き直されます。\n"
                              "\n") +
               QString::fromUtf8(PasswordOption) +
               QStringLiteral("                    1行目が今のパスワード、2行目が新しいパスワードです\n") +
               QString::fromUtf8(HelpOption);
    case Command::Expiring:
        return QStringLiteral("使い方: trenvik-cli expiring データベースファイル [--days N] [--today YYYY-MM-DD] "
                              "[--format 形式] [--password-stdin]\n"
                              "\n"
                              "有効期限が今日から N 日後より前のレコードを、期限の古い順に標準出力に書き出します。\n"
                              "有効期限はデータ編集と同じく、この環境の短い日付の形で読みます。\n"
                              "日付として読めないレコードは書き出さず、その件数を標準エラーに警告します。\n"
                              "書き出すレコードがなくても、読めれば終了状態は 0 です。\n"
                              "\n"
                              "  --days N          既定は 30、0 なら期限切れのものだけ\n"
                              "  --today 日付      今日の代わりにこの日付（YYYY-MM-DD）から数えます\n") +
               QString::fromUtf8(FormatOption) + QString::fromUtf8(PasswordOption) + QString::fromUtf8(HelpOption);
    case Command::Restore:
        return QStringLiteral(
                   "使い方: trenvik-cli restore データベースファイル [--yes] [--password-stdin]\n"
                   "\n"
                   "保存のたびに残る直前の状態（データベースファイル名に .bak を付けたファイル）に戻します。\n"
                   "パスワードがそのファイルを開けることを確かめ、端末で確認してから置き換えます。\n"
                   "置き換えられた今の内容が新しい .bak になるので、戻したことも元に戻せます。\n"
                   "端末がなければ、--yes がない限り何もしません。\n"
                   "\n"
                   "  --yes             確認せずに戻します\n") +
               QString::fromUtf8(PasswordOption) + QString::fromUtf8(HelpOption);
    }
    return {};
}

QString versionText() {
    return QStringLiteral("trenvik-cli " TRENVIK_VERSION "\n");
}

} // namespace trenvik::cli
