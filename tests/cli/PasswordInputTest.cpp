#include "cli/PasswordInput.h"
#include "tests/cli/Refusal.h"

#include <gtest/gtest.h>

#include <string>

namespace trenvik::cli {
namespace {

using test::RefusalOf;

// Here times counts copies, not bytes, and zero gives an empty string.
std::string Repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(PasswordBytes, ConvertsUtf8ToCodePageBytes) {
    // The limit applies after conversion: 127 two-byte characters and one "a" make 255 bytes,
    // which is allowed, although the UTF-8 text has 382.
    const struct {
        const char* name;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"ascii", "secret", "secret"},
        {"japanese", "あ山", "\x82\xA0\x8E\x52"},
        {"best_fit", "〜−", "\x81\x60\x81\x7C"},
        {"spaces_kept", " a b ", " a b "},
        {"limit_counts_code_page_bytes", Repeated("あ", 127) + "a", Repeated("\x82\xA0", 127) + "a"},
        {"nul_still_opens_a_store_it_was_set_for", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordBytes(c.utf8), c.bytes) << c.name;
    }
}

TEST(PasswordBytes, RefusesWhatThePromptWouldNotTake) {
    // A byte order mark alone counts as no password. 128 two-byte characters make 256 bytes, one
    // over the limit. The bytes in the not_utf8 case would be valid in the code page, but the
    // input has to be UTF-8.
    const struct {
        const char* name;
        std::string utf8;
        QString message;
    } cases[] = {
        {"empty", "", "パスワードが入力されていません"},
        {"only_byte_order_mark", "\xEF\xBB\xBF", "パスワードが入力されていません"},
        {"over_255_bytes", Repeated("あ", 128), "パスワードが長すぎます（255バイトまで）"},
        {"not_utf8", "\x82\xA0", "パスワードが UTF-8 の文字列ではありません"},
        {"unmappable", "pass한", "パスワードに使用できない文字が含まれています"},
    };
    for (const auto& c : cases) {
        const CliError error = RefusalOf([&] { PasswordBytes(c.utf8); });
        EXPECT_EQ(error.status(), ExitStatus::WrongPassword) << c.name;
        EXPECT_EQ(QString::fromUtf8(error.what()), c.message) << c.name;
    }
}

// Line breaks at either end are refused, not trimmed. A lone NUL is a password of one byte, so it
// gets the message for unusable characters and not the one for empty input.
TEST(NewPasswordBytes, RefusesWhatNoPromptOfTheProgramCanType) {
    const struct {
        const char* name;
        std::string utf8;
    } cases[] = {
        {"nul_inside", std::string("a\0b", 3)},
        {"nul_alone", std::string("\0", 1)},
        {"cr_inside", "a\rb"},
        {"cr_at_the_end", "ab\r"},
        {"lf_at_the_start", "\nab"},
        {"japanese_then_lf", "ひみつ\n"},
    };
    for (const auto& c : cases) {
        const CliError error = RefusalOf([&] { NewPasswordBytes(c.utf8); });
        EXPECT_EQ(error.status(), ExitStatus::WrongPassword) << c.name;
        EXPECT_EQ(QString::fromUtf8(error.what()), "パスワードに使用できない文字が含まれています") << c.name;
    }
}

TEST(NewPasswordBytes, TakesWhatThePromptTakes) {
    // Half-width katakana take one code page byte each, so 255 of them just fit.
    for (const std::string& utf8 :
         {std::string("secret"), std::string("tab\tkept"), std::string(" ひみつ "), Repeated("ｱ", 255)}) {
        EXPECT_EQ(NewPasswordBytes(utf8), PasswordBytes(utf8)) << utf8;
    }
    EXPECT_EQ(RefusalOf([] { NewPasswordBytes(Repeated("a", 256)); }).status(), ExitStatus::WrongPassword);
}

} // namespace
} // namespace trenvik::cli
