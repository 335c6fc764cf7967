#include "store/WindowsReason.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace trenvik {
namespace {

struct ReasonCase {
    DWORD error;
    const char* reason;
};

const ReasonCase CommonReasons[] = {
    {ERROR_FILE_NOT_FOUND, "ファイルまたはフォルダーが見つかりません"},
    {ERROR_PATH_NOT_FOUND, "ファイルまたはフォルダーが見つかりません"},
    {ERROR_ACCESS_DENIED, "アクセスが拒否されました"},
    {ERROR_SHARING_VIOLATION, "ファイルが使用中です"},
    {ERROR_DISK_FULL, "ディスクの空き領域が不足しています"},
    {ERROR_WRITE_PROTECT, "読み取り専用のファイルシステムです"},
    {ERROR_FILE_EXISTS, "同じ名前のファイルが既にあります"},
};

TEST(WindowsReasonTest, CommonReasonsAreJapaneseWhateverTheLanguageOfWindows) {
    for (const ReasonCase& c : CommonReasons) {
        EXPECT_EQ(WindowsReason(c.error), c.reason) << c.error;
    }
}

TEST(WindowsReasonTest, RareReasonIsTheSystemsTextWithoutTheLineEnd) {
    const std::string reason = WindowsReason(ERROR_BAD_FORMAT);
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.back(), '\n');
    // Rules out the numbered fallback, which would pass the two checks above.
    EXPECT_NE(reason, "error " + std::to_string(ERROR_BAD_FORMAT));
}

// Bit 29 marks application-defined codes, so Windows has no text for this one; 0x20001234 is
// 536870912 + 4660 = 536875572, printed in decimal.
TEST(WindowsReasonTest, CodeWithoutTextIsNamedByNumber) {
    EXPECT_EQ(WindowsReason(0x2000'1234), "error 536875572");
}

} // namespace
} // namespace trenvik
