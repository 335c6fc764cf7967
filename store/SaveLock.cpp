#include "store/SaveLock.h"

#include "store/FileError.h"
#include "store/SaveLockSystem.h"
#include "store/SystemReason.h"

#include <thread>

namespace trenvik::SaveLockSystem {

namespace {

constexpr std::chrono::milliseconds PollInterval{20};

} // namespace

void FailSaveLock(const std::filesystem::path& store, std::string_view reason) {
    ThrowFileError(FileAction::Write, store, reason);
}

void TakeWithin(const std::filesystem::path& store, std::chrono::milliseconds patience,
                const std::function<void()>& waiting, const std::function<Attempt()>& tryOnce) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        switch (tryOnce()) {
        case Attempt::Taken:
            return;
        case Attempt::Failed:
            // FailSaveLock never returns, so control cannot fall through into Busy.
            FailSaveLock(store, LastSystemReason());
        case Attempt::Busy:
            break;
        }
        // Checked after the attempt, so even zero patience tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            FailSaveLock(store, FileReason::Busy);
        }
        if (waiting) {
            waiting();
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

std::filesystem::path LockFileOf(const std::filesystem::path& store) {
    std::filesystem::path lock = store;
    // Appended to the whole name, keeping the extension: Activation.db gives Activation.db.lock.
    lock += ".lock";
    return lock;
}
} // namespace trenvik::SaveLockSystem
