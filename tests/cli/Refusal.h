#pragma once

#include "cli/ExitStatus.h"

#include <gtest/gtest.h>

namespace trenvik::cli::test {

// The refusal a call ends in; fails the test when the call returns instead.
template <class Call> CliError RefusalOf(Call&& call) {
    try {
        call();
    } catch (const CliError& error) {
        return error;
    }
    ADD_FAILURE() << "the call was not refused";
    return CliError(ExitStatus::Success, QString());
}

} // namespace trenvik::cli::test
