#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace trenvik {

// How a click on one of the list's headings compares two cell texts (code-page bytes):
// blank (empty or only spaces) is smallest; two texts that begin with a digit compare
// by their leading numbers (at most one point or comma inside) when those convert
// under decimalPoint; otherwise unsigned bytes. Negative, zero or positive.
int CompareCells(std::string_view a, std::string_view b, char decimalPoint);

// A cell worked out once for a heading sort, so that comparing two is a few integer
// comparisons instead of CompareCells reading both texts again. Keeps a view of the text
// (shorter than 4 GiB) and the row it came from; small, as a sort moves many of them.
class SortCell {
public:
    SortCell(std::string_view text, char decimalPoint, int row);

    int row() const { return m_row; }

    // The sign CompareCells gives the two texts under the decimal point both were made with.
    friend int CompareSortCells(const SortCell& a, const SortCell& b);

private:
    enum class Kind : std::uint8_t { Blank, Number, Text };

    int compareAsBytes(const SortCell& other) const;
    int compareAsNumbers(const SortCell& other) const;
    std::string_view integerText() const;  // without leading zeros
    std::string_view fractionText() const; // without trailing zeros

    // The first sixteen bytes, big-endian and padded with zeros: decides most byte comparisons
    // alone, without reading the row's text from wherever it lies.
    std::array<std::uint64_t, 2> m_head{};
    // The leading number's integer part, when it has at most MaxExactDigits digits.
    std::uint64_t m_integer = 0;
    const char* m_text;
    std::uint32_t m_size;
    std::uint32_t m_integerEnd = 0;     // where the integer digits end, leading zeros included
    std::uint32_t m_integerDigits = 0;  // without leading zeros
    std::uint32_t m_fractionDigits = 0; // without trailing zeros
    int m_row;
    Kind m_kind = Kind::Text;
};

} // namespace trenvik
