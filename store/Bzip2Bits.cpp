#include "store/Bzip2Bits.h"

#include <algorithm>
#include <array>
#include <utility>

namespace trenvik::Bzip2Bits {

namespace {

// The third byte of a magic starting s bits into a byte lies wholly inside it for every s, so
// that byte tells at which offsets either magic can start; a byte that fits neither at any
// offset needs no further look.
constexpr int ProbeByte = 2;

// For each value of the probe byte, the offsets into the first byte at which each magic would
// put that value there, one bit per offset.
struct Offsets {
    std::uint8_t block = 0;
    std::uint8_t end = 0;
};

constexpr std::array<Offsets, 256> ProbeOffsets() {
    std::array<Offsets, 256> offsets{};
    for (int shift = 0; shift < 8; ++shift) {
        // The magic placed shift bits into a 56-bit window of seven bytes.
        const auto probe = [shift](std::uint64_t magic) {
            return (magic << (8 - shift) >> (8 * (6 - ProbeByte))) & 0xff;
        };
        offsets[probe(BlockMagic)].block |= static_cast<std::uint8_t>(1U << shift);
        offsets[probe(EndMagic)].end |= static_cast<std::uint8_t>(1U << shift);
    }
    return offsets;
}

constexpr std::array<Offsets, 256> Probes = ProbeOffsets();

} // namespace

std::uint64_t Read(std::string_view data, std::size_t at, int count) {
    std::uint64_t value = 0;
    const std::size_t first = at / 8;
    const std::size_t last = (at + static_cast<std::size_t>(count) + 7) / 8;
    for (std::size_t i = first; i < last; ++i) {
        value = value << 8 | static_cast<unsigned char>(data[i]);
    }
    const std::size_t extra = last * 8 - at - static_cast<std::size_t>(count);
    return (value >> extra) & ((std::uint64_t{1} << count) - 1);
}

std::vector<std::size_t> FindMagics(std::string_view data) {
    return FindMagics(data, 0, data.size());
}

std::vector<std::size_t> FindMagics(std::string_view data, std::size_t fromByte, std::size_t toByte) {
    std::vector<std::size_t> found;
    const std::size_t bits = data.size() * 8;
    // A magic starting at byte b is probed at byte b + ProbeByte.
    const std::size_t lastProbe = std::min(toByte + ProbeByte, data.size());
    for (std::size_t i = fromByte + ProbeByte; i < lastProbe; ++i) {
        const Offsets offsets = Probes[static_cast<unsigned char>(data[i])];
        if ((offsets.block | offsets.end) == 0) {
            continue;
        }
        for (int shift = 0; shift < 8; ++shift) {
            const std::size_t at = (i - ProbeByte) * 8 + static_cast<std::size_t>(shift);
            const bool block = (offsets.block >> shift & 1) != 0;
            const bool end = (offsets.end >> shift & 1) != 0;
            if ((!block && !end) || at + MagicBits > bits) {
                continue;
            }
            const std::uint64_t word = Read(data, at, MagicBits);
            if ((block && word == BlockMagic) || (end && word == EndMagic)) {
                found.push_back(at);
            }
        }
    }
    return found;
}

void Writer::append(std::uint64_t value, int count) {
    while (count > 0) {
        const int take = std::min(count, 8);
        count -= take;
        m_partial = m_partial << take | static_cast<std::uint32_t>((value >> count) & ((1U << take) - 1));
        m_partialBits += take;
        if (m_partialBits >= 8) {
            m_partialBits -= 8;
            m_bytes.push_back(static_cast<char>(m_partial >> m_partialBits));
            m_partial &= (1U << m_partialBits) - 1;
        }
    }
}

void Writer::appendRange(std::string_view data, std::size_t from, std::size_t to) {
    // Up to the source's next byte boundary bit by bit, then whole source bytes.
    while (from < to && from % 8 != 0) {
        append(Read(data, from, 1), 1);
        ++from;
    }
    m_bytes.reserve(m_bytes.size() + (to - from) / 8 + 1);
    for (; from + 8 <= to; from += 8) {
        // A whole byte in leaves as many bits pending as before.
        m_partial = m_partial << 8 | static_cast<unsigned char>(data[from / 8]);
        m_bytes.push_back(static_cast<char>(m_partial >> m_partialBits));
        m_partial &= (1U << m_partialBits) - 1;
    }
    if (from < to) {
        append(Read(data, from, static_cast<int>(to - from)), static_cast<int>(to - from));
    }
}

std::string Writer::takeBytes() {
    return std::exchange(m_bytes, {});
}

std::string Writer::finish() {
    if (m_partialBits > 0) {
        append(0, 8 - m_partialBits);
    }
    return takeBytes();
}

} // namespace trenvik::Bzip2Bits
