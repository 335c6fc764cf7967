// The read path of a store from its bytes: keystream, trailer check, bzip2, line split
// and the record-line reader. StoreError is an expected outcome; anything else is a finding.

#include "fuzz/FuzzCheck.h"

#include "store/RecordLine.h"
#include "store/SimpleXOR.h"
#include "store/StoreError.h"
#include "store/StoreText.h"
#include "tests/support/WholeStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace trenvik;

// The password of the golden store in tests/store/fixtures ("Trenvik秘密" in code page 932),
// so that the seed made from it passes the trailer check.
constexpr std::string_view Password = "Trenvik\x94\xe9\x96\xa7";

void ReadImage(std::string image, bool trailerIsRight) {
    try {
        const bool unsealed = test::UnsealStore(image, Password);
        fuzz::Check(unsealed || !trailerIsRight, "an image with the right trailer unseals");
        if (!unsealed) {
            return;
        }
        for (const std::string& line : SplitLines(image)) {
            RecordLine::parse(line);
        }
    } catch (const StoreError&) {
        // A short file or damaged bzip2 data: the outcome the user is shown.
    }
}

} // namespace

// First byte even: the rest is a file image as it lies on disk. Odd: the rest is the
// deciphered image without its trailer; it gets the right trailer and keystream here, so
// that the fuzzer's bytes reach decompression instead of failing the trailer check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) {
        ReadImage(std::move(bytes), false);
        return 0;
    }
    bytes += DigestHex(Password);
    XorKeystream(bytes, Password);
    ReadImage(std::move(bytes), true);
    return 0;
}
