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

    std::uint32_t next();

private:
    void twist();

    std::array<std::uint32_t, StateSize> m_state{};
    std::size_t m_index = StateSize;
};

} // namespace trenvik
