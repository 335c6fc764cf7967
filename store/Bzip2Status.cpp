/*
 * Turns libbz2's status codes into text and into a thrown StoreError; Fail takes its message from
 * StatusName, so the error carries the constant's own spelling.
 */
#include "store/Bzip2Status.h"

#include "store/StoreError.h"

#include <bzlib.h>

namespace trenvik::Bzip2 {

void Fail(int status) {
    throw StoreError(StoreError::Kind::Compression, StatusName(status));
}

std::string StatusName(int status) {
    switch (status) {
    case BZ_OK:
        return "BZ_OK";
    case BZ_RUN_OK:
        return "BZ_RUN_OK";
    case BZ_FLUSH_OK:
        return "BZ_FLUSH_OK";
    case BZ_FINISH_OK:
        return "BZ_FINISH_OK";
    case BZ_STREAM_END:
        return "BZ_STREAM_END";
    case BZ_SEQUENCE_ERROR:
        return "BZ_SEQUENCE_ERROR";
    case BZ_PARAM_ERROR:
        return "BZ_PARAM_ERROR";
    case BZ_MEM_ERROR:
        return "BZ_MEM_ERROR";
    case BZ_DATA_ERROR:
        return "BZ_DATA_ERROR";
    case BZ_DATA_ERROR_MAGIC:
        return "BZ_DATA_ERROR_MAGIC";
    case BZ_IO_ERROR:
        return "BZ_IO_ERROR";
    case BZ_UNEXPECTED_EOF:
        return "BZ_UNEXPECTED_EOF";
    case BZ_OUTBUFF_FULL:
        return "BZ_OUTBUFF_FULL";
    case BZ_CONFIG_ERROR:
        return "BZ_CONFIG_ERROR";
    default:
        // A code outside the list keeps its number, so that the message still tells which it was:
        // -42 gives "BZ_-42".
        return "BZ_" + std::to_string(status);
    }
}

} // namespace trenvik::Bzip2
