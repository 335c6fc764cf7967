// Any bytes decompressed on several threads and on one: the same result or the same error, and the
// same text up to where the ceiling or the end came.

#include "fuzz/FuzzCheck.h"

#include "store/Bzip2.h"
#include "store/StoreError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace trenvik;

// Small enough that a few bytes standing for gigabytes stop soon.
constexpr std::size_t Ceiling = 8 << 20;

struct Outcome {
    std::string result;
    std::string text;
};

Outcome Decompress(std::string_view data, unsigned threads) {
    Outcome outcome;
    const auto keep = [&outcome](std::string_view piece, std::size_t) {
        outcome.text.append(piece);
        return true;
    };
    try {
        outcome.result = std::to_string(static_cast<int>(Bzip2::Decompress(data, Ceiling, keep, threads)));
    } catch (const StoreError& error) {
        outcome.result = error.what();
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome serial = Decompress(bytes, 1);
    const Outcome parallel = Decompress(bytes, 3);
    fuzz::Check(parallel.result == serial.result, "several threads give the serial result or error");
    const bool tooLong = serial.result == std::to_string(static_cast<int>(Bzip2::Decompressed::TooLong));
    const std::string_view shorter = parallel.text.size() < serial.text.size() ? parallel.text : serial.text;
    const std::string_view longer = parallel.text.size() < serial.text.size() ? serial.text : parallel.text;
    fuzz::Check(tooLong ? longer.starts_with(shorter) : parallel.text == serial.text,
                "several threads hand over the serial text");
    return 0;
}
