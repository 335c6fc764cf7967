#include "store/OpenStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace trenvik {
namespace {

// One kept inside the string object itself, one on the heap.
const std::string Passwords[] = {"short-secret", "a secret longer than a short string keeps inside itself"};

bool Zeros(const char* bytes, std::size_t size) {
    return std::all_of(bytes, bytes + size, [](char c) { return c == '\0'; });
}

TEST(SecretString, AForgottenPasswordIsOverwrittenWhereItWasHeld) {
    for (const std::string& password : Passwords) {
        OpenStore store("Activation.db");
        store.setPassword(std::string(password));
        const char* held = store.password().data();
        ASSERT_EQ(std::string(held, password.size()), password);
        store.forgetPassword();
        EXPECT_TRUE(store.password().empty()) << password;
        EXPECT_TRUE(Zeros(held, password.size())) << password;
    }
}

// A short string is copied, not taken, when moved; the copy it leaves is overwritten too.
TEST(SecretString, APasswordHandedOverLeavesNoCopyInTheStringItCameFrom) {
    for (const std::string& password : Passwords) {
        std::string typed = password;
        const char* typedBytes = typed.data();
        OpenStore store("Activation.db");
        store.setPassword(std::move(typed));
        EXPECT_EQ(store.password(), password);
        EXPECT_TRUE(typed.empty()) << password; // NOLINT(bugprone-use-after-move): what is left of it
        if (typedBytes != store.password().data()) {
            EXPECT_TRUE(Zeros(typedBytes, password.size())) << password;
        }
    }
}

} // namespace
} // namespace trenvik
