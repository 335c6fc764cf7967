/*
 * Measures what the record list costs on 100,000 generated records, from filling and sorting to
 * searching and counting, and sets it against unsealing the store or filling the list. The list
 * benchmarks show the shared Lines() in models of their own, and steps that only put a table back
 * run with the clock stopped. main() sets the locale first, registers the benchmarks before the
 * command line is read, and asks the reporter for ratios only after the run has given it figures.
 * The heap a filled model takes is measured last.
 */
#include "bench/GeneratedStore.h"
#include "bench/RatioReporter.h"
#include "store/RecordRow.h"
#include "store/SimpleXOR.h"
#include "tests/support/WholeStore.h"
#include "ui/ExpiryMarks.h"
#include "ui/ExpiryView.h"
#include "ui/ListStatus.h"
#include "ui/LoadedTable.h"
#include "ui/RecordTableModel.h"
#include "ui/ShownRows.h"
#include "ui/ShownRowsSearch.h"

#include <QDate>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>

namespace {

using namespace trenvik;

constexpr std::int64_t Records = 100000;
const std::string Password = "bench";

const StringList& Lines() {
    static const StringList lines = bench::GeneratedLines(Records);
    return lines;
}

// The list shows lines as it shows a store's: made ready, then taken over.
void ShowLines(RecordTableModel& model, const StringList& lines) {
    // Loaded as of today, while the generated dates run from 2024 to 2031: how many of them have
    // passed depends on the day of the run.
    LoadedTable loaded(QDate::currentDate());
    for (const std::string& line : lines) {
        loaded.takeLine(line);
    }
    loaded.makeReady();
    model.fill(std::move(loaded));
}

void Unseal(benchmark::State& state) {
    std::string sealed = bench::GeneratedText(Records);
    test::SealStore(sealed, Password);
    for (auto _ : state) {
        // Each round works on a copy, made with the clock stopped, so that nothing done to image
        // reaches sealed.
        state.PauseTiming();
        std::string image = sealed;
        state.ResumeTiming();
        benchmark::DoNotOptimize(test::UnsealStore(image, Password));
    }
}

void Fill(benchmark::State& state) {
    for (auto _ : state) {
        RecordTableModel model;
        ShowLines(model, Lines());
        benchmark::DoNotOptimize(model.rowCount());
        state.PauseTiming(); // freeing the rows is no part of showing them
        // An empty table takes the place of the full one here, because the model's destructor runs
        // after the clock has started again.
        ShowLines(model, {});
        state.ResumeTiming();
    }
}

// rows must not be empty, as its front is read. The same marks are filled anew in each round.
void MarkExpiry(benchmark::State& state, const std::vector<RecordRow>& rows) {
    ExpiryMarks marks(IndexOf(Field::Date));
    for (auto _ : state) {
        marks.fill(rows);
        benchmark::DoNotOptimize(marks.daysLeft(rows.front()));
    }
}

// The expiry dates' share of a fill: a real table repeats its dates, each text is converted once.
void ExpiryMarksFill(benchmark::State& state) {
    // The rows are made before the timed loop, and what RowsOfLines() returns lives until
    // MarkExpiry() is back, so the reference stays good.
    MarkExpiry(state, RowsOfLines(Lines()).list);
}

// The worst case: every row's date a text of its own, so every row costs one conversion.
void ExpiryMarksDistinct(benchmark::State& state) {
    StringList lines;
    lines.reserve(Records);
    // One day further for each row: 1900/1/1 for the first, 2173/10/15 for the last, and no date
    // twice.
    const QDate first(1900, 1, 1);
    for (std::int64_t i = 0; i < Records; ++i) {
        const std::string date = first.addDays(i).toString(u"yyyy/M/d").toStdString();
        lines.push_back(RecordLine::write({std::to_string(i), "a", "b", "c", "d", date, "1", "h"}));
    }
    MarkExpiry(state, RowsOfLines(lines).list);
}

// A heading sort first, so that the next Add has to bring back the DBID order.
void DbidResort(benchmark::State& state) {
    RecordTableModel model;
    ShowLines(model, Lines());
    for (auto _ : state) {
        state.PauseTiming();
        model.table().sortByHeading(3);
        state.ResumeTiming();
        const int row = model.table().add({"ZZ-resort"});
        state.PauseTiming();
        // Taken out again, so that the next round finds the same rows and not the ID it is about
        // to add.
        model.table().remove({row});
        state.ResumeTiming();
    }
}

void HeadingSort(benchmark::State& state) {
    RecordTableModel model;
    ShowLines(model, Lines());
    int column = 1;
    for (auto _ : state) {
        model.table().sortByHeading(column);
        // Goes through columns 1 to 7 and back to 1, leaving out the DBID in column 0. Each round
        // thus sorts by another column than the last, and the figure is a mean over the columns
        // reached.
        column = column % 7 + 1;
    }
}

void AddOne(benchmark::State& state) {
    RecordTableModel model;
    ShowLines(model, Lines());
    for (auto _ : state) {
        // No heading sort comes before it, unlike in DbidResort(), so this is the cost of one more
        // record without bringing back the order.
        const int row = model.table().add({"M-500000", "名前", "soft", "user", "pass", "2025/1/1", "1", "host"});
        state.PauseTiming();
        model.table().remove({row});
        state.ResumeTiming();
    }
}

// A search that finds nothing reads every row.
void SearchAll(benchmark::State& state) {
    RecordTableModel model;
    ShowLines(model, Lines());
    for (auto _ : state) {
        // Generated host names all have the form HOST-0000-00, so this text is in none of them.
        benchmark::DoNotOptimize(
            FindShownRecord(ShownRows(model.table(), model), 0, Field::HostName, "\x83\x41-not-there"));
    }
}

// What every change costs the status line: the whole table's expiry counted again.
void StatusCount(benchmark::State& state) {
    RecordTableModel model;
    ShowLines(model, Lines());
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountStatus(model.table(), model.expiry()).expired);
    }
}

// Ctrl+E: the rows that run out picked and put in date order.
void ExpiryViewOn(benchmark::State& state) {
    RecordTableModel model;
    ShowLines(model, Lines());
    for (auto _ : state) {
        // The view goes at the end of each round, so freeing it is timed along with building it.
        const ExpiryView view(model);
        benchmark::DoNotOptimize(view.rowCount());
    }
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

void PrintMemory() {
    std::size_t textSize = 0;
    for (const auto& line : Lines()) {
        // Two bytes more for the CR LF that ends a line in the store.
        textSize += line.size() + 2;
    }
    // The loop above has called Lines() already, so the generated lines are in this reading as
    // well and drop out of the difference.
    const std::size_t before = HeapInUse();
    {
        RecordTableModel model;
        // The LoadedTable is gone once ShowLines() returns, so the second reading finds only what
        // the model keeps.
        ShowLines(model, Lines());
        const std::size_t used = HeapInUse() - before;
        std::printf("  list memory / store text @%lld: %.3f (goal <= 3.000%s; %zu bytes for %zu bytes of text)\n",
                    static_cast<long long>(Records), static_cast<double>(used) / static_cast<double>(textSize),
                    used <= 3 * textSize ? "" : ", MISSED", used, textSize);
    }
}

// The functions use the constant Records and never read the argument; it labels the result with
// the size that main() names when it asks for a ratio.
void Register(const char* name, void (*function)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, function)->Arg(Records)->Unit(benchmark::kMillisecond)->Repetitions(3);
}

} // namespace

int main(int argc, char** argv) {
    // The DBID order is the Japanese user's.
    qputenv("LC_ALL", "ja_JP.UTF-8");
    qputenv("LANG", "ja_JP.UTF-8");
    Register("unseal", Unseal);
    Register("fill", Fill);
    Register("expiry-marks", ExpiryMarksFill);
    Register("expiry-marks-distinct", ExpiryMarksDistinct);
    Register("dbid-resort", DbidResort);
    Register("heading-sort", HeadingSort);
    Register("add-one", AddOne);
    Register("search-all", SearchAll);
    Register("status-count", StatusCount);
    Register("expiry-view", ExpiryViewOn);
    if (!bench::InitializeInterleaved(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (fastest of the repetitions, CPU time):\n");
    // The first benchmark's time over the second's, with the goal last where there is one: 0.5
    // lets a fill take half as long as unsealing. Both come from the same run, so the machine's
    // speed largely cancels out.
    reporter.printRatio("fill", "unseal", Records, 0.5);
    reporter.printRatio("expiry-marks", "fill", Records);
    reporter.printRatio("expiry-marks-distinct", "unseal", Records);
    reporter.printRatio("add-one", "fill", Records, 0.001);
    reporter.printRatio("search-all", "unseal", Records, 0.05);
    reporter.printRatio("status-count", "fill", Records, 0.5);
    reporter.printRatio("expiry-view", "fill", Records, 5.0);
    reporter.printRatio("dbid-resort", "unseal", Records);
    reporter.printRatio("heading-sort", "unseal", Records);
    PrintMemory();
    benchmark::Shutdown();
    return 0;
}
