#pragma once

#include "store/ByteArena.h"

#include <span>
#include <string_view>
#include <vector>

namespace trenvik::cli {

// Lines kept back to back in large blocks, so that a million short lines cost little more than
// their bytes.
class HeldLines {
public:
    // Keeps a copy of line.
    void add(std::string_view line) { m_lines.push_back(m_bytes.keep(line)); }
    // Valid as long as this lives.
    std::span<const std::string_view> lines() const { return m_lines; }

private:
    ByteArena m_bytes;
    std::vector<std::string_view> m_lines;
};

} // namespace trenvik::cli
