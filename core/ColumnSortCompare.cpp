/*
 * Orders table cells by their text: blank ones first, two that begin with a number by its value,
 * and other pairs byte by byte. CompareCells works from the two texts each time. SortCell does the
 * parsing once, in its constructor, and CompareSortCells then uses the stored parts. The two ways
 * follow the same rules, so a change to one belongs in the other as well. A SortCell keeps a
 * pointer to its text, which must outlive it.
 */
#include "core/ColumnSortCompare.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace trenvik {
namespace {

bool IsBlank(std::string_view text) {
    // Also true for empty text, so a cell that is not blank has a front().
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives the index just past the digits, not their count; from itself when no digit stands there.
std::size_t DigitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end;
}

// Leading zeros of the integer part and trailing zeros of the fraction dropped, so that
// the digit strings compare exactly, without the rounding of a floating-point value.
struct LeadingNumber {
    std::string_view integer;
    std::string_view fraction;
};

// Digits with at most one point or comma inside; empty when that separator is not decimalPoint.
std::optional<LeadingNumber> ReadLeadingNumber(std::string_view text, char decimalPoint) {
    const std::size_t integerEnd = DigitRun(text, 0);
    LeadingNumber number{text.substr(0, integerEnd), {}};
    if (integerEnd < text.size() && (text[integerEnd] == '.' || text[integerEnd] == ',')) {
        if (text[integerEnd] != decimalPoint) {
            return std::nullopt;
        }
        // A second separator ends the number: "1.2.3" is read as 1 and 2.
        number.fraction = text.substr(integerEnd + 1, DigitRun(text, integerEnd + 1) - integerEnd - 1);
    }
    // For "000" the search finds nothing, and min turns npos into the full length, leaving an
    // empty integer.
    number.integer.remove_prefix(std::min(number.integer.find_first_not_of('0'), number.integer.size()));
    // For an all-zero fraction npos + 1 wraps to 0, so "1.00" gets the same empty fraction as "1".
    number.fraction = number.fraction.substr(0, number.fraction.find_last_not_of('0') + 1);
    return number;
}

template <typename T> int SignOfOrder(T a, T b) {
    return (a > b) - (a < b);
}

int CompareNumbers(const LeadingNumber& a, const LeadingNumber& b) {
    // Without leading zeros the longer integer is the larger: 10 beats 9 by length alone.
    if (a.integer.size() != b.integer.size()) {
        return a.integer.size() < b.integer.size() ? -1 : 1;
    }
    if (const int integer = a.integer.compare(b.integer); integer != 0) {
        return integer;
    }
    return a.fraction.compare(b.fraction);
}

} // namespace

int CompareCells(std::string_view a, std::string_view b, char decimalPoint) {
    const bool blankA = IsBlank(a);
    const bool blankB = IsBlank(b);
    if (blankA || blankB) {
        // A blank a against a filled b gives 0 - 1 = -1; two blanks give 0.
        return static_cast<int>(blankB) - static_cast<int>(blankA);
    }
    if (IsDigit(a.front()) && IsDigit(b.front())) {
        const std::optional<LeadingNumber> numberA = ReadLeadingNumber(a, decimalPoint);
        const std::optional<LeadingNumber> numberB = ReadLeadingNumber(b, decimalPoint);
        if (numberA && numberB) {
            return CompareNumbers(*numberA, *numberB);
        }
    }
    // char_traits<char> compares as unsigned char, and a prefix is the smaller.
    return a.compare(b);
}

namespace {

constexpr std::size_t WordBytes = sizeof(std::uint64_t);
constexpr std::size_t HeadBytes = 2 * WordBytes;
// Every integer of this many digits fits in 64 bits.
constexpr std::size_t MaxExactDigits = 19;

std::uint32_t CellSize(std::string_view text) {
    // The size is kept in 32 bits, and a larger one would be cut short.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a cell of 4 GiB or more cannot be sorted");
    }
    return static_cast<std::uint32_t>(text.size());
}

} // namespace

SortCell::SortCell(std::string_view text, char decimalPoint, int row)
    : m_text(text.data()), m_size(CellSize(text)), m_row(row) {
    if (IsBlank(text)) {
        m_kind = Kind::Blank;
        return;
    }
    // The first byte goes into the highest bits, so comparing the words as numbers gives byte
    // order: "AB" becomes 0x4142000000000000.
    for (std::size_t i = 0; i < std::min(HeadBytes, text.size()); ++i) {
        m_head[i / WordBytes] |= std::uint64_t{static_cast<unsigned char>(text[i])}
                                 << (8 * (WordBytes - 1 - i % WordBytes));
    }
    if (!IsDigit(text.front())) {
        return;
    }
    const std::optional<LeadingNumber> number = ReadLeadingNumber(text, decimalPoint);
    if (!number) {
        return;
    }
    m_kind = Kind::Number;
    // Taken from the trimmed view, which still ends where the digits end: 3 for "007.5", and 1 for
    // "0.5", whose integer is empty.
    m_integerEnd = static_cast<std::uint32_t>(number->integer.data() + number->integer.size() - text.data());
    m_integerDigits = static_cast<std::uint32_t>(number->integer.size());
    m_fractionDigits = static_cast<std::uint32_t>(number->fraction.size());
    // A longer integer could overflow m_integer and is compared by its text instead.
    if (m_integerDigits <= MaxExactDigits) {
        for (const char digit : number->integer) {
            m_integer = m_integer * 10 + static_cast<std::uint64_t>(digit - '0');
        }
    }
}

int SortCell::compareAsBytes(const SortCell& other) const {
    for (std::size_t word = 0; word < m_head.size(); ++word) {
        if (m_head[word] != other.m_head[word]) {
            return SignOfOrder(m_head[word], other.m_head[word]);
        }
    }
    // Equal heads: a text that ends within its head is a prefix of the other.
    if (m_size <= HeadBytes || other.m_size <= HeadBytes) {
        return SignOfOrder(m_size, other.m_size);
    }
    return std::string_view(m_text + HeadBytes, m_size - HeadBytes)
        .compare(std::string_view(other.m_text + HeadBytes, other.m_size - HeadBytes));
}

std::string_view SortCell::integerText() const {
    return {m_text + m_integerEnd - m_integerDigits, m_integerDigits};
}

std::string_view SortCell::fractionText() const {
    // With no fraction, m_integerEnd + 1 may lie past the end of the text, as for "5".
    return m_fractionDigits == 0 ? std::string_view() : std::string_view(m_text + m_integerEnd + 1, m_fractionDigits);
}

int SortCell::compareAsNumbers(const SortCell& other) const {
    if (m_integerDigits != other.m_integerDigits) {
        return SignOfOrder(m_integerDigits, other.m_integerDigits);
    }
    // The digit counts are equal here, so the same form of comparison suits both cells.
    if (m_integerDigits <= MaxExactDigits) {
        if (m_integer != other.m_integer) {
            return SignOfOrder(m_integer, other.m_integer);
        }
    } else if (const int c = integerText().compare(other.integerText()); c != 0) {
        return c;
    }
    return fractionText().compare(other.fractionText());
}

// Ignores m_row and whatever follows a leading number: "5 kg" and "5 m" give 0, so 0 does not mean
// equal texts.
int CompareSortCells(const SortCell& a, const SortCell& b) {
    using Kind = SortCell::Kind;
    const bool blankA = a.m_kind == Kind::Blank;
    const bool blankB = b.m_kind == Kind::Blank;
    if (blankA || blankB) {
        return static_cast<int>(blankB) - static_cast<int>(blankA);
    }
    if (a.m_kind == Kind::Number && b.m_kind == Kind::Number) {
        return a.compareAsNumbers(b);
    }
    return a.compareAsBytes(b);
}

} // namespace trenvik
