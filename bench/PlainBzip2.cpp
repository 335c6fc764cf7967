/*
 * Runs libbz2 in one call from buffer to buffer and times it, as a baseline for the store's own
 * figures. The two loops call the two functions, which throw when libbz2 reports anything but
 * success.
 */
#include "bench/PlainBzip2.h"

#include <bzlib.h>

#include <stdexcept>

namespace trenvik::bench {

std::string PlainCompress(const std::string& text) {
    // The room libbz2 asks for in the worst case, 1% and 600 bytes over the text: 1,010,600 for
    // 1,000,000. The call takes size as the room and leaves the length written in it.
    std::string out(text.size() + text.size() / 100 + 600, '\0');
    auto size = static_cast<unsigned>(out.size());
    if (BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(text.data()), static_cast<unsigned>(text.size()),
                                 9, 0, 30) != BZ_OK) {
        throw std::runtime_error("bzip2 compression failed");
    }
    out.resize(size);
    return out;
}

// textSize may be too large, as the result is cut to its length, but with one too small the call
// fails and this throws.
std::string PlainDecompress(const std::string& compressed, std::size_t textSize) {
    std::string out(textSize, '\0');
    auto size = static_cast<unsigned>(out.size());
    if (BZ2_bzBuffToBuffDecompress(out.data(), &size, const_cast<char*>(compressed.data()),
                                   static_cast<unsigned>(compressed.size()), 0, 0) != BZ_OK) {
        throw std::runtime_error("bzip2 decompression failed");
    }
    out.resize(size);
    return out;
}

void MeasurePlainDecompression(benchmark::State& state, const std::string& compressed, std::size_t textSize) {
    for (auto _ : state) {
        std::string text = PlainDecompress(compressed, textSize);
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming(); // freeing the result is no part of reading it
        text = std::string();
        state.ResumeTiming();
    }
    // Counts bytes of text, not compressed ones, so that both directions give comparable rates.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(textSize));
}

void MeasurePlainCompression(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainCompress(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

} // namespace trenvik::bench
