#include "bench/GeneratedStore.h"
#include "bench/PlainBzip2.h"
#include "bench/RatioReporter.h"
#include "store/RecordRow.h"
#include "store/SimpleXOR.h"
#include "store/WorkerPool.h"
#include "tests/support/WholeStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace trenvik;
using bench::PlainCompress;

const std::string Password = "bench\x94\xe9\x96\xa7"; // bench秘密
const std::vector<std::int64_t> Sizes = {1000, 10000, 100000};

// The generated store of one size, in every form the benchmarks start from.
struct Store {
    std::string text;
    std::string compressed; // plain bzip2 of text
    std::string sealed;     // the file image
};

const Store& StoreOf(std::int64_t records) {
    static std::map<std::int64_t, Store> stores;
    auto [it, added] = stores.try_emplace(records);
    if (added) {
        it->second.text = bench::GeneratedText(static_cast<std::size_t>(records));
        it->second.compressed = PlainCompress(it->second.text);
        it->second.sealed = it->second.text;
        test::SealStore(it->second.sealed, Password);
    }
    return it->second;
}

void PlainDecompression(benchmark::State& state) {
    const Store& store = StoreOf(state.range(0));
    bench::MeasurePlainDecompression(state, store.compressed, store.text.size());
}

// What opening a store costs: the image unsealed, its text cut into lines as it is
// decompressed, and the fields of every line packed into rows as the list keeps them.
void UnsealAndParse(benchmark::State& state) {
    const Store& store = StoreOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::string image = store.sealed;
        state.ResumeTiming();
        RecordRows rows;
        LineSplitter splitter([&rows](std::string_view line) { rows.addLine(line); });
        const auto feed = [&splitter](std::string_view piece, std::size_t) {
            splitter.feed(piece);
            return true;
        };
        if (UnsealStore(image, Password, feed) != Unsealed::Whole) {
            state.SkipWithError("wrong password");
        }
        splitter.finish();
        benchmark::DoNotOptimize(rows.list.data());
        state.PauseTiming(); // as for the baseline, freeing the result is not counted
        rows = {};
        image = std::string();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(store.text.size()));
}

void PlainCompression(benchmark::State& state) {
    bench::MeasurePlainCompression(state, StoreOf(state.range(0)).text);
}

void Seal(benchmark::State& state) {
    const Store& store = StoreOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::string image = store.text;
        state.ResumeTiming();
        test::SealStore(image, Password);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(store.text.size()));
}

// The goal at size: on several cores, a store of several blocks is held to what they give;
// a store of one block, or one core, to what one thread gives.
double Goal(std::int64_t size, double serial, double parallel) {
    return CodecThreads() > 1 && size >= 100000 ? parallel : serial;
}

void PrintReport(const bench::RatioReporter& reporter) {
    std::printf("\nratios (fastest of the repetitions, real time), codec threads: %u\n", CodecThreads());
    for (std::int64_t size : Sizes) {
        reporter.printRatio("unseal+parse", "plain-decompress", size, Goal(size, 1.10, 0.65));
    }
    for (std::int64_t size : Sizes) {
        reporter.printRatio("seal", "plain-compress", size, Goal(size, 1.05, 0.60));
    }
    std::printf("\ngrowth (time per 1000 records, ms):\n");
    for (const char* name : {"plain-decompress", "unseal+parse", "plain-compress", "seal"}) {
        std::printf("  %-17s", name);
        for (std::int64_t size : Sizes) {
            if (const double* time = reporter.fastest(name, size)) {
                std::printf("  @%-6lld %7.3f", static_cast<long long>(size),
                            *time * 1000.0 / static_cast<double>(size));
            }
        }
        std::printf("\n");
    }
}

void Register(const char* name, void (*function)(benchmark::State&), std::int64_t size) {
    // Real time: the codec's threads do most of the work, and CPU time counts only this one's.
    benchmark::RegisterBenchmark(name, function)
        ->Arg(size)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    // Each store benchmark beside its baseline of the same size; their repetitions take turns.
    for (std::int64_t size : Sizes) {
        Register("plain-decompress", PlainDecompression, size);
        Register("unseal+parse", UnsealAndParse, size);
        Register("plain-compress", PlainCompression, size);
        Register("seal", Seal, size);
    }
    if (!bench::InitializeInterleaved(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintReport(reporter);
    benchmark::Shutdown();
    return 0;
}
