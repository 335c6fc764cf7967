/*
 * Reads a typed date in the field order and separator of a locale's short format. ParseShortDate
 * first derives that form, then splits the text at the separator, turns each part into a number
 * that remembers its digit count, and assigns the numbers to year, month and day. The digit count
 * later decides whether the year is completed to a full one. Input that does not fit gives
 * nullopt.
 */
#include "DateConversion.h"

#include <QList>
#include <QStringView>

#include <array>

namespace trenvik {
namespace {

enum class FieldOrder { YearMonthDay, MonthDayYear, DayMonthYear };

struct ShortDateForm {
    FieldOrder order = FieldOrder::YearMonthDay;
    QChar separator = u'/';
};

bool isFieldLetter(QChar c) {
    return c == u'y' || c == u'M' || c == u'd';
}

// As on the classic platform, the first field of the format decides the order, and the
// character after it is the separator.
ShortDateForm shortDateForm(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    ShortDateForm form;
    qsizetype at = 0;
    while (at < format.size() && !isFieldLetter(format[at]))
        ++at;
    // A format without a field letter keeps the defaults: year first, with a slash.
    if (at == format.size())
        return form;
    const QChar field = format[at];
    form.order = field == u'y'   ? FieldOrder::YearMonthDay
                 : field == u'M' ? FieldOrder::MonthDayYear
                                 : FieldOrder::DayMonthYear;
    // Skips the repeats of the first letter, so in yyyy/MM/dd it stops at the slash.
    while (at < format.size() && format[at] == field)
        ++at;
    if (at < format.size())
        form.separator = format[at];
    return form;
}

struct Number {
    int value = 0;
    // Kept beside the value because 05 and 0005 are both 5, yet only the first is a short year.
    qsizetype digits = 0;
};

std::optional<Number> parseNumber(QStringView text) {
    // At most four digits, so the value stays below 10000 and cannot overflow.
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    Number number{0, text.size()};
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number.value = number.value * 10 + (c.unicode() - u'0');
    }
    return number;
}

// The classic TwoDigitYearCenturyWindow of 50: a year written short lands in the hundred
// years that start fifty years before today.
int windowedYear(int year, int currentYear) {
    constexpr int kCenturyWindow = 50;
    const int centuryBase = currentYear - kCenturyWindow;
    // With a current year of 2030 the base is 1980: 85 becomes 1985, while 79 becomes 1979, falls
    // below the base and ends as 2079.
    year += centuryBase / 100 * 100;
    return year < centuryBase ? year + 100 : year;
}

QStringView withoutOuterSpaces(QStringView text) {
    while (text.startsWith(u' '))
        text = text.sliced(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

std::optional<QDate> ParseShortDate(const QString& text, const QLocale& locale, const QDate& today) {
    const ShortDateForm form = shortDateForm(locale);
    const QList<QStringView> parts = withoutOuterSpaces(text).split(form.separator);
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    std::array<Number, 3> numbers;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<Number> number = parseNumber(parts[i]);
        if (!number)
            return std::nullopt;
        numbers[static_cast<std::size_t>(i)] = *number;
    }

    // Counted as four digits, so that the current year skips the century window below.
    Number year{today.year(), 4};
    Number month;
    Number day;
    if (parts.size() == 2) {
        month = numbers[form.order == FieldOrder::DayMonthYear ? 1 : 0];
        day = numbers[form.order == FieldOrder::DayMonthYear ? 0 : 1];
    } else if (form.order == FieldOrder::YearMonthDay) {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    } else {
        year = numbers[2];
        month = numbers[form.order == FieldOrder::MonthDayYear ? 0 : 1];
        day = numbers[form.order == FieldOrder::MonthDayYear ? 1 : 0];
    }
    if (month.digits > 2 || day.digits > 2)
        return std::nullopt;

    const int fullYear = year.digits <= 2 ? windowedYear(year.value, today.year()) : year.value;
    // QDate finds a month 13, a 30 February or a year 0 invalid.
    const QDate date(fullYear, month.value, day.value);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QLocale WorkingLocale() {
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::Japanese, QLocale::Japan) : system;
}

} // namespace trenvik
