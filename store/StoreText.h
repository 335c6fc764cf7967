#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik {

// Ordered text lines of code-page bytes, the unit the windows and the store exchange.
using StringList = std::vector<std::string>;

// Every line followed by CR LF, the last one too.
std::string StoreText(const StringList& lines);

// Splits at CR LF, a lone CR or a lone LF; a NUL byte ends the text. Empty lines
// are kept; a final line break does not start another line.
StringList SplitLines(std::string_view text);

// Cuts text that arrives in pieces into the lines SplitLines finds in the pieces joined, however
// the text is cut; a line within one piece is handed over without being copied.
class LineSplitter final {
public:
    using TakeLine = std::function<void(std::string_view line)>;

    explicit LineSplitter(TakeLine take) : m_take(std::move(take)) {}

    void feed(std::string_view piece);
    // Hands over the last line when the text does not end with a line break.
    void finish();

private:
    TakeLine m_take;
    // A line begun in an earlier piece.
    std::string m_partial;
    // The last piece ended with CR, so an LF first in the next one belongs to that line break.
    bool m_afterCr = false;
    // A NUL byte was seen: the text is over.
    bool m_ended = false;
};

// The lines of a table handed out one at a time, so that a save need not hold them all as text.
struct LineSource {
    std::size_t count = 0;
    // Appends line index, without its line break, to out.
    std::function<void(std::size_t index, std::string& out)> appendLine;
};

// The source of lines, which must outlive it.
LineSource LinesOf(const StringList& lines);

} // namespace trenvik
