/*
 * Holds ParseShortDate to tables of typed texts under chosen locales, to the short dates Qt itself
 * writes, and to year-first texts that must read alike under eight locales. The reference day is
 * an argument, since it supplies a missing year and the century of a short one, so no result
 * depends on the clock. The table of typed texts runs as one test per locale, which names the
 * failing locale in the report; the other tests loop and rely on traces to tell the failing text.
 */
#include "core/DateConversion.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace trenvik {
namespace {

// The year 2024 is what "1/5" takes when no year is typed, and it places two-digit years between
// 1974 and 2073. Changing it shifts the expected dates in the tables below and the days chosen for
// the round trip.
const QDate Today(2024, 6, 15);

struct DateCase {
    QString text;
    // Empty when the text must be refused. An invalid QDate would not do in its place, because an
    // optional holding one differs from an empty optional.
    std::optional<QDate> date;
};

struct LocaleCases {
    // Serves both as the name QLocale is built from and as the test's suffix, so it must be unique
    // among the parameters and hold just ASCII letters, digits and underscores, as googletest
    // requires.
    const char* locale;
    std::vector<DateCase> cases;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LocaleCases. Without it a failure would print the parameter as raw bytes.
void PrintTo(const LocaleCases& cases, std::ostream* out) {
    *out << cases.locale;
}

const std::optional<QDate> Refused;

class ParseShortDateTest : public testing::TestWithParam<LocaleCases> {};

TEST_P(ParseShortDateTest, FollowsTheLocalesOrderAndSeparatorWithClassicLeniency) {
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    for (const DateCase& c : GetParam().cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Compares presence as well as value: a date returned for a text marked Refused fails, and
        // so does a refusal where a date is expected.
        EXPECT_EQ(ParseShortDate(c.text, locale, Today), c.date);
    }
}

// The number of digits typed decides how a year is read, not its value: "00" goes through the
// two-digit window and gives 2000, "0001" is the year 1, "999" stays 999, and "0000" and "12024"
// are refused. With two numbers the locale's order without the year applies, so "1/5" is January 5
// under ja_JP and "5.1" is the same day under de_DE, while "2024/1" fails because 2024 would be
// the month. A number out of range is refused, not retried in another order: "31/12/2024" fails
// under en_US though en_GB reads it.
INSTANTIATE_TEST_SUITE_P(
    Locales, ParseShortDateTest,
    testing::Values(LocaleCases{"ja_JP",
                                {
                                    {"2024/01/05", QDate(2024, 1, 5)},
                                    {"2024/1/5", QDate(2024, 1, 5)},
                                    {"  2024/1/5  ", QDate(2024, 1, 5)},
                                    {"2024/2/29", QDate(2024, 2, 29)},
                                    {"2024/12/31", QDate(2024, 12, 31)},
                                    {"24/1/5", QDate(2024, 1, 5)},
                                    {"73/1/5", QDate(2073, 1, 5)},
                                    {"74/1/5", QDate(1974, 1, 5)},
                                    {"00/1/5", QDate(2000, 1, 5)},
                                    {"0/1/1", QDate(2000, 1, 1)}, // a one-digit year goes through the window too
                                    {"999/12/31", QDate(999, 12, 31)},
                                    {"0001/1/1", QDate(1, 1, 1)},
                                    {"1/5", QDate(2024, 1, 5)},
                                    {"12/31", QDate(2024, 12, 31)},
                                    {"", Refused},
                                    {"   ", Refused},
                                    {"2023/2/29", Refused},
                                    {"2024/13/1", Refused},
                                    {"2024/0/1", Refused},
                                    {"2024/1/0", Refused},
                                    {"2024/4/31", Refused},
                                    {"0000/1/1", Refused},
                                    {"12024/1/5", Refused},
                                    {"2024/001/5", Refused},
                                    {"2024/1/005", Refused},
                                    {"2024", Refused},
                                    {"2024/1", Refused},
                                    {"2024/1/5/", Refused},
                                    {"/1/5", Refused},
                                    {"2024//5", Refused},
                                    {"2024/1/5/6", Refused},
                                    {"2024-1-5", QDate(2024, 1, 5)},
                                    {"2024.1.5", Refused},
                                    {"2024 / 1 / 5", Refused},
                                    {"2024/1/5 x", Refused},
                                    {"+2024/1/5", Refused},
                                    {"\t2024/1/5", Refused},
                                    {QString::fromUtf8("2024/1/5\u3000"), Refused},
                                    {QString::fromUtf8("\uFF12\uFF10\uFF12\uFF14/1/5"), Refused},
                                    {QString::fromUtf8("2024\u5E741\u67085\u65E5"), Refused},
                                }},
                    LocaleCases{"en_US",
                                {
                                    {"1/5/24", QDate(2024, 1, 5)},
                                    {"01/05/2024", QDate(2024, 1, 5)},
                                    {"12/31/1999", QDate(1999, 12, 31)},
                                    {"2/29/2024", QDate(2024, 2, 29)},
                                    {"1/5/73", QDate(2073, 1, 5)},
                                    {"1/5/74", QDate(1974, 1, 5)},
                                    {"1/5", QDate(2024, 1, 5)},
                                    {" 1/5 ", QDate(2024, 1, 5)},
                                    {"0/1/1", Refused},
                                    {"13/1/2024", Refused},
                                    {"31/12/2024", Refused},
                                    {"2/30/2024", Refused},
                                    {"2024/1/5", QDate(2024, 1, 5)},
                                    {"1.5.2024", Refused},
                                    {"1-5-2024", Refused},
                                }},
                    LocaleCases{"de_DE",
                                {
                                    {"05.01.24", QDate(2024, 1, 5)},
                                    {"5.1.2024", QDate(2024, 1, 5)},
                                    {"31.12.99", QDate(1999, 12, 31)},
                                    {"29.02.2024", QDate(2024, 2, 29)},
                                    {"5.1", QDate(2024, 1, 5)},
                                    {"29.02.2023", Refused},
                                    {"1.13.2024", Refused},
                                    {"0.1.2024", Refused},
                                    {"5.1.", Refused},
                                    {"5/1/2024", Refused},
                                }},
                    LocaleCases{"en_GB",
                                {
                                    {"05/01/2024", QDate(2024, 1, 5)},
                                    {"5/1/24", QDate(2024, 1, 5)},
                                    {"31/12/2024", QDate(2024, 12, 31)},
                                    {"15/6", QDate(2024, 6, 15)},
                                    {"12/31/2024", Refused},
                                    {"2024/01/05", QDate(2024, 1, 5)},
                                    {"5.1.2024", Refused},
                                }},
                    // "yy. M. d.": blanks after the separators and a trailing one, each optional.
                    LocaleCases{"ko_KR",
                                {
                                    {"24. 3. 7.", QDate(2024, 3, 7)},
                                    {"2024. 03. 07.", QDate(2024, 3, 7)},
                                    {"24.3.7", QDate(2024, 3, 7)},
                                    {"24 . 3 .  7.", QDate(2024, 3, 7)},
                                    {"3. 7.", QDate(2024, 3, 7)},
                                    {"24. 3. 7..", Refused},
                                    {"24..3.7", Refused},
                                    {"24 3 7", Refused},
                                    {"24/3/7", Refused},
                                }},
                    LocaleCases{"hu_HU",
                                {
                                    {"2024. 03. 07.", QDate(2024, 3, 7)},
                                    {"2024.3.7", QDate(2024, 3, 7)},
                                    {"2024. 02. 30.", Refused},
                                }},
                    // "d.MM.yy 'г'.": the quoted word after the date is optional.
                    LocaleCases{"bg_BG",
                                {
                                    {"7.03.24 г.", QDate(2024, 3, 7)},
                                    {"7.03.24г.", QDate(2024, 3, 7)},
                                    {"7.03.2024", QDate(2024, 3, 7)},
                                    {"7.03.24 x.", Refused},
                                    {"7. 03. 24", Refused},
                                }},
                    // "dd/MM yyyy": a different separator before the year.
                    LocaleCases{"kkj_CM",
                                {
                                    {"07/03 2024", QDate(2024, 3, 7)},
                                    {"7/3", QDate(2024, 3, 7)},
                                    {"07/03/2024", Refused},
                                }},
                    // Native digits, and right-to-left marks around the separators, typed or not.
                    LocaleCases{"ar_EG",
                                {
                                    {"\u0667\u200F/\u0663\u200F/\u0662\u0660\u0662\u0664", QDate(2024, 3, 7)},
                                    {"\u0667/\u0663/\u0662\u0660\u0662\u0664", QDate(2024, 3, 7)},
                                    {"7/3/2024", QDate(2024, 3, 7)},
                                    {"\u06F7/\u06F3/\u06F2\u06F0\u06F2\u06F4", Refused}, // Persian digits
                                }},
                    LocaleCases{"fa_IR",
                                {
                                    {"\u06F2\u06F0\u06F2\u06F4/\u06F3/\u06F7", QDate(2024, 3, 7)},
                                    {"\u06F2\u06F4/\u06F3/\u06F7", QDate(2024, 3, 7)},
                                    {"\u06F2\u06F0\u06F2\u06F4\u06F0/\u06F3/\u06F7", Refused},
                                }},
                    // Adlam digits lie outside the Basic Multilingual Plane.
                    LocaleCases{
                        "ff_Adlm_BF",
                        {
                            {"\U0001E957-\U0001E953-\U0001E952\U0001E950\U0001E952\U0001E954", QDate(2024, 3, 7)},
                            {"7-3-2024", QDate(2024, 3, 7)},
                        }}),
    [](const testing::TestParamInfo<LocaleCases>& param) { return std::string(param.param.locale); });

// Every locale Qt knows writes a few days in its own short format; each is read back as
// the same day (two-digit years fall in the window around Today: 1974 to 2073).
TEST(ParseShortDateEveryLocaleTest, ReadsTheLocalesOwnShortDateBack) {
    // The locales whose own short date is not read, and why; each must still fail, so
    // that the list stays true.
    const std::map<QString, const char*> cannotRead = {
        {QStringLiteral("C"), "its short format names the month in words (d MMM yyyy); the program never "
                              "reads dates under C, where it takes Japanese conventions"},
    };
    // 1974 and 2073 are the two ends of the window, so a century chosen wrongly at either edge
    // shows. March 7 and November 2 are also valid with day and month swapped, so a wrong order
    // gives a different day instead of a refusal and is caught by the comparison. February 29
    // exists only if the year is read as a leap year.
    const QDate days[] = {QDate(2024, 3, 7), QDate(1999, 12, 31), QDate(2024, 2, 29), QDate(1974, 1, 28),
                          QDate(2073, 11, 2)};
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // The loop below would pass without checking anything if the list came back empty, so a
    // plausible minimum is demanded first. ASSERT ends the test here instead of going on with a
    // short list.
    ASSERT_GT(locales.size(), 500);
    for (const QLocale& locale : locales) {
        // QLocale::name gives language and territory but no script, so locales that differ only in
        // script share one entry in the exceptions. The trace uses bcp47Name, which can tell them
        // apart.
        const auto exception = cannotRead.find(locale.name());
        for (const QDate& day : days) {
            // The text comes from Qt's own locale data, so an update of Qt can change what is
            // parsed here without a change in this test.
            const QString text = locale.toString(day, QLocale::ShortFormat);
            SCOPED_TRACE(
                (locale.bcp47Name() + " " + locale.dateFormat(QLocale::ShortFormat) + " " + text).toStdString());
            // An empty optional compares unequal to a date, so a refusal and a wrong day both
            // count as not read back. For an exception either outcome will do, but it must occur
            // for each of the five days; one day read correctly fails the test.
            const bool readBack = ParseShortDate(text, locale, Today) == day;
            if (exception == cannotRead.end()) {
                EXPECT_TRUE(readBack);
            } else {
                EXPECT_FALSE(readBack) << "no longer an exception: " << exception->second;
            }
        }
    }
}

// A four-digit year first means one day under every locale; any other shape of it is left to the locale.
TEST(ParseShortDateYearFirstTest, IsTheSameDayUnderEveryLocale) {
    // The separator may be a slash or a hyphen but must be the same in both places, so "2027/1-1"
    // is refused. Month and day take one or two digits, which rules out "2027/001/1", and
    // "20270/1/1" has a digit too many in the year. The refused texts must find no other reading
    // under the locale's own order either.
    const DateCase cases[] = {
        {"2027/01/01", QDate(2027, 1, 1)},
        {"2027/1/1", QDate(2027, 1, 1)},
        {"2027-01-01", QDate(2027, 1, 1)},
        {"2027-1-31", QDate(2027, 1, 31)},
        {" 2027/12/31 ", QDate(2027, 12, 31)},
        {"2028/2/29", QDate(2028, 2, 29)},
        {"2027/1-1", Refused},
        {"2027/2/29", Refused},
        {"2027/13/1", Refused},
        {"2027/001/1", Refused},
        {"20270/1/1", Refused},
        {"2027 1 1", Refused},
    };
    // The names mix year-first, month-first and day-first orders with different separators. Under
    // de_DE, "5/1/2024" is refused for its slashes, yet "2027/1/1" must be read. C is included
    // although its own short dates are not readable: the year-first form does not depend on the
    // locale's format.
    for (const char* name : {"ja_JP", "en_US", "de_DE", "en_GB", "fr_FR", "ko_KR", "ar_EG", "C"}) {
        const QLocale locale(QString::fromLatin1(name));
        for (const DateCase& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.text.toStdString());
            EXPECT_EQ(ParseShortDate(c.text, locale, Today), c.date);
        }
    }
}

// The window runs from 50 years before the current year to 49 years after it. For 2080 that is
// 2030 to 2129, so "29" becomes 2129 and "30" becomes 2030; for 1999 it is 1949 to 2048, so "48"
// becomes 2048 and "49" becomes 1949. The two 2024 cases use the first and last day of the year
// and still fit one window, as the year alone sets it.
TEST(ParseShortDateCenturyTest, TheTwoDigitYearWindowMovesWithToday) {
    struct WindowCase {
        // Given per case and passed in place of the shared Today. It also fills in a missing year,
        // which is why "1/5" becomes January 5, 2080.
        QDate today;
        QString text;
        QDate date;
    };
    const WindowCase cases[] = {
        {QDate(2024, 1, 1), "73/1/1", QDate(2073, 1, 1)}, {QDate(2024, 12, 31), "74/1/1", QDate(1974, 1, 1)},
        {QDate(2080, 1, 1), "29/1/1", QDate(2129, 1, 1)}, {QDate(2080, 1, 1), "30/1/1", QDate(2030, 1, 1)},
        {QDate(2080, 1, 1), "1/5", QDate(2080, 1, 5)},    {QDate(1999, 1, 1), "48/1/1", QDate(2048, 1, 1)},
        {QDate(1999, 1, 1), "49/1/1", QDate(1949, 1, 1)},
    };
    // The texts put the year first, so they need a locale with that order: under a month-first one
    // "73/1/1" would ask for month 73.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    for (const WindowCase& c : cases) {
        SCOPED_TRACE((c.today.toString(Qt::ISODate) + " " + c.text).toStdString());
        EXPECT_EQ(ParseShortDate(c.text, japanese, c.today), c.date);
    }
}

} // namespace
} // namespace trenvik
