/*
 * Copies the arguments as the system passes them, without conversion.
 */
#include "cli/ProgramStart.h"

namespace trenvik::cli {

std::vector<std::string> StartProgram(int argc, char** argv) {
    return {argv, argv + argc};
}

} // namespace trenvik::cli
