#include "ColumnSortCompare.h"

#include <algorithm>
#include <optional>

namespace trenvik {
namespace {

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end;
}

// Leading zeros of the integer part and trailing zeros of the fraction dropped, so that
// the digit strings compare exactly, without the rounding of a floating-point value.
struct LeadingNumber {
    std::string_view integer;
    std::string_view fraction;
};

// Digits with at most one point or comma inside; empty when that separator is not decimalPoint.
std::optional<LeadingNumber> leadingNumber(std::string_view text, char decimalPoint) {
    const std::size_t integerEnd = digitRun(text, 0);
    LeadingNumber number{text.substr(0, integerEnd), {}};
    if (integerEnd < text.size() && (text[integerEnd] == '.' || text[integerEnd] == ',')) {
        if (text[integerEnd] != decimalPoint)
            return std::nullopt;
        number.fraction = text.substr(integerEnd + 1, digitRun(text, integerEnd + 1) - integerEnd - 1);
    }
    number.integer.remove_prefix(std::min(number.integer.find_first_not_of('0'), number.integer.size()));
    number.fraction = number.fraction.substr(0, number.fraction.find_last_not_of('0') + 1);
    return number;
}

int compareNumbers(const LeadingNumber& a, const LeadingNumber& b) {
    if (a.integer.size() != b.integer.size())
        return a.integer.size() < b.integer.size() ? -1 : 1;
    if (const int integer = a.integer.compare(b.integer); integer != 0)
        return integer;
    return a.fraction.compare(b.fraction);
}

} // namespace

int CompareCells(std::string_view a, std::string_view b, char decimalPoint) {
    const bool blankA = isBlank(a);
    const bool blankB = isBlank(b);
    if (blankA || blankB)
        return static_cast<int>(blankB) - static_cast<int>(blankA);
    if (isDigit(a.front()) && isDigit(b.front())) {
        const std::optional<LeadingNumber> numberA = leadingNumber(a, decimalPoint);
        const std::optional<LeadingNumber> numberB = leadingNumber(b, decimalPoint);
        if (numberA && numberB)
            return compareNumbers(*numberA, *numberB);
    }
    // char_traits<char> compares as unsigned char, and a prefix is the smaller.
    return a.compare(b);
}

} // namespace trenvik
