#pragma once

#include "cli/Arguments.h"

namespace trenvik::cli {

// Each returns on success and throws CliError or StoreError otherwise.
void RunCheck(const Invocation& invocation);
void RunExport(const Invocation& invocation);
void RunImport(const Invocation& invocation);
void RunPasswd(const Invocation& invocation);
void RunExpiring(const Invocation& invocation);
void RunShow(const Invocation& invocation);
void RunFind(const Invocation& invocation);
void RunAdd(const Invocation& invocation);
void RunRemove(const Invocation& invocation);
void RunRestore(const Invocation& invocation);

} // namespace trenvik::cli
