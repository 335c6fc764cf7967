#include "store/StoreText.h"

#include <algorithm>
#include <cstring>

namespace trenvik {

namespace {

const char* Find(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

} // namespace

std::string StoreText(const StringList& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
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
    LineSplitter splitter([&lines](std::string_view line) { lines.emplace_back(line); });
    splitter.feed(text);
    splitter.finish();
    return lines;
}

void LineSplitter::feed(std::string_view piece) {
    if (m_ended) {
        return;
    }
    if (const std::size_t nul = piece.find('\0'); nul != std::string_view::npos) {
        piece = piece.substr(0, nul);
        m_ended = true;
    }
    // Fed "a\r" and then "\nb", the first call hands over "a" and the second drops the LF, which
    // would otherwise give an extra empty line. An empty piece leaves the flag set for the next
    // one.
    if (m_afterCr && !piece.empty()) {
        if (piece.front() == '\n') {
            piece.remove_prefix(1);
        }
        m_afterCr = false;
    }

    const char* at = piece.data();
    const char* const end = at + piece.size();
    // The next CR and the next LF, each looked for again only once passed, so that a
    // text without one of them is still read in one pass.
    const char* cr = Find(at, end, '\r');
    const char* lf = Find(at, end, '\n');
    while (at < end) {
        if (cr < at) {
            cr = Find(at, end, '\r');
        }
        if (lf < at) {
            lf = Find(at, end, '\n');
        }
        const char* const lineEnd = std::min(cr, lf);
        if (lineEnd == end) {
            m_partial.append(at, end);
            return;
        }
        if (m_partial.empty()) {
            m_take(std::string_view(at, static_cast<std::size_t>(lineEnd - at)));
        } else {
            m_partial.append(at, lineEnd);
            m_take(m_partial);
            m_partial.clear();
        }
        at = lineEnd;
        // Stepping past the CR first lets the LF check below take CR LF as one break.
        if (*at == '\r' && ++at == end) {
            m_afterCr = true;
            return;
        }
        if (*at == '\n') {
            ++at;
        }
    }
}

void LineSplitter::finish() {
    // Nothing is held when the text was empty or ended with a break, so "a\r\n" gives one line,
    // not two.
    if (!m_partial.empty()) {
        m_take(m_partial);
    }
    m_partial.clear();
}

LineSource LinesOf(const StringList& lines) {
    // index is not checked, so it must be below count.
    return {lines.size(), [&lines](std::size_t index, std::string& out) { out += lines[index]; }};
}

} // namespace trenvik
