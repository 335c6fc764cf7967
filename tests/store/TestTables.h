#pragma once

#include "store/StoreText.h"

#include <cstdint>
#include <string>

namespace trenvik::test {

// Two records, one with code page 932 text.
inline const StringList SmallTable = {
    R"("1","a","b","c","d","2024/01/05","3","host")",
    "\"2\",\"\x8e\x52\x93\x63\",\"\x83\x5c\x83\x74\x83\x67\",\"u\",\"p\",\"\",\"\",\"\"",
};

// rows records of random letters; noise hardly compresses, so the image stays about
// 30 bytes a row. Another seed gives another table of the same size.
inline StringList NoiseTable(int rows, std::uint32_t seed = 99) {
    StringList lines;
    std::uint32_t state = seed;
    for (int n = 0; n < rows; ++n) {
        std::string line = "\"" + std::to_string(n) + "\",\"";
        for (int i = 0; i < 40; ++i) {
            state = state * 1664525U + 1013904223U;
            line += static_cast<char>('A' + (state >> 24) % 26);
        }
        lines.push_back(line + "\"");
    }
    return lines;
}

} // namespace trenvik::test
