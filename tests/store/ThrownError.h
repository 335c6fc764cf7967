#pragma once

#include "store/StoreError.h"

#include <optional>
#include <string>

namespace trenvik::test {

// The StoreError call throws; nothing when it returns.
template <class Call> std::optional<StoreError> ThrownError(Call call) {
    try {
        call();
    } catch (const StoreError& error) {
        return error;
    }
    return std::nullopt;
}

// What a thrown error says, for comparing in one expectation: "kind N: message", or "no error".
inline std::string Described(const std::optional<StoreError>& error) {
    if (!error) {
        return "no error";
    }
    return "kind " + std::to_string(static_cast<int>(error->kind())) + ": " + error->what();
}

inline std::string Described(StoreError::Kind kind, const std::string& message) {
    return Described(StoreError(kind, message));
}

} // namespace trenvik::test
