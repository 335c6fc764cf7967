#pragma once

#include <cstddef>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace trenvik::cli::test {

// What trenvik-cli shows when it waits for a password to be typed.
inline const std::string Prompted = "ください: ";

inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// Reads what the terminal shows until want is true or the program ends.
template <class Want> bool ReadUntil(int master, std::string& transcript, Want want) {
    char buffer[4096];
    while (!want()) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) {
            return false;
        }
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        transcript.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace trenvik::cli::test
