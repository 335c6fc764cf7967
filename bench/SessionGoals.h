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
// On several cores, against plain bzip2 on one: the whole open, check and save near what the
// codec alone is held to in trenvik_bench_store (0.65 to read, 0.60 to seal); check, which
// paints nothing, within what sealing is.
inline constexpr double OpenOnSeveralCores = 0.65;
inline constexpr double CheckOnSeveralCores = 0.60;
inline constexpr double SaveOnSeveralCores = 0.60;
// A heading sort of 1,000,000 records within a quarter of plain decompression of their text;
// smaller stores sort in a moment anyway.
inline constexpr double HeadingSortOfAMillion = 0.25;

// Memory, as bytes per byte of the store's text above what the program held before: the list
// window after an open at most 2.5, a save at its peak at most 3 (the sealed image beside the
// rows), trenvik-cli export at its peak at most 3.
inline constexpr double AfterOpen = 2.5;
inline constexpr double SavePeak = 3.0;
inline constexpr double ExportPeak = 3.0;

} // namespace trenvik::bench::SessionGoals
