#pragma once

#include <cstdint>
#include <optional>

// What the program is held to in what a user waits for and what it holds, printed by the ratio
// reporter as "goal <=" beside the figure each bounds.
namespace trenvik::bench::SessionGoals {

// Below 100,000 records, starting up and what every process holds anyway outweigh the records.
inline std::optional<double> At(std::int64_t records, double goal) {
    return records >= 100000 ? std::optional(goal) : std::nullopt;
}

// Time, as a ratio to plain bzip2 of the same text in the same run.
// On one core: opening into a painted list, and trenvik-cli check, at most 30 % above plain
// decompression for deciphering, splitting, ordering and painting; saving at most 10 % above
// plain compression for the keystream, the temporary file and its flush, at every size.
inline constexpr double OpenOnOneCore = 1.3;
inline constexpr double CheckOnOneCore = 1.3;
inline constexpr double SaveOnOneCore = 1.1;
// On several cores, against the block floor: with the bytes serial libbz2's, each block is one
// thread's work, so N threads take at least ceil(blocks / N) / blocks of the serial time; the
// open, check and save within a tenth of that and a little for what is not the codec.
inline constexpr double FloorAllowance = 1.1;
inline constexpr double OpenAboveFloor = 0.07;
inline constexpr double CheckAboveFloor = 0.06;
inline constexpr double SaveAboveFloor = 0.04;
// On several cores, against lbzip2 on as many: the open within twice its decompression, check
// and save within what libbz2's decoder and block sorter need beyond lbzip2's own (18-23 %).
inline constexpr double OpenToLbzip2 = 2.0;
inline constexpr double CheckToLbzip2 = 1.35;
inline constexpr double SaveToLbzip2 = 1.35;
// trenvik-cli export --format csv within half as much again as check of the same store.
inline constexpr double ExportToCheck = 1.5;
// A heading sort of 1,000,000 records within a quarter of plain decompression of their text;
// smaller stores sort in a moment anyway.
inline constexpr double HeadingSortOfAMillion = 0.25;

// Memory, as bytes per byte of the store's text above what the program held before: the list
// window after an open at most 2.5, a save at its peak at most 3 (the sealed image beside the
// rows), trenvik-cli export at its peak at most 3.
// Beside the text, each codec thread may hold its libbz2 state with its block's input and output:
// about 12 MB for a compressor (a state alone is 7.6 MB at block size 9), 8 MB for a decompressor.
inline constexpr double AfterOpen = 2.5;
inline constexpr double SavePeak = 3.0;
inline constexpr double AfterOpenPerThread = 8.0 * 1024 * 1024;
inline constexpr double SavePeakPerThread = 12.0 * 1024 * 1024;
inline constexpr double ExportPeak = 3.0;

} // namespace trenvik::bench::SessionGoals
