#include "store/MtRandom.h"

#include "store/SecureWipe.h"

#include <algorithm>

namespace trenvik {

namespace {

constexpr std::size_t N = TMTRnd::StateSize;
constexpr std::size_t M = 397;
constexpr std::uint32_t MatrixA = 0x9908b0dfU;
constexpr std::uint32_t UpperMask = 0x80000000U;
constexpr std::uint32_t LowerMask = 0x7fffffffU;

// Joins the top bit of one word to the low 31 bits of the next; the lowest bit of the result
// decides whether MatrixA is folded in.
constexpr std::uint32_t Mix(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
    const std::uint32_t y = (upper & UpperMask) | (lower & LowerMask);
    return far ^ (y >> 1) ^ ((y & 1U) ? MatrixA : 0U);
}

} // namespace

TMTRnd::TMTRnd(std::span<const std::uint32_t> key) {
    // init_genrand(19650218)
    m_state[0] = 19650218U;
    for (std::size_t i = 1; i < N; ++i) {
        m_state[i] = 1812433253U * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    }

    // init_by_array: an empty key is never built from a password (they are never empty);
    // it is read as the one-word key {0} rather than past its end.
    static constexpr std::uint32_t EmptyKey[1] = {0};
    if (key.empty()) {
        key = EmptyKey;
    }

    std::size_t i = 1;
    std::size_t j = 0;
    // Enough rounds to use each key word at least once: a 3-word key is gone through 208 times in
    // 624 rounds, while a longer key than the state sets the count itself.
    for (std::size_t k = N > key.size() ? N : key.size(); k > 0; --k) {
        m_state[i] = (m_state[i] ^ ((m_state[i - 1] ^ (m_state[i - 1] >> 30)) * 1664525U)) + key[j] +
                     static_cast<std::uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            // Word 0 takes the last word's value, so that m_state[i - 1] carries the chain on when
            // i restarts at 1.
            m_state[0] = m_state[N - 1];
            i = 1;
        }
        if (j >= key.size()) {
            j = 0;
        }
    }
    for (std::size_t k = N - 1; k > 0; --k) {
        m_state[i] =
            (m_state[i] ^ ((m_state[i - 1] ^ (m_state[i - 1] >> 30)) * 1566083941U)) - static_cast<std::uint32_t>(i);
        ++i;
        if (i >= N) {
            m_state[0] = m_state[N - 1];
            i = 1;
        }
    }
    // A twist reads only the top bit of the old word 0; setting it rules out an all-zero state,
    // which would yield zeros forever.
    m_state[0] = 0x80000000U;
    m_index = N;
}

TMTRnd::~TMTRnd() {
    WipeBytes(m_state.data(), sizeof m_state);
}

void TMTRnd::twist() {
    std::size_t k = 0;
    for (; k < N - M; ++k) {
        m_state[k] = Mix(m_state[k], m_state[k + 1], m_state[k + M]);
    }
    // Here k + M has run past the end and wraps to words this pass has already renewed, so the
    // words must be updated in ascending order.
    for (; k < N - 1; ++k) {
        m_state[k] = Mix(m_state[k], m_state[k + 1], m_state[k + M - N]);
    }
    m_state[N - 1] = Mix(m_state[N - 1], m_state[0], m_state[M - 1]);
    m_index = 0;
}

std::uint32_t TMTRnd::next() {
    if (m_index >= N) {
        twist();
    }
    return temper(m_state[m_index++]);
}

void TMTRnd::fill(std::span<std::uint32_t> outputs) {
    // A whole state's worth at a fixed count, which the compiler vectorises.
    while (m_index >= N && outputs.size() >= N) {
        twist();
        for (std::size_t i = 0; i < N; ++i) {
            outputs[i] = temper(m_state[i]);
        }
        m_index = N;
        outputs = outputs.subspan(N);
    }
    // Uses up a partly read state before twisting: with m_index at 600, a request for 700 is met
    // in runs of 24, 624 and 52.
    while (!outputs.empty()) {
        if (m_index >= N) {
            twist();
        }
        const std::size_t count = std::min(outputs.size(), N - m_index);
        const std::uint32_t* state = m_state.data() + m_index;
        for (std::size_t i = 0; i < count; ++i) {
            outputs[i] = temper(state[i]);
        }
        m_index += count;
        outputs = outputs.subspan(count);
    }
}

} // namespace trenvik
