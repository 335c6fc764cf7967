#include "store/RemoveOnSignal.h"

namespace trenvik {

RemoveOnSignal::RemoveOnSignal(const std::filesystem::path&) {}

RemoveOnSignal::~RemoveOnSignal() = default;

} // namespace trenvik
