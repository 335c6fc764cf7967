// Any text compressed on several threads and on one gives the same bytes, which read back as the
// text. An odd first byte puts the rest of the input just around where libbz2 ends its first block,
// after text with no runs whose length the second byte chooses.

#include "fuzz/FuzzCheck.h"

#include "tests/support/Bzip2Whole.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace trenvik;

// 128 bytes before where libbz2 at block size 9 ends a block: the second byte puts the rest from
// there to 127 after it.
constexpr std::size_t BeforeTheLimit = 899981 - 128;

std::string NoRuns(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    std::string text;
    if ((data[0] & 1) != 0) {
        text = NoRuns(BeforeTheLimit + data[1]);
    }
    text.append(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string serial = test::CompressWhole(text, 1);
    fuzz::Check(test::CompressWhole(text, 3) == serial, "several threads write the serial bytes");
    const std::optional<std::string> read = test::DecompressWhole(serial, std::numeric_limits<std::size_t>::max());
    fuzz::Check(read == text, "the bytes read back as the text");
    return 0;
}
