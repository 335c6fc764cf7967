/*
 * Measures the resident memory that opening, saving and sorting a store takes, and prints it per
 * byte of the store's text. Each measured session is this same executable started again:
 * RunSessionOnce drives the windows in the child, while SessionFiguresOf starts it and waits for
 * its figures. The two halves meet in the child's exit status and first output line, so the
 * printing there and the extraction here must keep the same fields in the same order.
 * PrintSessionMemory runs a one-record session first, and the figures of the larger stores are set
 * against it.
 */
#include "bench/SessionMemory.h"

#include "bench/OneCore.h"
#include "bench/ProcessMemory.h"
#include "bench/RatioReporter.h"
#include "bench/SessionDriver.h"
#include "bench/SessionGoals.h"
#include "store/WorkerPool.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace trenvik::bench {

namespace {

constexpr double Megabyte = 1024.0 * 1024.0;

// Sizes are in bytes. Each peak covers the time since the reset before its phase, not since the
// process began.
struct SessionFigures {
    std::size_t baseline = 0; // the start window shown, nothing opened
    std::size_t openPeak = 0;
    std::size_t afterOpen = 0;
    std::size_t savePeak = 0;
    // Read after the save, so that what the save leaves behind is not charged to the sort.
    std::size_t beforeSort = 0;
    std::size_t sortPeak = 0;
    double firstOpenCpu = 0; // the first open of the process, with every cache cold
};

// With CLOCK_PROCESS_CPUTIME_ID the result adds up the time of all the process's threads, so a
// difference can exceed the elapsed time that CLOCK_MONOTONIC gives.
double ClockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// On one core the codec runs on one thread, as on a machine of one core.
SessionFigures SessionFiguresOf(const SessionStore& store, bool oneCore = false) {
    // Stays in scope until the function returns, and so spans the child's whole run.
    const OneCore cores(oneCore);
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const ChildUsage child = RunChild({self, SessionOnceFlag, store.folder.path().toStdString()}, {}, true);
    SessionFigures memory;
    std::istringstream figures(child.output);
    // Extraction stops after the seventh number, so the line of phases that follows is ignored. A
    // failed exit, or output that does not begin with the seven numbers, throws with the child's
    // output as the explanation.
    if (child.exitStatus != 0 || !(figures >> memory.baseline >> memory.openPeak >> memory.afterOpen >>
                                   memory.savePeak >> memory.beforeSort >> memory.sortPeak >> memory.firstOpenCpu)) {
        throw std::runtime_error("the memory run failed: " + child.output);
    }
    return memory;
}

// Builds a figure's label: "cli-check" and 100000 give "cli-check @100000". SessionGoals::At is a
// different function, which decides whether a goal applies at a size.
std::string At(const char* what, std::int64_t records) {
    return std::string(what) + " @" + std::to_string(records);
}

// Both sizes become double before the subtraction, so a figure below its baseline comes out
// negative instead of wrapping around. With 350 MB held, a baseline of 100 MB and 100 MB of text
// the result is 2.5. The text must not be empty.
double PerText(std::size_t bytes, std::size_t baseline, const SessionStore& store) {
    return (static_cast<double>(bytes) - static_cast<double>(baseline)) / static_cast<double>(store.text.size());
}

double Mb(std::size_t bytes) {
    return static_cast<double>(bytes) / Megabyte;
}

// What each phase of one session holds above where it started, or above the program's fixed cost;
// cores says where the session ran, when not on every core.
void PrintSessionFigures(const SessionStore& store, std::int64_t records, const SessionFigures& memory,
                         const SessionFigures& oneRecord, const char* cores, unsigned threads) {
    const double text = static_cast<double>(store.text.size());
    // Spreads the threads' fixed allowance over the text, to make it a ratio like the rest. For 64
    // MB of text, 4 threads at 8 MB each add 32 / 64 = 0.5, which raises a goal of 2.5 to 3.0.
    // Small stores get no goal.
    const auto goal = [&](double perText, double perThread) {
        return SessionGoals::At(records, perText + perThread * threads / text);
    };
    std::printf("  @%lld%s: text %.1f MB; start window %.1f MB; open peak %.1f, after open %.1f; save peak %.1f; "
                "sort peak %.1f MB; first open %.3f s CPU\n",
                static_cast<long long>(records), cores, Mb(store.text.size()), Mb(memory.baseline), Mb(memory.openPeak),
                Mb(memory.afterOpen), Mb(memory.savePeak), Mb(memory.sortPeak), memory.firstOpenCpu);
    struct Figure {
        const char* label;
        std::size_t bytes;
        std::size_t above;
        std::optional<double> goal;
    };
    // Each row is what was held, then what it is measured above. Rows with std::nullopt are
    // printed for comparison and bound nothing.
    const Figure figures[] = {
        {"after open above start window", memory.afterOpen, memory.baseline,
         goal(SessionGoals::AfterOpen, SessionGoals::AfterOpenPerThread)},
        {"after open above one-record list", memory.afterOpen, oneRecord.afterOpen, std::nullopt},
        {"open peak above start window", memory.openPeak, memory.baseline, std::nullopt},
        {"save peak above start window", memory.savePeak, memory.baseline,
         goal(SessionGoals::SavePeak, SessionGoals::SavePeakPerThread)},
        {"save peak above one-record list", memory.savePeak, oneRecord.afterOpen, std::nullopt},
        {"save peak above after open", memory.savePeak, memory.afterOpen, std::nullopt},
        {"sort peak above its start", memory.sortPeak, memory.beforeSort, std::nullopt},
    };
    for (const Figure& figure : figures) {
        RatioReporter::printFigure(At(figure.label, records) + cores + " / text",
                                   PerText(figure.bytes, figure.above, store), figure.goal);
    }
}

} // namespace

// Each phase follows one pattern: reset the peak, run the step, then read the peak before the next
// reset discards it. Moving a reading past a reset would charge it to the wrong phase.
int RunSessionOnce(const QString& storeFolder) {
    SessionDriver driver(storeFolder);
    SessionFigures memory;
    std::string phases;
    // Takes the current moment as the phase's end, so it has to be called directly after the step
    // it names.
    const auto phase = [&](const char* name, double start) {
        phases +=
            " " + std::string(name) + " " + std::to_string(start) + " " + std::to_string(ClockSeconds(CLOCK_MONOTONIC));
    };
    memory.baseline = ResidentBytes();
    ResetPeakResident();
    double started = 0;
    double cpuStarted = 0;
    // The clocks start when the prompt accepts the password, which leaves the typing out of the
    // time. The peak was reset earlier, so openPeak does include the prompt.
    driver.open(SessionPassword, [&] {
        started = ClockSeconds(CLOCK_MONOTONIC);
        cpuStarted = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    });
    memory.firstOpenCpu = ClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStarted;
    phase("open", started);
    memory.openPeak = PeakResidentBytes();
    memory.afterOpen = ResidentBytes();
    ResetPeakResident();
    started = ClockSeconds(CLOCK_MONOTONIC);
    driver.save();
    phase("save", started);
    memory.savePeak = PeakResidentBytes();
    memory.beforeSort = ResidentBytes();
    ResetPeakResident();
    started = ClockSeconds(CLOCK_MONOTONIC);
    driver.sortBy(5);
    phase("sort", started);
    memory.sortPeak = PeakResidentBytes();
    // Closed after the last reading, so that tearing down the list affects no figure.
    driver.closeList();
    std::printf("%zu %zu %zu %zu %zu %zu %.6f\nphases:%s\n", memory.baseline, memory.openPeak, memory.afterOpen,
                memory.savePeak, memory.beforeSort, memory.sortPeak, memory.firstOpenCpu, phases.c_str());
    return 0;
}

void PrintSessionMemory(SessionStores& stores, const std::vector<std::int64_t>& sizes, const CliUsages& cliUsages) {
    const SessionFigures oneRecord = SessionFiguresOf(stores.of(1));
    const std::size_t cliBaseline = RunCli({"check", stores.of(1).path(), "--password-stdin"}).peakResidentBytes;
    std::printf(
        "\nmemory (peak resident set of each phase; each size in a process of its own, on every core and "
        "then on one; the goals allow for each codec thread's state, on as many threads as the blocks need, of %u):\n"
        "  the start window alone %.1f MB; the list window over one record %.1f MB; "
        "trenvik-cli check of one record %.1f MB\n",
        CodecThreads(), Mb(oneRecord.baseline), Mb(oneRecord.afterOpen), Mb(cliBaseline));
    for (const std::int64_t records : sizes) {
        const SessionStore& store = stores.of(records);
        // Both sessions use the same folder, so the one on one core opens the file that the first
        // session saved.
        for (const bool oneCore : {false, true}) {
            PrintSessionFigures(store, records, SessionFiguresOf(store, oneCore), oneRecord,
                                oneCore ? " on one core" : "",
                                oneCore ? 1 : ThreadsForBlocks(store.blocks, CodecThreads()));
        }
        for (const char* command : {"cli-export-csv", "cli-check"}) {
            const auto usage = cliUsages.find({command, records});
            // A command that has no recorded usage at this size is passed over without a figure.
            if (usage == cliUsages.end()) {
                continue;
            }
            const bool exporting = std::strcmp(command, "cli-export-csv") == 0;
            RatioReporter::printFigure(At(command, records) + " peak above one-record check / text",
                                       PerText(usage->second.peakResidentBytes, cliBaseline, store),
                                       exporting ? SessionGoals::At(records, SessionGoals::ExportPeak) : std::nullopt);
        }
    }
}

} // namespace trenvik::bench
