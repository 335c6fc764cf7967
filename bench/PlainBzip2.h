#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace trenvik::bench {

// The baselines every store figure is held against: libbz2 at the store's settings
// (block size 9), one buffer to another, nothing else.
std::string PlainCompress(const std::string& text);
std::string PlainDecompress(const std::string& compressed, std::size_t textSize);

// The baseline benchmarks' loops over one store's text.
void MeasurePlainDecompression(benchmark::State& state, const std::string& compressed, std::size_t textSize);
void MeasurePlainCompression(benchmark::State& state, const std::string& text);

} // namespace trenvik::bench
