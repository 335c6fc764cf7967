#include "StoreFixture.h"

#include "SimpleXOR.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace trenvik;

void StoreFixture::write(const StringList& lines, const std::string& password) const {
    ASSERT_TRUE(SaveStore(store(), lines, password));
}

StringList StoreFixture::read(const std::string& password) const {
    StringList lines;
    EXPECT_EQ(LoadStore(store(), lines, password), LoadResult::Loaded);
    return lines;
}

bool StoreFixture::opensWith(const std::string& password) const {
    StringList lines;
    return LoadStore(store(), lines, password) == LoadResult::Loaded;
}

std::string StoreFixture::bytes() const {
    std::ifstream in(store(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
