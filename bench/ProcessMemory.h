#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trenvik::bench {

// This process's resident memory now and its peak since the last reset, in bytes (Linux).
std::size_t ResidentBytes();
std::size_t PeakResidentBytes();
// Starts a new peak from what is resident now, so that a phase's own peak can be read.
void ResetPeakResident();

// What a finished child process used.
struct ChildUsage {
    int exitStatus = -1; // -1 when it did not exit normally
    std::size_t peakResidentBytes = 0;
    double cpuSeconds = 0;  // user and system
    double wallSeconds = 0; // from its start to its end, as its user waits
    std::string output;     // its standard output, when kept
};

// Runs argv[0] with standard input fed from input, its standard output kept or
// thrown away, and waits for it to end. The child must not end before it has read
// its input (or, without input, before it has run for a moment).
ChildUsage RunChild(const std::vector<std::string>& argv, const std::string& input, bool keepOutput);

} // namespace trenvik::bench
