#pragma once

#include <string>
#include <vector>

namespace trenvik {

// Bytes in order, kept in pieces, so that what is there never moves while more is added: a
// growing store image never needs room for two copies of itself.
using PieceList = std::vector<std::string>;

} // namespace trenvik
