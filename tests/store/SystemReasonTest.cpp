#include "store/SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace trenvik {
namespace {

struct ReasonCase {
    int error;
    const char* reason;
};

// EACCES and EPERM share one text on purpose of the table: both tell the user that access was
// denied.
const ReasonCase CommonReasons[] = {
    {ENOSPC, "ディスクの空き領域が不足しています"},
    {EACCES, "アクセスが拒否されました"},
    {EPERM, "アクセスが拒否されました"},
    {EROFS, "読み取り専用のファイルシステムです"},
    {EISDIR, "フォルダーです"},
    {EFBIG, "ファイルが大きすぎます"},
#ifdef EDQUOT // Windows has no disk quota error number
    {EDQUOT, "ディスクの使用量が上限に達しています"},
#endif
    {EIO, "入出力エラーが発生しました"},
    {ENOENT, "ファイルまたはフォルダーが見つかりません"},
    {EEXIST, "同じ名前のファイルが既にあります"},
};

TEST(SystemReasonTest, CommonReasonsAreJapanese) {
    for (const ReasonCase& c : CommonReasons) {
        // The loop has no case names, so the library's text tells which row failed.
        EXPECT_EQ(SystemReason(c.error), c.reason) << std::strerror(c.error);
    }
}

TEST(SystemReasonTest, RareReasonIsTheLibraryText) {
    // EXDEV has no row above.
    EXPECT_EQ(SystemReason(EXDEV), std::strerror(EXDEV));
}

} // namespace
} // namespace trenvik
