#include "Commands.h"
#include "Console.h"
#include "PasswordInput.h"
#include "RecordExchange.h"
#include "StoreAccess.h"

namespace trenvik::cli {

void runExport(const Invocation& invocation) {
    OpenStore store(invocation.store);
    requireStore(store);
    const StringList lines = readStore(store, askPassword(invocation.passwordSource));
    writeData(exportRecords(invocation.format, lines));
}

} // namespace trenvik::cli
