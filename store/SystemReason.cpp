#include "store/SystemReason.h"

#ifdef _WIN32
#include "store/WindowsReason.h"
#endif

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace trenvik {

namespace {

struct ReasonText {
    int error;
    const char* text;
};

// A table rather than a switch: some systems give two of these names one value.
constexpr ReasonText Reasons[] = {
    {ENOSPC, "ディスクの空き領域が不足しています"},
#ifdef EDQUOT // Windows has no disk quota error number
    {EDQUOT, "ディスクの使用量が上限に達しています"},
#endif
    {EFBIG, "ファイルが大きすぎます"},
    {EACCES, "アクセスが拒否されました"},
    {EPERM, "アクセスが拒否されました"},
    {EROFS, "読み取り専用のファイルシステムです"},
    {EISDIR, "フォルダーです"},
    {ENOTDIR, "パスの途中にフォルダーでないものがあります"},
    {ENOENT, "ファイルまたはフォルダーが見つかりません"},
    {EEXIST, "同じ名前のファイルが既にあります"},
    {EBUSY, "ファイルが使用中です"},
    {EIO, "入出力エラーが発生しました"},
    {ENAMETOOLONG, "ファイル名が長すぎます"},
    {ELOOP, "シンボリックリンクの階層が深すぎます"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {ENOMEM, "メモリが不足しています"},
};

} // namespace

std::string SystemReason(int error) {
    for (const ReasonText& reason : Reasons) {
        if (reason.error == error) {
            return reason.text;
        }
    }
    return std::generic_category().message(error);
}

std::string LastSystemReason() {
#ifdef _WIN32
    return WindowsReason(GetLastError());
#else
    return SystemReason(errno);
#endif
}

} // namespace trenvik
