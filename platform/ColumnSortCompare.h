#pragma once

#include <string_view>

namespace trenvik {

// The list component's heading-click comparison of two cell texts (code-page bytes):
// blank (empty or only spaces) is smallest; two texts that begin with a digit compare
// by their leading numbers (at most one point or comma inside) when those convert
// under decimalPoint; otherwise unsigned bytes. Negative, zero or positive.
int CompareCells(std::string_view a, std::string_view b, char decimalPoint);

} // namespace trenvik
