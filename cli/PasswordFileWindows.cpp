#include "cli/PasswordFileSystem.h"

#include "cli/WindowsReaders.h"
#include "store/WindowsReason.h"

#include <io.h>

namespace trenvik::cli::PasswordFileSystem {

const char* const MakePrivate = "ファイルのプロパティの「セキュリティ」で、所有者だけが読めるようにしてください";

// Who owns the file matters less here than who may read it, which its access list tells.
Looked LookAt(std::FILE* file) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands out its handles as integers
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    const Readers readers = ReadersOf(handle);
    if (readers.error != ERROR_SUCCESS) {
        return {WindowsReason(readers.error), std::nullopt};
    }
    Looked looked;
    if (readers.others) {
        looked.reach = Reach::OthersRead;
    }
    return looked;
}

} // namespace trenvik::cli::PasswordFileSystem
