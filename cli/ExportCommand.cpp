#include "Commands.h"
#include "Console.h"
#include "PasswordInput.h"
#include "RecordExchange.h"
#include "StoreAccess.h"

namespace trenvik::cli {

void runExport(const Invocation& invocation) {
    requireStore(invocation.store);
    const StringList lines = openStore(invocation.store, askPassword(invocation.passwordSource));
    writeData(exportRecords(invocation.format, lines));
}

} // namespace trenvik::cli
