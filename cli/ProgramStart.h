#pragma once

#include <string>
#include <vector>

namespace trenvik::cli {

// What the program needs from the system before it starts: its arguments in UTF-8, its own name
// first. Windows hands main() the arguments in the ANSI code page, which cannot hold every name,
// so there they are read again in UTF-16; and there the standard streams are made binary, so
// that data passes byte for byte, and the console shows UTF-8 until the program ends.
std::vector<std::string> StartProgram(int argc, char** argv);

} // namespace trenvik::cli
