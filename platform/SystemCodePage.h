#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// The system's own code page 932 converter, one character at a time, from which the code page's
// tables are built once: SystemCodePagePosix.cpp and SystemCodePageWindows.cpp, of which the
// build takes one.
namespace trenvik::CodePage {

class SystemCodePage final {
public:
    SystemCodePage();
    ~SystemCodePage();
    SystemCodePage(const SystemCodePage&) = delete;
    SystemCodePage& operator=(const SystemCodePage&) = delete;

    // The character bytes stand for, when they are one whole character it knows.
    std::optional<char16_t> decode(std::string_view bytes) const;
    // unit's one or two bytes, the first in the high byte; empty where it has no form.
    std::optional<std::uint16_t> encode(char16_t unit) const;

private:
    struct Converters;
    std::unique_ptr<Converters> m_converters;
};

} // namespace trenvik::CodePage
