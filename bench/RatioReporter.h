#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trenvik::bench {

// Keeps each benchmark's fastest repetition (CPU time, milliseconds; the manual time
// where a benchmark sets its own, such as another process's CPU time, and the real time
// where it asks for that, as work on several threads does) next to the console output,
// so that figures can be compared with a baseline of the same run.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    const double* fastest(const std::string& name, std::int64_t arg) const;
    // Prints measured/baseline at arg, against an upper goal where there is one.
    void printRatio(const std::string& measured, const std::string& baseline, std::int64_t arg,
                    std::optional<double> goal = std::nullopt) const;

    // Prints one figure under label, against an upper goal where there is one.
    static void printFigure(const std::string& label, double value, std::optional<double> goal = std::nullopt);

private:
    std::map<std::pair<std::string, std::int64_t>, double> m_fastest;
};

// Hands the arguments to the benchmark library with the repetitions of all benchmarks run in
// random turns, unless they say otherwise: this machine's speed drifts by a third over minutes,
// and a baseline timed wholly before its measure would see another machine. False when an
// argument is not the library's.
bool InitializeInterleaved(int argc, char** argv);

} // namespace trenvik::bench
