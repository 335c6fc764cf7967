#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace std::literals;

namespace trenvik::CodePage {
namespace {

QString Text16(std::u16string_view units) {
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

struct Mapping {
    char16_t unit;
    std::string_view bytes;
    bool decodesBack; // false for a best-fit form: the bytes decode to the code page's own character
};

// The mapping table of the refusal rule for unmappable text, both columns.
constexpr Mapping Mappings[] = {
    {u'\uFF5E', "\x81\x60", true},  {u'\u301C', "\x81\x60", false}, {u'\uFF0D', "\x81\x7C", true},
    {u'\u2212', "\x81\x7C", false}, {u'\u2225', "\x81\x61", true},  {u'\u2016', "\x81\x61", false},
    {u'\uFFE0', "\x81\x91", true},  {u'\u00A2', "\x81\x91", false}, {u'\uFFE1', "\x81\x92", true},
    {u'\u00A3', "\x81\x92", false}, {u'\uFFE2', "\x81\xCA", true},  {u'\u00AC', "\x81\xCA", false},
    {u'\u2015', "\x81\x5C", true},  {u'\u2014', "\x81\x5C", false}, {u'\u005C', "\x5C", true},
    {u'\u00A5', "\x5C", false},     {u'\u007E', "\x7E", true},      {u'\u203E', "\x7E", false},
    {u'\u2460', "\x87\x40", true},  {u'\uFF71', "\xB1", true},      {u'\u7E8A', "\xFA\x5C", true},
    {u'\u2170', "\xFA\x40", true},  {u'\u2252', "\x81\xE0", true},  {u'\u2160', "\x87\x54", true},
};

TEST(CodePageTest, EncodesEachCharacterOfTheMappingTable) {
    for (const Mapping& m : Mappings) {
        SCOPED_TRACE(static_cast<int>(m.unit));
        EXPECT_EQ(ToBytes(QString(QChar(m.unit))), std::string(m.bytes));
    }
}

TEST(CodePageTest, DecodesTheCodePagesOwnCharactersOfTheMappingTable) {
    for (const Mapping& m : Mappings) {
        if (!m.decodesBack) {
            continue;
        }
        SCOPED_TRACE(static_cast<int>(m.unit));
        EXPECT_EQ(ToUnicode(m.bytes), QString(QChar(m.unit)));
    }
}

TEST(CodePageTest, EncodesTheWholeTableAsOneText) {
    QString text = QStringLiteral("ID=");
    std::string bytes = "ID=";
    for (const Mapping& m : Mappings) {
        text += QChar(m.unit);
        bytes += m.bytes;
    }
    EXPECT_EQ(ToBytes(text), bytes);
}

TEST(CodePageTest, RefusesTextWithACharacterTheCodePageCannotHold) {
    const std::u16string_view refused[] = {
        u"\U0001F600",     // outside the BMP
        u"ok\U0001F600ok", // one bad character spoils the text
        u"\u00E9",         // Latin-1 letters have no form in glibc's converter
        u"caf\u00E9",      u"\u20AC", u"\uFFFD",
        u"a\xD800z", // lone surrogates
        u"\xDC00",
    };
    for (const std::u16string_view text : refused) {
        SCOPED_TRACE(Text16(text).toStdString());
        EXPECT_EQ(ToBytes(Text16(text)), std::nullopt);
    }
}

TEST(CodePageTest, EncodesTheEmptyText) {
    EXPECT_EQ(ToBytes(QString()), std::string());
}

struct Decoding {
    std::string_view bytes;
    std::u16string_view text;
    bool valid;
};

const Decoding Decodings[] = {
    {""sv, u"", true},
    {"plain ASCII 0-9 \\~"sv, u"plain ASCII 0-9 \\~", true},
    {"a\0b"sv, u"a\0b"sv, true},
    {"ID\x83\x41=5"sv, u"ID\u30A2=5", true},
    {"\xB1\xDF"sv, u"\uFF71\uFF9F", true},
    {"\x81\x40"sv, u"\u3000", true},
    {"\xF0\x40\xF9\xFC"sv, u"\uE000\uE757", true},                             // user-defined area
    {"\xED\x40"sv, u"\u7E8A", true},                                           // NEC-selected IBM extension
    {"\x88\x9F\x9F\xFC\xE0\x40\xFC\x4B"sv, u"\u4E9C\u6ECC\u6F3E\u9ED1", true}, // both lead ranges
    {"\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67"sv, u"\u65E5\u672C\u8A9E\u30C6\u30AD\u30B9\u30C8", true},
    {"\x80"sv, u"\uFFFD", false},
    {"A\xA0Z"sv, u"A\uFFFDZ", false},
    {"\xFD\xFE\xFF"sv, u"\uFFFD\uFFFD\uFFFD", false},
    {"A\x83"sv, u"A\uFFFD", false},      // lead byte at the end
    {"\x83\x20Z"sv, u"\uFFFD Z", false}, // a trail byte cannot be a blank
    {"\x81\x7F"sv, u"\uFFFD\u007F", false},
    {"\x83\x0Ax"sv, u"\uFFFD\nx", false},
    {"\x83\xFD"sv, u"\uFFFD\uFFFD", false},
    {"\x85\x40ok"sv, u"\uFFFDok", false}, // well-formed pair without a character
    {"\xEB\x40\x83\x41"sv, u"\uFFFD\u30A2", false},
    // ASCII is passed over eight bytes at a time: what follows a run of it, at or off a word's end
    {"ABCDEFGH\x83\x41"sv, u"ABCDEFGH\u30A2", true},
    {"ABCDEFG\x83\x41HIJKLMNOPQ\x83\x41"sv, u"ABCDEFG\u30A2HIJKLMNOPQ\u30A2", true},
    {"ABCDEFGHIJKLMNOP\x80"sv, u"ABCDEFGHIJKLMNOP\uFFFD", false},
    {"\x83\x41"
     "ABCDEFGHI\x83"sv,
     u"\u30A2ABCDEFGHI\uFFFD", false},
    {"ABCDEFGH\x83,IJKLMNOP"sv, u"ABCDEFGH\uFFFD,IJKLMNOP", false},
};

TEST(CodePageTest, DecodesCharacterByCharacterReplacingWhatIsNotCodePage932) {
    for (const Decoding& d : Decodings) {
        SCOPED_TRACE(Text16(d.text).toStdString());
        EXPECT_EQ(ToUnicode(d.bytes), Text16(d.text));
        EXPECT_EQ(IsValid(d.bytes), d.valid);
    }
}

// Every byte and byte pair that decodes must encode to bytes that decode to the same text;
// a best-fit duplicate (such as ED 40 and FA 5C) may encode to its other form.
TEST(CodePageTest, EncodingWhatWasDecodedGivesTheSameTextAcrossTheWholeCodePage) {
    std::vector<std::string> sequences;
    for (int first = 0; first < 256; ++first) {
        sequences.emplace_back(1, static_cast<char>(first));
        for (int second = 0; second < 256 && IsLeadByte(static_cast<unsigned char>(first)); ++second) {
            sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    for (const std::string& bytes : sequences) {
        if (!IsValid(bytes)) {
            continue;
        }
        const QString text = ToUnicode(bytes);
        ASSERT_EQ(text.size(), 1) << testing::PrintToString(bytes);
        const std::optional<std::string> encoded = ToBytes(text);
        ASSERT_TRUE(encoded.has_value()) << testing::PrintToString(bytes);
        EXPECT_EQ(ToUnicode(*encoded), text) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace trenvik::CodePage
