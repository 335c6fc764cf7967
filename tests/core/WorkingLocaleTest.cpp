#include "core/WorkingLocale.h"

#include <gtest/gtest.h>

namespace trenvik {
namespace {

// Run once per environment by CMake, which names the locale this run must end up with.
TEST(WorkingLocaleTest, IsTheSystemLocaleOrJapaneseWhenNoneIsChosen) {
    const QString expected = qEnvironmentVariable("TRENVIK_EXPECTED_LOCALE");
    ASSERT_FALSE(expected.isEmpty()) << "run through ctest";
    EXPECT_EQ(WorkingLocale().name(), expected);
}

} // namespace
} // namespace trenvik
