#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace trenvik::cli {

// Lines kept back to back in large blocks, so that a million short lines cost little more than
// their bytes: one allocation per line would double that.
class HeldLines {
public:
    // Keeps a copy of line.
    void add(std::string_view line);
    // Valid as long as this lives.
    std::span<const std::string_view> lines() const { return m_lines; }

private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
    std::vector<std::string_view> m_lines;
};

} // namespace trenvik::cli
