#include "StoreText.h"

#include <algorithm>
#include <cstring>

namespace trenvik {

namespace {

const char* Find(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

// Hands each line of text to visit(begin, end), by the rules SplitLines states.
template <class Visit> void ForEachLine(std::string_view text, Visit visit) {
    text = text.substr(0, text.find('\0'));

    const char* at = text.data();
    const char* const end = at + text.size();
    // The next CR and the next LF, each looked for again only once passed, so that a
    // text without one of them is still read in one pass.
    const char* cr = Find(at, end, '\r');
    const char* lf = Find(at, end, '\n');
    while (at < end) {
        if (cr < at)
            cr = Find(at, end, '\r');
        if (lf < at)
            lf = Find(at, end, '\n');
        const char* const lineEnd = std::min(cr, lf);
        visit(at, lineEnd);
        at = lineEnd;
        if (at < end && *at == '\r')
            ++at;
        if (at < end && *at == '\n')
            ++at;
    }
}

} // namespace

std::string StoreText(const StringList& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

StringList SplitLines(std::string_view text) {
    StringList lines;
    ForEachLine(text, [&lines](const char* begin, const char* end) { lines.emplace_back(begin, end); });
    return lines;
}

std::size_t CountLines(std::string_view text) {
    std::size_t count = 0;
    ForEachLine(text, [&count](const char*, const char*) { ++count; });
    return count;
}

} // namespace trenvik
