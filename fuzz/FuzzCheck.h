#pragma once

#include <cstdio>
#include <cstdlib>

namespace trenvik::fuzz {

// A broken property is a finding: abort, so that libFuzzer keeps the input.
inline void Check(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

} // namespace trenvik::fuzz
