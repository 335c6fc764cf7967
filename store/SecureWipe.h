#pragma once

#include <cstddef>
#include <string>

namespace trenvik {

// Overwrites memory that held a secret with zeros, in a way the compiler may not drop as a
// store nobody reads.
void WipeBytes(void* data, std::size_t size) noexcept;

// Overwrites all of text's buffer, past its end too, and leaves it empty; the buffer stays
// text's, so nothing of the secret goes back to the heap.
void WipeString(std::string& text) noexcept;

} // namespace trenvik
