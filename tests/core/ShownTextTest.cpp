/*
 * Pins how control characters are made visible: each becomes \x and two upper-case hex digits, and
 * other text, Japanese included, passes unchanged. A line feed is escaped or left alone according
 * to the LineBreaks argument.
 */
#include "core/ShownText.h"

#include <gtest/gtest.h>

namespace trenvik {
namespace {

TEST(ShownText, ControlCharactersAreShownEscapedTheRestAsItIs) {
    // A backslash already in the text is not doubled, so a typed \x1B comes out as it went in.
    // U+00A0 comes just after the control range 0x80 to 0x9F and so stays, while 0x85 and 0x9B
    // inside it are escaped.
    const struct {
        QString text;
        LineBreaks lineBreaks;
        QString shown;
    } cases[] = {
        {QStringLiteral("ID-1 データ"), LineBreaks::Escaped, QStringLiteral("ID-1 データ")},
        {QStringLiteral("\x1B[2J\x1B]0;title\x07"), LineBreaks::Escaped, QStringLiteral("\\x1B[2J\\x1B]0;title\\x07")},
        {QString(QChar(0)) + QStringLiteral("\t\r\x7F"), LineBreaks::Escaped, QStringLiteral("\\x00\\x09\\x0D\\x7F")},
        {QString(QChar(0x9B)) + QStringLiteral("31m") + QChar(0x85), LineBreaks::Escaped,
         QStringLiteral("\\x9B31m\\x85")},
        {QStringLiteral("a\nb"), LineBreaks::Escaped, QStringLiteral("a\\x0Ab")},
        {QStringLiteral("a\nb\x1B"), LineBreaks::Kept, QStringLiteral("a\nb\\x1B")},
        {QString(QChar(0xA0)) + QStringLiteral("\\x1B"), LineBreaks::Escaped,
         QString(QChar(0xA0)) + QStringLiteral("\\x1B")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText(c.text, c.lineBreaks), c.shown) << c.text.toStdString();
    }
}

} // namespace
} // namespace trenvik
