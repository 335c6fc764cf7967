/*
 * Keeps the fastest time per benchmark name and size as results arrive, then divides one by
 * another and prints the quotient beside its goal. ReportRuns fills the map that fastest and
 * printRatio read, so ratios are asked for after the benchmarks have run. InitializeInterleaved
 * comes before the run, as it sets the library's flags.
 */
#include "bench/RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace trenvik::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred) {
            continue;
        }
        // The argument text must start with a number, as "10000" does: std::stoll throws on an
        // empty one.
        const auto key = std::make_pair(run.run_name.function_name, std::stoll(run.run_name.args));
        const std::string& timeType = run.run_name.time_type;
        const bool wallClock =
            timeType.find("manual_time") != std::string::npos || timeType.find("real_time") != std::string::npos;
        const double time = wallClock ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        // Repetitions of 12.0, 11.4 and 11.9 leave 11.4.
        auto [it, added] = m_fastest.try_emplace(key, time);
        if (!added) {
            it->second = std::min(it->second, time);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

const double* RatioReporter::fastest(const std::string& name, std::int64_t arg) const {
    const auto it = m_fastest.find({name, arg});
    return it == m_fastest.end() ? nullptr : &it->second;
}

void RatioReporter::printRatio(const std::string& measured, const std::string& baseline, std::int64_t arg,
                               std::optional<double> goal) const {
    const double* top = fastest(measured, arg);
    const double* bottom = fastest(baseline, arg);
    // A benchmark that did not run, for example one filtered out, drops its ratio silently.
    if (top == nullptr || bottom == nullptr) {
        return;
    }
    printFigure(measured + "/" + baseline + " @" + std::to_string(arg), *top / *bottom, goal);
}

void RatioReporter::printFigure(const std::string& label, double value, std::optional<double> goal) {
    std::printf("  %s: %.3g", label.c_str(), value);
    if (goal) {
        // The unrounded value is compared: 1.004 against a goal of 1 prints as 1, yet MISSED.
        std::printf(" (goal <= %.3g%s)", *goal, value <= *goal ? "" : ", MISSED");
    }
    std::printf("\n");
}

bool InitializeInterleaved(int argc, char** argv) {
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    const bool chosen = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::string_view(argument).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!chosen) {
        arguments.insert(arguments.begin() + 1, interleaved);
    }
    // Counted before the terminating null is added, which is no argument.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

} // namespace trenvik::bench
