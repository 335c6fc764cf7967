#include "core/DateConversion.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>

namespace trenvik {
namespace {

// The fields in the order the locale writes them, and the text the format puts
// between and after them ("yy. M. d." is y ". " M ". " d ".").
struct ShortDateForm {
    std::array<QChar, 3> fields = {u'y', u'M', u'd'};
    std::array<QString, 2> separators = {QStringLiteral("/"), QStringLiteral("/")};
    QString suffix;
};

bool IsFieldLetter(QChar c) {
    return c == u'y' || c == u'M' || c == u'd';
}

// Marks that keep right-to-left dates in order; invisible, and rarely typed.
bool IsDirectionMark(QChar c) {
    return c == u'\u200E' || c == u'\u200F' || c == u'\u061C';
}

bool IsBlank(QChar c) {
    return c.category() == QChar::Separator_Space;
}

QString WithoutDirectionMarks(QStringView text) {
    QString plain;
    for (const QChar c : text) {
        if (!IsDirectionMark(c)) {
            plain += c;
        }
    }
    return plain;
}

// Reads the locale's short format: runs of y, M and d are the fields; anything
// else is literal text, and so is text in quotes (two quotes stand for one).
ShortDateForm ShortDateFormOf(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString fields;
    QStringList literals{QString()};
    bool quoted = false;
    for (qsizetype at = 0; at < format.size();) {
        const QChar c = format[at];
        if (c == u'\'' && format.sliced(at).startsWith(u"''")) {
            literals.last() += c;
            at += 2;
        } else if (c == u'\'') {
            quoted = !quoted;
            ++at;
        } else if (!quoted && IsFieldLetter(c)) {
            while (at < format.size() && format[at] == c) {
                ++at;
            }
            fields += c;
            literals.append(QString());
        } else {
            literals.last() += c;
            ++at;
        }
    }
    const bool oneOfEach =
        fields.size() == 3 && fields.contains(u'y') && fields.contains(u'M') && fields.contains(u'd');
    if (!oneOfEach) {
        return {};
    }
    return {{fields[0], fields[1], fields[2]},
            {WithoutDirectionMarks(literals[1]), WithoutDirectionMarks(literals[2])},
            WithoutDirectionMarks(literals[3])};
}

struct Number {
    int value = 0;
    int digits = 0;
};

// Walks the typed text: numbers in ASCII or the locale's own digits, and the
// format's literal text between them.
class DateReader {
public:
    DateReader(QStringView text, const QLocale& locale)
        : m_text(text), m_zero(locale.zeroDigit().toUcs4().value(0, U'0')) {}

    bool atEnd() const { return m_at == m_text.size(); }

    std::optional<Number> number() {
        Number number;
        while (!atEnd()) {
            const int digit = takeDigit();
            if (digit < 0) {
                break;
            }
            if (++number.digits > 4) {
                return std::nullopt;
            }
            number.value = number.value * 10 + digit;
        }
        return number.digits > 0 ? std::optional<Number>(number) : std::nullopt;
    }

    // Blanks in a literal may be left out, doubled or typed around the rest of it (a
    // literal of blanks alone needs one); a literal without blanks is typed as written.
    bool literal(const QString& literal) {
        if (literal.isEmpty()) {
            return false;
        }
        if (std::none_of(literal.begin(), literal.end(), IsBlank)) {
            return skip(literal);
        }
        QString core = literal;
        core.removeIf(IsBlank);
        const qsizetype start = m_at;
        skipBlanks();
        if (core.isEmpty()) {
            return m_at > start;
        }
        if (!skip(core)) {
            return false;
        }
        skipBlanks();
        return true;
    }

private:
    // Passes the digit at the reading place and gives its value; -1, passing nothing, if none is there.
    int takeDigit() {
        char32_t c = m_text[m_at].unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(c) && m_at + 1 < m_text.size() && m_text[m_at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(m_text[m_at], m_text[m_at + 1]);
            length = 2;
        }
        const char32_t zero = c >= u'0' && c <= u'9' ? U'0' : m_zero;
        if (c < zero || c > zero + 9) {
            return -1;
        }
        m_at += length;
        return static_cast<int>(c - zero);
    }

    bool skip(const QString& text) {
        if (!m_text.sliced(m_at).startsWith(text)) {
            return false;
        }
        m_at += text.size();
        return true;
    }

    void skipBlanks() {
        while (!atEnd() && IsBlank(m_text[m_at])) {
            ++m_at;
        }
    }

    QStringView m_text;
    char32_t m_zero;
    qsizetype m_at = 0;
};

// The classic TwoDigitYearCenturyWindow of 50: a year written short lands in the hundred
// years that start fifty years before today.
int WindowedYear(int year, int currentYear) {
    constexpr int CenturyWindow = 50;
    const int centuryBase = currentYear - CenturyWindow;
    year += centuryBase / 100 * 100;
    return year < centuryBase ? year + 100 : year;
}

QStringView WithoutOuterSpaces(QStringView text) {
    while (text.startsWith(u' ')) {
        text = text.sliced(1);
    }
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

struct TypedDate {
    QString fields; // the letters of the numbers typed, in order: "yMd", or two of them
    std::array<Number, 3> numbers;
};

// Numbers with the given text between them and, optionally, the format's text after the last.
std::optional<TypedDate> ReadNumbers(DateReader reader, const QString& fields, const QStringList& separators,
                                     const QString& suffix) {
    TypedDate typed{fields, {}};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0 && !reader.literal(separators[i - 1])) {
            return std::nullopt;
        }
        const std::optional<Number> number = reader.number();
        if (!number) {
            return std::nullopt;
        }
        typed.numbers[static_cast<std::size_t>(i)] = *number;
    }
    if (!reader.atEnd()) {
        reader.literal(suffix);
    }
    return reader.atEnd() ? std::optional<TypedDate>(typed) : std::nullopt;
}

// The whole date, or day and month alone in the order the locale writes them.
std::optional<TypedDate> ReadDate(QStringView text, const QLocale& locale) {
    const ShortDateForm form = ShortDateFormOf(locale);
    const DateReader reader(text, locale);
    const QString fields(form.fields.data(), 3);
    if (auto typed = ReadNumbers(reader, fields, {form.separators[0], form.separators[1]}, form.suffix)) {
        return typed;
    }
    const QString dayAndMonth = QString(fields).remove(u'y');
    const QString& between = form.separators[fields.startsWith(u'y') ? 1 : 0];
    return ReadNumbers(reader, dayAndMonth, {between}, form.suffix);
}

// Four digits of year first, then month and day, all with the same separator: no locale writes a
// four-digit day or month first, so this form means the same day everywhere.
std::optional<QDate> ReadYearFirst(QStringView text) {
    // Read by hand, not by a shared pattern: threads reading many dates at once would contend for
    // the pattern's reference count, and one per thread did not outlive its thread on Windows.
    qsizetype at = 0;
    const auto digits = [&text, &at](qsizetype fewest, qsizetype most) -> std::optional<int> {
        int value = 0;
        qsizetype count = 0;
        while (at < text.size() && count < most && text[at] >= u'0' && text[at] <= u'9') {
            value = value * 10 + (text[at].unicode() - u'0');
            ++at;
            ++count;
        }
        return count >= fewest ? std::optional<int>(value) : std::nullopt;
    };
    const std::optional<int> year = digits(4, 4);
    if (!year || at >= text.size() || (text[at] != u'/' && text[at] != u'-')) {
        return std::nullopt;
    }
    const QChar separator = text[at++];
    const std::optional<int> month = digits(1, 2);
    if (!month || at >= text.size() || text[at++] != separator) {
        return std::nullopt;
    }
    const std::optional<int> day = digits(1, 2);
    if (!day || at != text.size()) {
        return std::nullopt;
    }
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

std::optional<QDate> ParseShortDate(const QString& text, const QLocale& locale, const QDate& today) {
    const QString plain = WithoutDirectionMarks(text);
    if (const std::optional<QDate> yearFirst = ReadYearFirst(WithoutOuterSpaces(plain))) {
        return yearFirst;
    }
    const std::optional<TypedDate> typed = ReadDate(WithoutOuterSpaces(plain), locale);
    if (!typed) {
        return std::nullopt;
    }
    Number year{today.year(), 4};
    Number month;
    Number day;
    for (qsizetype i = 0; i < typed->fields.size(); ++i) {
        const Number number = typed->numbers[static_cast<std::size_t>(i)];
        (typed->fields[i] == u'y' ? year : typed->fields[i] == u'M' ? month : day) = number;
    }
    if (month.digits > 2 || day.digits > 2) {
        return std::nullopt;
    }

    const int fullYear = year.digits <= 2 ? WindowedYear(year.value, today.year()) : year.value;
    const QDate date(fullYear, month.value, day.value);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace trenvik
