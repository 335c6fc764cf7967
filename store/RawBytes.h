#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace trenvik {

// Bytes written once, in order, at the end: a buffer that is neither cleared before it is
// written, as a std::string grown by resize is, nor faulted in a page at a time.
class RawBytes final {
public:
    std::size_t size() const { return m_size; }
    std::size_t room() const { return m_capacity - m_size; }
    char* end() { return m_bytes.get() + m_size; }
    std::string_view view() const { return {m_bytes.get(), m_size}; }

    // Room for at least more bytes at the end; what is written stays.
    void reserveMore(std::size_t more);
    // count bytes written at end().
    void added(std::size_t count) { m_size += count; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace trenvik
