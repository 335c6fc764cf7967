// trenvik-cli add on a store of a million records, as a user runs it: 4,000 records at once
// against one record, so that what adding costs beyond opening and saving the store shows.
//
//   trenvik_bench_cli_add [benchmark options]

#include "bench/RatioReporter.h"
#include "bench/SessionStores.h"
#include "store/RecordLine.h"
#include "store/WorkerPool.h"

#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace trenvik;
using namespace trenvik::bench;

constexpr std::int64_t Records = 1000000;
constexpr std::int64_t ManyAdded = 4000;

// count records whose IDs fall between the store's own, spread over the whole table.
std::string AddedLines(std::int64_t count) {
    std::string text;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t number = 1 + i * (Records / count);
        char id[32];
        std::snprintf(id, sizeof id, "%07lld-added", static_cast<long long>(number));
        text += RecordLine::write({id, "entry", "soft", "user", "pass", "2027/01/01", "1", "host"}) + "\r\n";
    }
    return text;
}

// Each run adds to a fresh copy of the store: the records of the last run would be taken.
void Add(benchmark::State& state, const SessionStore& pristine) {
    const std::filesystem::path folder = pristine.folder.path().toStdString();
    const std::filesystem::path input = folder / ("added-" + std::to_string(state.range(0)) + ".lines");
    std::ofstream(input, std::ios::binary) << AddedLines(state.range(0));
    const std::filesystem::path original = folder / "original.db";
    if (!std::filesystem::exists(original)) {
        std::filesystem::copy_file(pristine.path(), original);
    }
    try {
        for (auto _ : state) {
            std::filesystem::copy_file(original, pristine.path(), std::filesystem::copy_options::overwrite_existing);
            const ChildUsage usage = RunCli(
                {"add", pristine.path(), "--format", "lines", "--from", input.string(), "--password-stdin", "--quiet"});
            state.SetIterationTime(usage.wallSeconds);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    // The DBID order is the Japanese user's.
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANG", "ja_JP.UTF-8");
    SessionStores stores;
    const SessionStore& store = stores.of(Records);
    for (const std::int64_t added : {std::int64_t{1}, ManyAdded}) {
        benchmark::RegisterBenchmark("cli-add", [&store](benchmark::State& state) { Add(state, store); })
            ->Arg(added)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->UseManualTime();
    }
    if (!InitializeInterleaved(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio (fastest of the repetitions, trenvik-cli's real time), %u cores, codec threads: %u, %lld "
                "records:\n",
                std::thread::hardware_concurrency(), CodecThreads(), static_cast<long long>(Records));
    const double* one = reporter.fastest("cli-add", 1);
    const double* many = reporter.fastest("cli-add", ManyAdded);
    if (one != nullptr && many != nullptr) {
        RatioReporter::printFigure("cli-add of 4000 / cli-add of 1", *many / *one, 2.0);
    }
    benchmark::Shutdown();
    return 0;
}
