/*
 * Hands status straight back, leaving the caller to end the process.
 */
#include "platform/ProcessEnd.h"

namespace trenvik {

int EndProcess(int status) {
    return status;
}

} // namespace trenvik
