#pragma once

#include "bench/SessionStores.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// Memory: each store opened, saved and sorted once in a fresh process of its own, whose peak is
// read per phase, so that no earlier phase's leftovers count.
namespace trenvik::bench {

// The argument that makes trenvik_bench_session the program of one such session.
inline constexpr const char* SessionOnceFlag = "--session-once";

// The --session-once program: one open, save and sort of the store in storeFolder; prints the
// figures for the parent, then when each phase began and ended (CLOCK_MONOTONIC, for perf
// report --time).
int RunSessionOnce(const QString& storeFolder);

// Prints each phase's memory at each size, against the goals, beside what trenvik-cli used.
void PrintSessionMemory(SessionStores& stores, const std::vector<std::int64_t>& sizes, const CliUsages& cliUsages);

} // namespace trenvik::bench
