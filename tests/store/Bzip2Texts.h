#pragma once

#include <bzlib.h>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>

#include <string>

// Texts for the codec's tests, and libbz2's own stream of them.
namespace trenvik::test {

// Varied but compressible text: a counter and a few code page 932 words.
inline std::string TextOfSize(std::size_t size) {
    static const std::string words[] = {"\x8e\x52\x93\x63", "soft", "\x83\x65\x83\x58\x83\x67", "2024/01/05"};
    std::string text;
    std::uint32_t state = 12345;
    while (text.size() < size) {
        state = state * 1103515245U + 12345U;
        text += words[(state >> 16) % 4] + std::to_string(state >> 20) + ",";
    }
    text.resize(size);
    return text;
}

// Bytes that do not compress.
inline std::string NoiseOfSize(std::size_t size) {
    std::string noise(size, '\0');
    std::uint32_t state = 7;
    for (char& c : noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state);
    }
    return noise;
}

// libbz2's one-call compression, which never sees 32 KiB chunks.
inline std::string OneCallCompress(const std::string& text) {
    std::string out(text.size() + text.size() / 100 + 600, '\0');
    auto size = static_cast<unsigned>(out.size());
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(text.data()),
                                       static_cast<unsigned>(text.size()), 9, 0, 30),
              BZ_OK);
    out.resize(size);
    return out;
}

} // namespace trenvik::test
