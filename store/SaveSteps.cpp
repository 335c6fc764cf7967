#include "store/SaveSteps.h"

#include <atomic>

namespace trenvik::SaveSteps {

namespace {

std::atomic<Hook> TheHook{nullptr};

} // namespace

void SetHook(Hook hook) {
    TheHook.store(hook);
}

void Passed() {
    if (const Hook hook = TheHook.load()) {
        hook();
    }
}

} // namespace trenvik::SaveSteps
