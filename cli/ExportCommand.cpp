#include "cli/Commands.h"
#include "cli/HeldLines.h"
#include "cli/PasswordInput.h"
#include "cli/RecordExchange.h"
#include "cli/StoreAccess.h"

namespace trenvik::cli {

void RunExport(const Invocation& invocation) {
    OpenStore store(invocation.store);
    RequireStore(store);
    // Held until the store has been read whole: a store found damaged part way writes nothing.
    HeldLines held;
    ReadStore(store, AskPassword(invocation), [&held](std::string_view line) { held.add(line); });
    ExportRecords(OutputOf(invocation), held.lines());
}

} // namespace trenvik::cli
