/*
 * Checks ParseShortDate, which turns typed text into a date by the order and separator of a
 * locale, or refuses it. One parameterised test runs a table for each of four locales against a
 * fixed today. A second test moves today instead, to pin how two-digit years find their century.
 * Today and the locale are both passed in, so the results depend neither on the clock nor on the
 * machine's settings.
 */
#include "DateConversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace trenvik {
namespace {

// Supplies the year when none is typed, so 1/5 becomes 2024-01-05, and decides the century of
// two-digit years: 73 is 2073 and 74 is 1974. Changing its year changes the expected dates below.
const QDate kToday(2024, 6, 15);

// A typed text and its date; an empty optional means the text must be refused.
struct DateCase {
    QString text;
    std::optional<QDate> date;
};

// One test parameter: a locale by name and every text tried under it.
struct LocaleCases {
    const char* locale;
    std::vector<DateCase> cases;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LocaleCases. Without it a parameter would be printed as raw bytes in listings and failures.
void PrintTo(const LocaleCases& cases, std::ostream* out) {
    *out << cases.locale;
}

// Named so that the tables read plainly. It equals only another empty result, so a wrongly
// accepted date fails the comparison.
const std::optional<QDate> kRefused;

class ParseShortDateTest : public testing::TestWithParam<LocaleCases> {};

TEST_P(ParseShortDateTest, FollowsTheLocalesOrderAndSeparatorWithClassicLeniency) {
    // Made from the name in the table and not from the default locale, so all four run alike on
    // any machine.
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    for (const DateCase& c : GetParam().cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ParseShortDate(c.text, locale, kToday), c.date);
    }
}

// Spaces around the text are dropped, but a tab, a full-width space or spaces between the parts
// are refused. Day and month take one or two digits. A year of one or two digits goes through the
// century window, while three or four digits are taken as they stand, so 999 is the year 999 and
// 0001 the year 1; 0000 and five digits are refused. Two parts are day and month in the locale's
// order, so 2024/1 fails, and 15/6 is 15 June in en_GB. The lambda at the end names each run after
// its locale.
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
                                    {"", kRefused},
                                    {"   ", kRefused},
                                    {"2023/2/29", kRefused},
                                    {"2024/13/1", kRefused},
                                    {"2024/0/1", kRefused},
                                    {"2024/1/0", kRefused},
                                    {"2024/4/31", kRefused},
                                    {"0000/1/1", kRefused},
                                    {"12024/1/5", kRefused},
                                    {"2024/001/5", kRefused},
                                    {"2024/1/005", kRefused},
                                    {"2024", kRefused},
                                    {"2024/1", kRefused},
                                    {"2024/1/5/", kRefused},
                                    {"/1/5", kRefused},
                                    {"2024//5", kRefused},
                                    {"2024/1/5/6", kRefused},
                                    {"2024-1-5", kRefused},
                                    {"2024.1.5", kRefused},
                                    {"2024 / 1 / 5", kRefused},
                                    {"2024/1/5 x", kRefused},
                                    {"+2024/1/5", kRefused},
                                    {"\t2024/1/5", kRefused},
                                    {QString::fromUtf8("2024/1/5\u3000"), kRefused},
                                    {QString::fromUtf8("\uFF12\uFF10\uFF12\uFF14/1/5"), kRefused},
                                    {QString::fromUtf8("2024\u5E741\u67085\u65E5"), kRefused},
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
                                    {"0/1/1", kRefused},
                                    {"13/1/2024", kRefused},
                                    {"31/12/2024", kRefused},
                                    {"2/30/2024", kRefused},
                                    {"2024/1/5", kRefused},
                                    {"1.5.2024", kRefused},
                                    {"1-5-2024", kRefused},
                                }},
                    LocaleCases{"de_DE",
                                {
                                    {"05.01.24", QDate(2024, 1, 5)},
                                    {"5.1.2024", QDate(2024, 1, 5)},
                                    {"31.12.99", QDate(1999, 12, 31)},
                                    {"29.02.2024", QDate(2024, 2, 29)},
                                    {"5.1", QDate(2024, 1, 5)},
                                    {"29.02.2023", kRefused},
                                    {"1.13.2024", kRefused},
                                    {"0.1.2024", kRefused},
                                    {"5.1.", kRefused},
                                    {"5/1/2024", kRefused},
                                }},
                    LocaleCases{"en_GB",
                                {
                                    {"05/01/2024", QDate(2024, 1, 5)},
                                    {"5/1/24", QDate(2024, 1, 5)},
                                    {"31/12/2024", QDate(2024, 12, 31)},
                                    {"15/6", QDate(2024, 6, 15)},
                                    {"12/31/2024", kRefused},
                                    {"2024/01/05", kRefused},
                                    {"5.1.2024", kRefused},
                                }}),
    [](const testing::TestParamInfo<LocaleCases>& param) { return std::string(param.param.locale); });

// The window runs from 50 years before today's year to 49 years after it, so each two-digit year
// fits exactly one century. For 2080 that is 2030 to 2129: 30 becomes 2030, and 29 becomes 2129
// because 2029 lies outside. For 1999 it is 1949 to 2048, so 48 becomes 2048 and 49 becomes 1949.
TEST(ParseShortDateCenturyTest, TheTwoDigitYearWindowMovesWithToday) {
    struct WindowCase {
        QDate today;
        QString text;
        QDate date;
    };
    // The two rows for 2024 use its first and last day, which shows that only the year of today
    // moves the window. The row with 1/5 has no year and takes 2080 directly.
    const WindowCase cases[] = {
        {QDate(2024, 1, 1), "73/1/1", QDate(2073, 1, 1)}, {QDate(2024, 12, 31), "74/1/1", QDate(1974, 1, 1)},
        {QDate(2080, 1, 1), "29/1/1", QDate(2129, 1, 1)}, {QDate(2080, 1, 1), "30/1/1", QDate(2030, 1, 1)},
        {QDate(2080, 1, 1), "1/5", QDate(2080, 1, 5)},    {QDate(1999, 1, 1), "48/1/1", QDate(2048, 1, 1)},
        {QDate(1999, 1, 1), "49/1/1", QDate(1949, 1, 1)},
    };
    // Japanese order puts the year first, so the leading number is the one the window acts on.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    for (const WindowCase& c : cases) {
        // The same text can stand under different days, so the trace gives today as well.
        SCOPED_TRACE((c.today.toString(Qt::ISODate) + " " + c.text).toStdString());
        EXPECT_EQ(ParseShortDate(c.text, japanese, c.today), c.date);
    }
}

} // namespace
} // namespace trenvik
