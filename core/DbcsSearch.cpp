#include "core/DbcsSearch.h"

#include "core/CodePage.h"

namespace trenvik {

bool DbcsContains(std::string_view haystack, std::string_view needle) {
    // The character walk only runs up to candidates the byte search found, and never backwards.
    std::size_t boundary = 0;
    for (std::size_t found = haystack.find(needle); found != std::string_view::npos;
         found = haystack.find(needle, found + 1)) {
        while (boundary < found) {
            const bool pair =
                CodePage::IsLeadByte(static_cast<unsigned char>(haystack[boundary])) && boundary + 1 < haystack.size();
            boundary += pair ? 2 : 1;
        }
        if (boundary == found) {
            return true;
        }
    }
    return false;
}

} // namespace trenvik
