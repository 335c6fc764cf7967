#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

// Taking a save's lock, alike on every system; SaveLockPosix.cpp and SaveLockWindows.cpp, of
// which the build takes one, try it.
namespace trenvik::SaveLockSystem {

enum class Attempt { Taken, Busy, Failed };

// Throws StoreError(File) naming store, for reason.
[[noreturn]] void FailSaveLock(const std::filesystem::path& store, std::string_view reason);

// Tries again and again until tryOnce takes the lock; throws StoreError(File) naming store when
// an attempt fails, or when patience runs out (calling waiting between attempts).
void TakeWithin(const std::filesystem::path& store, std::chrono::milliseconds patience,
                const std::function<void()>& waiting, const std::function<Attempt()>& tryOnce);

// The lock file beside store.
std::filesystem::path LockFileOf(const std::filesystem::path& store);

} // namespace trenvik::SaveLockSystem
