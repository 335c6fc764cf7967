// What a user waits for, end to end: opening the store into a painted list, saving it,
// a heading sort, and trenvik-cli's check and export, each against plain bzip2 of the
// same text in the same run, with the peak resident memory of each phase.
//
//   trenvik_bench_session [--million] [benchmark options]
//
// 10,000 and 100,000 records; --million (or TRENVIK_BENCH_MILLION=1) adds 1,000,000,
// which takes several minutes. To profile the phases by hand:
//
//   trenvik_bench_session --write-store RECORDS FOLDER   (password bench秘密)
//   perf record -k CLOCK_MONOTONIC ... trenvik_bench_session --session-once FOLDER
//
// --session-once opens, saves and sorts once, and prints its memory figures and each
// phase's CLOCK_MONOTONIC start and end (for perf report --time).

#include "GeneratedStore.h"
#include "JapaneseFonts.h"
#include "OneCore.h"
#include "PlainBzip2.h"
#include "ProcessMemory.h"
#include "RatioReporter.h"
#include "SessionDriver.h"
#include "StoreFile.h"
#include "TrenvikApplication.h"
#include "WholeStore.h"
#include "WorkerPool.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace trenvik;

const std::string Password = "bench\x94\xe9\x96\xa7"; // bench秘密 in code page 932
const QString TypedPassword = QStringLiteral("bench秘密");
const char* const SessionOnceFlag = "--session-once";
constexpr int SortColumns = 7; // every column but the DBID, which is the order a store opens in
constexpr double Megabyte = 1024.0 * 1024.0;

std::vector<std::int64_t> Sizes = {10000, 100000};

std::string StorePath(const QString& folder) {
    return (folder + QStringLiteral("/Activation.db")).toStdString();
}

// One generated store on disk, with its text and plain bzip2 of it for the baselines.
struct Store {
    QTemporaryDir folder;
    std::string text;
    std::string compressed;

    std::string path() const { return StorePath(folder.path()); }
};

const Store& StoreOf(std::int64_t records) {
    static std::map<std::int64_t, std::unique_ptr<Store>> stores;
    std::unique_ptr<Store>& store = stores[records];
    if (!store) {
        store = std::make_unique<Store>();
        const StringList lines = bench::GeneratedLines(static_cast<std::size_t>(records));
        store->text = StoreText(lines);
        store->compressed = bench::PlainCompress(store->text);
        test::SaveStore(store->path(), lines, Password);
    }
    return *store;
}

// Runs a benchmark's body; a failing step ends the benchmark with its reason.
template <typename Body> void FailingWithReason(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void PlainDecompression(benchmark::State& state) {
    const Store& store = StoreOf(state.range(0));
    bench::MeasurePlainDecompression(state, store.compressed, store.text.size());
}

void PlainCompression(benchmark::State& state) {
    bench::MeasurePlainCompression(state, StoreOf(state.range(0)).text);
}

// From the password accepted to the list's first paint finished.
void Open(benchmark::State& state, bool oneCore) {
    FailingWithReason(state, [&] {
        const bench::OneCore cores(oneCore);
        bench::SessionDriver driver(StoreOf(state.range(0)).folder.path());
        for (auto _ : state) {
            state.PauseTiming();
            driver.open(TypedPassword, [&] { state.ResumeTiming(); });
            state.PauseTiming();
            driver.closeList();
            state.ResumeTiming();
        }
    });
}

// From the click on 保存 to the store file replaced.
void Save(benchmark::State& state, bool oneCore) {
    FailingWithReason(state, [&] {
        const bench::OneCore cores(oneCore);
        bench::SessionDriver driver(StoreOf(state.range(0)).folder.path());
        driver.open(TypedPassword);
        for (auto _ : state)
            driver.save();
        driver.closeList();
    });
}

// From the click on a heading to the list painted in the new order; each sort starts
// from the rows in ID order.
void HeadingSort(benchmark::State& state, int column) {
    FailingWithReason(state, [&] {
        bench::SessionDriver driver(StoreOf(state.range(0)).folder.path());
        driver.open(TypedPassword);
        for (auto _ : state) {
            state.PauseTiming();
            driver.sortBy(0);
            state.ResumeTiming();
            driver.sortBy(column);
        }
        driver.closeList();
    });
}

std::string SortName(int column) {
    return "heading-sort-" + std::to_string(column);
}

// trenvik-cli as a user runs it; the figures are the child's time from start to end and its peak memory.
std::map<std::pair<std::string, std::int64_t>, bench::ChildUsage> CliUsage;

bench::ChildUsage RunCli(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {TRENVIK_CLI_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    bench::ChildUsage usage = bench::RunChild(argv, TypedPassword.toStdString() + "\n", false);
    if (usage.exitStatus != 0)
        throw std::runtime_error("trenvik-cli " + arguments.front() + " ended with " +
                                 std::to_string(usage.exitStatus));
    return usage;
}

void Cli(benchmark::State& state, const std::vector<std::string>& arguments, const std::string& name, bool oneCore) {
    FailingWithReason(state, [&] {
        const bench::OneCore cores(oneCore);
        std::vector<std::string> withStore = arguments;
        withStore.insert(withStore.begin() + 1, StoreOf(state.range(0)).path());
        withStore.push_back("--password-stdin");
        for (auto _ : state) {
            const bench::ChildUsage usage = RunCli(withStore);
            state.SetIterationTime(usage.wallSeconds);
            CliUsage[{name, state.range(0)}] = usage;
        }
    });
}

// The machine is shared: the fastest of several runs is the one least disturbed.
int RepetitionsAt(std::int64_t size) {
    return size >= 1000000 ? 3 : 5;
}

// Work on the GUI thread alone is timed in process CPU time; the codec and its baselines in real
// time, as the codec's threads' CPU time is not what a user waits.
enum class Timing { ProcessCpu, Real };

void Register(const std::string& name, std::function<void(benchmark::State&)> function, std::int64_t size,
              Timing timing = Timing::ProcessCpu) {
    benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name.c_str(), std::move(function))
                                                     ->Arg(size)
                                                     ->Unit(benchmark::kMillisecond)
                                                     ->Repetitions(RepetitionsAt(size));
    if (timing == Timing::Real)
        registered->UseRealTime();
    else
        registered->MeasureProcessCPUTime();
}

void RegisterCodec(const std::string& name, std::function<void(benchmark::State&)> function, std::int64_t size) {
    Register(name, std::move(function), size, Timing::Real);
}

const char* const OneCoreSuffix = "-one-core";

void RegisterCli(const std::string& name, std::vector<std::string> arguments, std::int64_t size, bool oneCore = false) {
    const std::string shown = oneCore ? name + OneCoreSuffix : name;
    benchmark::RegisterBenchmark(shown.c_str(), [=](benchmark::State& state) { Cli(state, arguments, shown, oneCore); })
        ->Arg(size)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(RepetitionsAt(size))
        ->UseManualTime();
}

// Each end-to-end figure beside its baseline of the same size; their repetitions take turns.
void RegisterAll() {
    for (const std::int64_t size : Sizes) {
        RegisterCodec("plain-decompress", PlainDecompression, size);
        for (const bool oneCore : {false, true}) {
            RegisterCodec(
                std::string("open") + (oneCore ? OneCoreSuffix : ""),
                [oneCore](benchmark::State& state) { Open(state, oneCore); }, size);
            RegisterCli("cli-check", {"check"}, size, oneCore);
        }
        RegisterCli("cli-export-csv", {"export", "--format", "csv"}, size);
        for (int column = 1; column <= SortColumns; ++column)
            Register(
                SortName(column), [column](benchmark::State& state) { HeadingSort(state, column); }, size);
        RegisterCodec("plain-compress", PlainCompression, size);
        for (const bool oneCore : {false, true})
            RegisterCodec(
                std::string("save") + (oneCore ? OneCoreSuffix : ""),
                [oneCore](benchmark::State& state) { Save(state, oneCore); }, size);
    }
}

// --- Memory: each store opened, saved and sorted once in a fresh process of its own,
// whose peak is read per phase, so that no earlier phase's leftovers count. ---

struct SessionMemory {
    std::size_t baseline = 0; // the start window shown, nothing opened
    std::size_t openPeak = 0;
    std::size_t afterOpen = 0;
    std::size_t savePeak = 0;
    std::size_t beforeSort = 0;
    std::size_t sortPeak = 0;
    double firstOpenCpu = 0; // the first open of the process, with every cache cold
};

double ClockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// In a process of its own: one open, save and sort; prints the figures for the parent,
// then when each phase began and ended.
int RunSessionOnce(const QString& storeFolder) {
    bench::SessionDriver driver(storeFolder);
    SessionMemory memory;
    std::string phases;
    const auto phase = [&](const char* name, double start) {
        phases +=
            " " + std::string(name) + " " + std::to_string(start) + " " + std::to_string(ClockSeconds(CLOCK_MONOTONIC));
    };
    memory.baseline = bench::ResidentBytes();
    bench::ResetPeakResident();
    double started = 0;
    double cpuStarted = 0;
    driver.open(TypedPassword, [&] {
        started = ClockSeconds(CLOCK_MONOTONIC);
        cpuStarted = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    });
    memory.firstOpenCpu = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStarted;
    phase("open", started);
    memory.openPeak = bench::PeakResidentBytes();
    memory.afterOpen = bench::ResidentBytes();
    bench::ResetPeakResident();
    started = ClockSeconds(CLOCK_MONOTONIC);
    driver.save();
    phase("save", started);
    memory.savePeak = bench::PeakResidentBytes();
    memory.beforeSort = bench::ResidentBytes();
    bench::ResetPeakResident();
    started = ClockSeconds(CLOCK_MONOTONIC);
    driver.sortBy(5);
    phase("sort", started);
    memory.sortPeak = bench::PeakResidentBytes();
    driver.closeList();
    std::printf("%zu %zu %zu %zu %zu %zu %.6f\nphases:%s\n", memory.baseline, memory.openPeak, memory.afterOpen,
                memory.savePeak, memory.beforeSort, memory.sortPeak, memory.firstOpenCpu, phases.c_str());
    return 0;
}

int WriteStore(const char* records, const QString& folder) {
    test::SaveStore(StorePath(folder), bench::GeneratedLines(std::stoul(records)), Password);
    return 0;
}

SessionMemory SessionMemoryOf(std::int64_t records) {
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const bench::ChildUsage child =
        bench::RunChild({self, SessionOnceFlag, StoreOf(records).folder.path().toStdString()}, {}, true);
    SessionMemory memory;
    std::istringstream figures(child.output);
    if (child.exitStatus != 0 || !(figures >> memory.baseline >> memory.openPeak >> memory.afterOpen >>
                                   memory.savePeak >> memory.beforeSort >> memory.sortPeak >> memory.firstOpenCpu))
        throw std::runtime_error("the memory run failed: " + child.output);
    return memory;
}

std::string At(const char* what, std::int64_t records) {
    return std::string(what) + " @" + std::to_string(records);
}

double PerText(std::size_t bytes, std::size_t baseline, std::int64_t records) {
    return (static_cast<double>(bytes) - static_cast<double>(baseline)) /
           static_cast<double>(StoreOf(records).text.size());
}

// The goals hold from 100,000 records on; below, what every process holds anyway
// outweighs the records.
std::optional<double> GoalAt(std::int64_t records, double goal) {
    return records >= 100000 ? std::optional(goal) : std::nullopt;
}

double Mb(std::size_t bytes) {
    return static_cast<double>(bytes) / Megabyte;
}

void PrintMemory() {
    using bench::RatioReporter;
    const SessionMemory oneRecord = SessionMemoryOf(1);
    const std::size_t cliBaseline = RunCli({"check", StoreOf(1).path(), "--password-stdin"}).peakResidentBytes;
    std::printf("\nmemory (peak resident set of each phase; each size in a process of its own):\n"
                "  the start window alone %.1f MB; the list window over one record %.1f MB; "
                "trenvik-cli check of one record %.1f MB\n",
                Mb(oneRecord.baseline), Mb(oneRecord.afterOpen), Mb(cliBaseline));
    for (const std::int64_t records : Sizes) {
        const SessionMemory memory = SessionMemoryOf(records);
        std::printf("  @%lld: text %.1f MB; start window %.1f MB; open peak %.1f, after open %.1f; save peak %.1f; "
                    "sort peak %.1f MB; first open %.3f s CPU\n",
                    static_cast<long long>(records), Mb(StoreOf(records).text.size()), Mb(memory.baseline),
                    Mb(memory.openPeak), Mb(memory.afterOpen), Mb(memory.savePeak), Mb(memory.sortPeak),
                    memory.firstOpenCpu);
        // What each phase holds above where it started, or above the program's fixed cost.
        struct Figure {
            const char* label;
            std::size_t bytes;
            std::size_t above;
            std::optional<double> goal;
        };
        const Figure figures[] = {
            {"after open above start window", memory.afterOpen, memory.baseline, GoalAt(records, 2.5)},
            {"after open above one-record list", memory.afterOpen, oneRecord.afterOpen, std::nullopt},
            {"open peak above start window", memory.openPeak, memory.baseline, std::nullopt},
            {"save peak above start window", memory.savePeak, memory.baseline, GoalAt(records, 3.0)},
            {"save peak above one-record list", memory.savePeak, oneRecord.afterOpen, std::nullopt},
            {"save peak above after open", memory.savePeak, memory.afterOpen, std::nullopt},
            {"sort peak above its start", memory.sortPeak, memory.beforeSort, std::nullopt},
        };
        for (const Figure& figure : figures)
            RatioReporter::printFigure(At(figure.label, records) + " / text",
                                       PerText(figure.bytes, figure.above, records), figure.goal);
        for (const char* command : {"cli-export-csv", "cli-check"}) {
            const auto usage = CliUsage.find({command, records});
            if (usage == CliUsage.end())
                continue;
            const bool exporting = std::strcmp(command, "cli-export-csv") == 0;
            RatioReporter::printFigure(At(command, records) + " peak above one-record check / text",
                                       PerText(usage->second.peakResidentBytes, cliBaseline, records),
                                       exporting ? GoalAt(records, 3.0) : std::nullopt);
        }
    }
}

void PrintRatios(const bench::RatioReporter& reporter) {
    const unsigned threads = CodecThreads();
    std::printf("\nratios (fastest of the repetitions; the codec and trenvik-cli in real time, sorts in process CPU "
                "time), codec threads: %u, and 1 on one core:\n",
                threads);
    // What several cores reach is held to its goal only where there are several.
    const auto onSeveral = [threads](std::int64_t size, double goal) {
        return threads > 1 ? GoalAt(size, goal) : std::nullopt;
    };
    for (const std::int64_t size : Sizes)
        reporter.printRatio("open", "plain-decompress", size, onSeveral(size, 0.65));
    for (const std::int64_t size : Sizes)
        reporter.printRatio("open-one-core", "plain-decompress", size, GoalAt(size, 1.3));
    for (const std::int64_t size : Sizes)
        reporter.printRatio("save", "plain-compress", size, onSeveral(size, 0.60));
    for (const std::int64_t size : Sizes)
        reporter.printRatio("save-one-core", "plain-compress", size, 1.1);
    for (const std::int64_t size : Sizes)
        reporter.printRatio("cli-check", "plain-decompress", size, onSeveral(size, 0.60));
    for (const std::int64_t size : Sizes)
        reporter.printRatio("cli-check-one-core", "plain-decompress", size, GoalAt(size, 1.3));
    for (const std::int64_t size : Sizes)
        reporter.printRatio("cli-export-csv", "plain-decompress", size);
    for (const std::int64_t size : Sizes)
        for (int column = 1; column <= SortColumns; ++column)
            reporter.printRatio(SortName(column), "plain-decompress", size,
                                size >= 1000000 ? std::optional(0.25) : std::nullopt);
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

} // namespace

int main(int argc, char** argv) {
    // The user's setting: Japanese, and no screen needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANG", "ja_JP.UTF-8");
    TrenvikApplication app(argc, argv);
    InstallFontSubstitutions();
    try {
        if (argc == 3 && std::strcmp(argv[1], SessionOnceFlag) == 0)
            return RunSessionOnce(QString::fromLocal8Bit(argv[2]));
        if (argc == 4 && std::strcmp(argv[1], "--write-store") == 0)
            return WriteStore(argv[2], QString::fromLocal8Bit(argv[3]));
        if (TakeMillionFlag(argc, argv))
            Sizes.push_back(1000000);
        RegisterAll();
        if (!bench::InitializeInterleaved(argc, argv))
            return 1;
        bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        PrintRatios(reporter);
        PrintMemory();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trenvik_bench_session: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
