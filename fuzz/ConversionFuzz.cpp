// The edit dialog's conversions of the count and the expiry date never fail on any text;
// the count agrees with plain arithmetic on decimal input, and a date read is read again
// as the same day from the locale's own writing of it.

#include "fuzz/FuzzCheck.h"

#include "core/DateConversion.h"
#include "core/IntegerConversion.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace trenvik;

struct Decimal {
    bool negative = false;
    std::string_view digits;
};

// Leading spaces, an optional sign and nothing but decimal digits after it.
std::optional<Decimal> DecimalForm(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    Decimal decimal{text.starts_with('-'), {}};
    if (decimal.negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    decimal.digits = text;
    return decimal;
}

std::optional<std::int32_t> ReferenceValue(Decimal decimal) {
    std::string_view digits = decimal.digits;
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 10) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::int64_t value = decimal.negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// One locale for each order of day, month and year first, then locales whose short date
// has blanks, a trailing separator, a quoted word, two separators, right-to-left marks
// or native digits (Arabic-Indic, Persian, Myanmar, and Adlam beyond 16 bits).
const std::vector<QLocale>& Locales() {
    static const std::vector<QLocale> locales = [] {
        std::vector<QLocale> list;
        for (const char* name : {"ja_JP", "en_US", "de_DE", "ko_KR", "hu_HU", "bg_BG", "kkj_CM", "ar_EG", "fa_IR",
                                 "my_MM", "ff_Adlm_BF"}) {
            list.emplace_back(QString::fromLatin1(name));
        }
        return list;
    }();
    return locales;
}

const QDate Today(2024, 6, 15);

// The days a two-digit year can name.
bool InYearWindow(const QDate& date) {
    return date.year() >= Today.year() - 50 && date.year() < Today.year() + 50;
}

} // namespace

// The first byte chooses the locale; the rest is the text typed into the box.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<std::int32_t> count = ClassicStrToInt(text);
    if (const std::optional<Decimal> decimal = DecimalForm(text)) {
        fuzz::Check(count == ReferenceValue(*decimal), "a decimal count has its arithmetic value");
    }

    const QLocale& locale = Locales()[data[0] % Locales().size()];
    const std::optional<QDate> date =
        ParseShortDate(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), locale, Today);
    if (date && InYearWindow(*date)) {
        const QString written = locale.toString(*date, QLocale::ShortFormat);
        fuzz::Check(ParseShortDate(written, locale, Today) == date, "a date read is read again from its own writing");
    }
    return 0;
}
