#pragma once

#include "store/WorkerPool.h"

#include <algorithm>
#include <cstddef>
#include <future>
#include <vector>

namespace trenvik {

// Sorts items by less, which must tell every two apart (ties broken), in pieces on the codec's
// threads and then merged a pair of pieces at a time: a million items sorted on one thread
// keep a user waiting while the other cores idle.
template <typename T, typename Less> void ParallelSort(std::vector<T>& items, Less less) {
    constexpr std::size_t SmallestPiece = 16384;
    const std::size_t pieces = std::min<std::size_t>(CodecThreads(), items.size() / SmallestPiece);
    if (pieces < 2) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<std::size_t> bounds;
    for (std::size_t piece = 0; piece <= pieces; ++piece) {
        bounds.push_back(items.size() * piece / pieces);
    }
    WorkerPool pool(static_cast<unsigned>(pieces));
    const auto each = [&pool](std::size_t count, auto job) {
        std::vector<std::future<void>> running;
        for (std::size_t i = 0; i < count; ++i) {
            running.push_back(pool.run([&job, i] { job(i); }));
        }
        for (std::future<void>& done : running) {
            done.wait();
        }
        for (std::future<void>& done : running) {
            done.get();
        }
    };
    const auto at = [&items](std::size_t offset) { return items.begin() + static_cast<std::ptrdiff_t>(offset); };
    each(pieces, [&](std::size_t piece) { std::sort(at(bounds[piece]), at(bounds[piece + 1]), less); });
    while (bounds.size() > 2) {
        const std::size_t pairs = (bounds.size() - 1) / 2;
        each(pairs, [&](std::size_t pair) {
            std::inplace_merge(at(bounds[2 * pair]), at(bounds[2 * pair + 1]), at(bounds[2 * pair + 2]), less);
        });
        std::vector<std::size_t> merged;
        for (std::size_t i = 0; i < bounds.size(); i += 2) {
            merged.push_back(bounds[i]);
        }
        if (merged.back() != bounds.back()) {
            merged.push_back(bounds.back());
        }
        bounds = std::move(merged);
    }
}

} // namespace trenvik
