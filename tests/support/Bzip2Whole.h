#pragma once

#include "store/Bzip2.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The codec over whole texts, for tests, benchmarks and fuzz targets: the program itself only
// ever streams.
namespace trenvik::test {

// Appends every piece of a decompressed text to text.
inline Bzip2::TakePiece AppendingTo(std::string& text) {
    return [&text](std::string_view piece, std::size_t) {
        text.append(piece);
        return true;
    };
}

// The stream of text written in one piece.
inline std::string CompressWhole(std::string_view text, unsigned threads = CodecThreads()) {
    Bzip2::Compressor compressor(threads);
    compressor.write(text);
    std::string joined;
    for (const std::string& piece : compressor.finish()) {
        joined += piece;
    }
    return joined;
}

// The whole text of the stream in data; empty optional when it is longer than maxSize.
inline std::optional<std::string> DecompressWhole(std::string_view data, std::size_t maxSize,
                                                  unsigned threads = CodecThreads()) {
    std::string text;
    if (Bzip2::Decompress(data, maxSize, AppendingTo(text), threads) == Bzip2::Decompressed::TooLong) {
        return std::nullopt;
    }
    return text;
}

} // namespace trenvik::test
