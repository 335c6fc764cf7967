// What a user waits for, end to end: opening the store into a painted list, saving it,
// a heading sort, and trenvik-cli's check, export and show, each against plain bzip2 and
// lbzip2 (where installed) of the same text in the same run, with the peak resident memory
// of each phase. The stores are as users have them: IDs "1" to N, not in the list's order, and
// expiry fields with a time; the largest is also opened saved in the list's order.
//
//   trenvik_bench_session [--million] [benchmark options]
//   taskset -c 0,1 trenvik_bench_session ...   (as on a machine of two cores)
//
// 10,000 and 100,000 records; --million (or TRENVIK_BENCH_MILLION=1) adds 1,000,000,
// which takes several minutes. To profile the phases by hand:
//
//   trenvik_bench_session --write-store RECORDS FOLDER   (password bench秘密)
//   perf record -k CLOCK_MONOTONIC ... trenvik_bench_session --session-once FOLDER
//
// --session-once opens, saves and sorts once, and prints its memory figures and each
// phase's CLOCK_MONOTONIC start and end (for perf report --time).

#include "bench/Lbzip2.h"
#include "bench/OneCore.h"
#include "bench/PlainBzip2.h"
#include "bench/RatioReporter.h"
#include "bench/SessionDriver.h"
#include "bench/SessionGoals.h"
#include "bench/SessionMemory.h"
#include "bench/SessionStores.h"
#include "platform/JapaneseFonts.h"
#include "platform/TrenvikApplication.h"
#include "store/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace trenvik;
using namespace trenvik::bench;

constexpr int SortColumns = 7; // every column but the DBID, which is the order a store opens in

// Runs a benchmark's body; a failing step ends the benchmark with its reason.
template <typename Body> void FailingWithReason(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// From the password accepted to the list's first paint finished.
void Open(benchmark::State& state, SessionStores& stores, bool oneCore, IdOrder order) {
    FailingWithReason(state, [&] {
        const OneCore cores(oneCore);
        SessionDriver driver(stores.of(state.range(0), order).folder.path());
        for (auto _ : state) {
            state.PauseTiming();
            driver.open(SessionPassword, [&] { state.ResumeTiming(); });
            state.PauseTiming();
            driver.closeList();
            state.ResumeTiming();
        }
    });
}

// From the click on 保存 to the store file replaced.
void Save(benchmark::State& state, SessionStores& stores, bool oneCore) {
    FailingWithReason(state, [&] {
        const OneCore cores(oneCore);
        SessionDriver driver(stores.of(state.range(0)).folder.path());
        driver.open(SessionPassword);
        for (auto _ : state) {
            driver.save();
        }
        driver.closeList();
    });
}

// From the click on a heading to the list painted in the new order; each sort starts
// from the rows in ID order.
void HeadingSort(benchmark::State& state, SessionStores& stores, int column) {
    FailingWithReason(state, [&] {
        SessionDriver driver(stores.of(state.range(0)).folder.path());
        driver.open(SessionPassword);
        for (auto _ : state) {
            state.PauseTiming();
            driver.sortBy(0);
            state.ResumeTiming();
            driver.sortBy(column);
        }
        driver.closeList();
    });
}

// An ID in the middle of every store of 10,000 records or more.
const char* const ShownId = "5000";

std::string SortName(int column) {
    return "heading-sort-" + std::to_string(column);
}

// The machine is shared: the fastest of several runs is the one least disturbed.
int RepetitionsAt(std::int64_t size) {
    return size >= 1000000 ? 3 : 5;
}

// Work on the GUI thread alone is timed in process CPU time; the codec and its baselines in real
// time, as the codec's threads' CPU time is not what a user waits.
enum class Timing { ProcessCpu, Real };

const char* const OneCoreSuffix = "-one-core";
// The same records saved in the order the list shows them, at the largest size.
const char* const DbidOrderSuffix = "-dbid-order";

// Registers the benchmarks of one run over its stores, each end-to-end figure beside its
// baseline of the same size, their repetitions taking turns; trenvik-cli's usage goes to
// cliUsages.
class Registrar final {
public:
    Registrar(SessionStores& stores, CliUsages& cliUsages) : m_stores(stores), m_cliUsages(cliUsages) {}

    void registerAll(std::int64_t size, bool largest) {
        registerCodec("plain-decompress", size, [this](benchmark::State& state) {
            const SessionStore& store = m_stores.of(state.range(0));
            MeasurePlainDecompression(state, store.compressed, store.text.size());
        });
        registerLbzip2("lbzip2-decompress", size, [](const SessionStore& store) {
            return std::vector<std::string>{"-d", "-c", store.compressedPath()};
        });
        for (const bool oneCore : {false, true}) {
            registerCodec(
                std::string("open") + (oneCore ? OneCoreSuffix : ""), size,
                [this, oneCore](benchmark::State& state) { Open(state, m_stores, oneCore, IdOrder::Numeric); });
            registerCli("cli-check", {"check"}, size, oneCore);
        }
        registerCli("cli-export-csv", {"export", "--format", "csv"}, size, false);
        registerCli("cli-show", {"show", ShownId}, size, false);
        if (largest) {
            registerCodec(std::string("open") + DbidOrderSuffix, size,
                          [this](benchmark::State& state) { Open(state, m_stores, false, IdOrder::Dbid); });
            registerCli("cli-show", {"show", ShownId}, size, false, IdOrder::Dbid);
        }
        for (int column = 1; column <= SortColumns; ++column) {
            registerTimed(SortName(column), size, Timing::ProcessCpu,
                          [this, column](benchmark::State& state) { HeadingSort(state, m_stores, column); });
        }
        registerCodec("plain-compress", size, [this](benchmark::State& state) {
            MeasurePlainCompression(state, m_stores.of(state.range(0)).text);
        });
        registerLbzip2("lbzip2-compress", size, [](const SessionStore& store) {
            return std::vector<std::string>{"-9", "-c", store.textPath()};
        });
        for (const bool oneCore : {false, true}) {
            registerCodec(std::string("save") + (oneCore ? OneCoreSuffix : ""), size,
                          [this, oneCore](benchmark::State& state) { Save(state, m_stores, oneCore); });
        }
    }

private:
    static void registerTimed(const std::string& name, std::int64_t size, Timing timing,
                              std::function<void(benchmark::State&)> function) {
        benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name.c_str(), std::move(function))
                                                         ->Arg(size)
                                                         ->Unit(benchmark::kMillisecond)
                                                         ->Repetitions(RepetitionsAt(size));
        if (timing == Timing::Real) {
            registered->UseRealTime();
        } else {
            registered->MeasureProcessCPUTime();
        }
    }

    static void registerCodec(const std::string& name, std::int64_t size,
                              std::function<void(benchmark::State&)> function) {
        registerTimed(name, size, Timing::Real, std::move(function));
    }

    // The figures are the child's time from start to end and its peak memory.
    void registerCli(const std::string& name, const std::vector<std::string>& arguments, std::int64_t size,
                     bool oneCore, IdOrder order = IdOrder::Numeric) {
        const std::string shown =
            name + (oneCore ? OneCoreSuffix : "") + (order == IdOrder::Dbid ? DbidOrderSuffix : "");
        benchmark::RegisterBenchmark(shown.c_str(),
                                     [this, arguments, shown, oneCore, order](benchmark::State& state) {
                                         runCli(state, arguments, shown, oneCore, order);
                                     })
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(RepetitionsAt(size))
            ->UseManualTime();
    }

    void runCli(benchmark::State& state, const std::vector<std::string>& arguments, const std::string& name,
                bool oneCore, IdOrder order) {
        FailingWithReason(state, [&] {
            const OneCore cores(oneCore);
            std::vector<std::string> withStore = arguments;
            withStore.insert(withStore.begin() + 1, m_stores.of(state.range(0), order).path());
            withStore.emplace_back("--password-stdin");
            for (auto _ : state) {
                const ChildUsage usage = RunCli(withStore);
                state.SetIterationTime(usage.wallSeconds);
                m_cliUsages[{name, state.range(0)}] = usage;
            }
        });
    }

    // lbzip2 on as many threads as the codec has, from its start to its end, where it is installed.
    void registerLbzip2(const std::string& name, std::int64_t size,
                        std::function<std::vector<std::string>(const SessionStore&)> arguments) {
        if (!m_lbzip2) {
            return;
        }
        benchmark::RegisterBenchmark(
            name.c_str(),
            [this, arguments](benchmark::State& state) {
                FailingWithReason(state, [&] {
                    std::vector<std::string> argv = {*m_lbzip2, "-n", std::to_string(CodecThreads())};
                    const std::vector<std::string> rest = arguments(m_stores.of(state.range(0)));
                    argv.insert(argv.end(), rest.begin(), rest.end());
                    for (auto _ : state) {
                        const ChildUsage usage = RunChild(argv, {}, false);
                        if (usage.exitStatus != 0) {
                            throw std::runtime_error("lbzip2 failed");
                        }
                        state.SetIterationTime(usage.wallSeconds);
                    }
                });
            })
            ->Arg(size)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(RepetitionsAt(size))
            ->UseManualTime();
    }

    SessionStores& m_stores;
    CliUsages& m_cliUsages;
    const std::optional<std::string> m_lbzip2 = Lbzip2Path();
};

// The least share of the serial codec time threads can take over a store's blocks, each
// block being one thread's work.
double BlockFloor(const SessionStore& store, unsigned threads) {
    const auto blocks = static_cast<double>(std::max<std::size_t>(1, store.blocks));
    return std::ceil(blocks / threads) / blocks;
}

void PrintRatios(const RatioReporter& reporter, SessionStores& stores, const std::vector<std::int64_t>& sizes) {
    using namespace SessionGoals;
    const unsigned threads = CodecThreads();
    std::printf(
        "\nratios (fastest of the repetitions; the codec, lbzip2 and trenvik-cli in real time, sorts in process "
        "CPU time), machine cores %u, cores this run may use (codec threads, lbzip2 -n) %u, and 1 on one core:\n",
        std::thread::hardware_concurrency(), threads);
    // What several cores reach is held to its goal only where there are several; the block
    // floor at the largest store, where the blocks are many.
    const auto onSeveral = [threads](std::int64_t size, double goal) {
        return threads > 1 ? At(size, goal) : std::nullopt;
    };
    const auto aboveFloor = [&](std::int64_t size, double allowance) {
        const double floor = BlockFloor(stores.of(size), threads);
        return threads > 1 && size >= 1000000 ? std::optional(FloorAllowance * floor + allowance) : std::nullopt;
    };
    for (const std::int64_t size : sizes) {
        std::printf("  block floor @%lld: %zu blocks on %u threads, %.3g of the serial time\n",
                    static_cast<long long>(size), stores.of(size).blocks, threads,
                    BlockFloor(stores.of(size), threads));
        reporter.printRatio("open", "lbzip2-decompress", size, onSeveral(size, OpenToLbzip2));
        reporter.printRatio("cli-check", "lbzip2-decompress", size, onSeveral(size, CheckToLbzip2));
        reporter.printRatio("save", "lbzip2-compress", size, onSeveral(size, SaveToLbzip2));
        reporter.printRatio("open", "plain-decompress", size, aboveFloor(size, OpenAboveFloor));
        reporter.printRatio("cli-check", "plain-decompress", size, aboveFloor(size, CheckAboveFloor));
        reporter.printRatio("save", "plain-compress", size, aboveFloor(size, SaveAboveFloor));
        reporter.printRatio("cli-export-csv", "cli-check", size, At(size, ExportToCheck));
        reporter.printRatio("cli-show", "cli-check", size);
        reporter.printRatio(std::string("open") + DbidOrderSuffix, "open", size);
        reporter.printRatio(std::string("cli-show") + DbidOrderSuffix, "cli-show", size);
    }
    for (const std::int64_t size : sizes) {
        reporter.printRatio("open-one-core", "plain-decompress", size, At(size, OpenOnOneCore));
        reporter.printRatio("save-one-core", "plain-compress", size, SaveOnOneCore);
        reporter.printRatio("cli-check-one-core", "plain-decompress", size, At(size, CheckOnOneCore));
    }
    for (const std::int64_t size : sizes) {
        for (int column = 1; column <= SortColumns; ++column) {
            reporter.printRatio(SortName(column), "plain-decompress", size,
                                size >= 1000000 ? std::optional(HeadingSortOfAMillion) : std::nullopt);
        }
    }
}

// Takes --million out of the arguments the benchmark library reads.
bool TakeMillionFlag(int& argc, char** argv) {
    bool found = qEnvironmentVariableIntValue("TRENVIK_BENCH_MILLION") != 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--million") == 0) {
            found = true;
            std::memmove(argv + i, argv + i + 1, static_cast<std::size_t>(argc - i) * sizeof(char*));
            --argc;
            --i;
        }
    }
    return found;
}

// The benchmarks, then their ratios and each phase's memory.
int RunBenchmarks(int argc, char** argv) {
    std::vector<std::int64_t> sizes = {10000, 100000};
    if (TakeMillionFlag(argc, argv)) {
        sizes.push_back(1000000);
    }
    SessionStores stores;
    CliUsages cliUsages;
    Registrar registrar(stores, cliUsages);
    for (const std::int64_t size : sizes) {
        registrar.registerAll(size, size == sizes.back());
    }
    if (!InitializeInterleaved(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter, stores, sizes);
    PrintSessionMemory(stores, sizes, cliUsages);
    benchmark::Shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The user's setting: Japanese, and no screen needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANG", "ja_JP.UTF-8");
    TrenvikApplication app(argc, argv);
    InstallFontSubstitutions();
    try {
        if (argc == 3 && std::strcmp(argv[1], SessionOnceFlag) == 0) {
            return RunSessionOnce(QString::fromLocal8Bit(argv[2]));
        }
        if (argc == 4 && std::strcmp(argv[1], "--write-store") == 0) {
            return WriteStore(argv[2], QString::fromLocal8Bit(argv[3]));
        }
        return RunBenchmarks(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trenvik_bench_session: %s\n", error.what());
        return 1;
    }
}
