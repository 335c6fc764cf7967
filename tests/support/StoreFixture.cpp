/*
 * Runs the whole-text store calls on one temporary file and turns their failures into test
 * failures.
 */
#include "tests/support/StoreFixture.h"

#include "store/StoreFile.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>

using namespace trenvik;

void StoreFixture::write(const StringList& lines, const std::string& password) const {
    ASSERT_EQ(test::SaveStore(store(), lines, password).result, SaveResult::Saved);
}

StringList StoreFixture::read(const std::string& password) const {
    test::LoadedTable loaded = test::LoadStore(store(), password);
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    // A member of a local is copied on return unless it is moved explicitly.
    return std::move(loaded.lines);
}

bool StoreFixture::opensWith(const std::string& password) const {
    return test::LoadStore(store(), password).result == LoadResult::Loaded;
}

std::string StoreFixture::bytes() const {
    // Binary mode keeps Windows from translating line ends in the sealed bytes; a file that cannot
    // be opened gives an empty string.
    std::ifstream in(store(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
