#include "Commands.h"
#include "HeldLines.h"
#include "PasswordInput.h"
#include "RecordExchange.h"
#include "StoreAccess.h"

namespace trenvik::cli {

void runExport(const Invocation& invocation) {
    OpenStore store(invocation.store);
    requireStore(store);
    // Held until the store has been read whole: a store found damaged part way writes nothing.
    HeldLines held;
    readStore(store, askPassword(invocation), [&held](std::string_view line) { held.add(line); });
    exportRecords(outputOf(invocation), held.lines());
}

} // namespace trenvik::cli
