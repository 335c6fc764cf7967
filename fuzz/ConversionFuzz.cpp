// The edit dialog's conversions of the count and the expiry date never fail on any text,
// and the count agrees with plain arithmetic on decimal input.

#include "FuzzCheck.h"

#include "DateConversion.h"
#include "IntegerConversion.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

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
    if (decimal.negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    decimal.digits = text;
    return decimal;
}

std::optional<std::int32_t> ReferenceValue(Decimal decimal) {
    std::string_view digits = decimal.digits;
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::int64_t value = decimal.negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// One locale for each order of day, month and year.
const std::array<QLocale, 3>& Locales() {
    static const std::array<QLocale, 3> locales = {QLocale(QLocale::Japanese, QLocale::Japan),
                                                   QLocale(QLocale::English, QLocale::UnitedStates),
                                                   QLocale(QLocale::German, QLocale::Germany)};
    return locales;
}

} // namespace

// The first byte chooses the locale; the rest is the text typed into the box.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<std::int32_t> count = ClassicStrToInt(text);
    if (const std::optional<Decimal> decimal = DecimalForm(text))
        fuzz::Check(count == ReferenceValue(*decimal), "a decimal count has its arithmetic value");

    const QLocale& locale = Locales()[data[0] % Locales().size()];
    ParseShortDate(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), locale, QDate(2024, 6, 15));
    return 0;
}
