#pragma once

// Whether the tests run under AddressSanitizer: GCC says so by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define TRENVIK_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRENVIK_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace trenvik::cli::test {

#ifdef TRENVIK_TEST_ADDRESS_SANITIZER
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

} // namespace trenvik::cli::test
