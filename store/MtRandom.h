#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace trenvik {

// MT19937 with the 2002 reference array seeding (init_by_array).
class TMTRnd final {
public:
    static constexpr std::size_t StateSize = 624;

    explicit TMTRnd(std::span<const std::uint32_t> key);
    TMTRnd(const TMTRnd&) = default;
    TMTRnd& operator=(const TMTRnd&) = default;
    // The state follows from the key, a password's bytes, so it is overwritten.
    ~TMTRnd();

    std::uint32_t next();

    // The next outputs.size() outputs, exactly as that many calls of next() would give
    // them, without the per-call overhead (the keystream draws one per byte).
    void fill(std::span<std::uint32_t> outputs);

private:
    static constexpr std::uint32_t temper(std::uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680U;
        y ^= (y << 15) & 0xefc60000U;
        return y ^ (y >> 18);
    }

    void twist();

    std::array<std::uint32_t, StateSize> m_state{};
    std::size_t m_index = StateSize;
};

} // namespace trenvik
