#pragma once

#include "Arguments.h"

namespace trenvik::cli {

// Each returns on success and throws CliError or StoreError otherwise.
void runCheck(const Invocation& invocation);
void runExport(const Invocation& invocation);
void runImport(const Invocation& invocation);
void runPasswd(const Invocation& invocation);
void runExpiring(const Invocation& invocation);
void runShow(const Invocation& invocation);
void runFind(const Invocation& invocation);
void runAdd(const Invocation& invocation);
void runRemove(const Invocation& invocation);
void runRestore(const Invocation& invocation);

} // namespace trenvik::cli
