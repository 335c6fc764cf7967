#pragma once

#include <cstdlib>

// How many rounds the tests of concurrent saves run: usual, or TRENVIK_SAVE_ROUNDS for a
// longer run (TRENVIK_SAVE_ROUNDS=5000).
inline int SaveRounds(int usual) {
    const char* setting = std::getenv("TRENVIK_SAVE_ROUNDS");
    const int rounds = setting != nullptr ? std::atoi(setting) : 0;
    return rounds > 0 ? rounds : usual;
}
