#include "PasswordFile.h"

#include "SystemReason.h"
#include "WindowsReason.h"

#include <QString>

#include <cerrno>
#include <memory>

#include <windows.h>

#include <aclapi.h>
#include <io.h>

namespace trenvik::cli {

namespace {

struct LocalMemory {
    void operator()(void* memory) const { LocalFree(memory); }
};

// Who may read a secret besides its owner, as OpenSSH for Windows allows for a key: the system
// itself and the administrators, who can read any file anyway.
bool MayReadSecrets(PSID who, PSID owner) {
    return EqualSid(who, owner) || IsWellKnownSid(who, WinLocalSystemSid) ||
           IsWellKnownSid(who, WinBuiltinAdministratorsSid);
}

// Whether the access list lets anyone else read the file; no list at all lets everyone.
bool OthersMayRead(PACL access, PSID owner) {
    if (access == nullptr) {
        return true;
    }
    constexpr ACCESS_MASK Reading = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;
    for (DWORD i = 0; i < access->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(access, i, &entry)) {
            return true;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) {
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if ((allowed->Mask & Reading) != 0 && !MayReadSecrets(&allowed->SidStart, owner)) {
            return true;
        }
    }
    return false;
}

} // namespace

OpenFile OpenPasswordFile(const std::filesystem::path& path) {
    OpenFile file(_wfopen(path.c_str(), L"rb"));
    if (!file) {
        RefuseUnreadable(path, SystemReason(errno));
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                        &owner, nullptr, &access, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) {
        RefuseUnreadable(path, WindowsReason(error));
    }
    const std::unique_ptr<void, LocalMemory> held(descriptor);
    if (OthersMayRead(access, owner)) {
        RefusePasswordFile(ExitStatus::WrongPassword, path,
                           QStringLiteral("はほかのユーザーが読めるため使いません。ファイルのプロパティの"
                                          "「セキュリティ」で、所有者だけが読めるようにしてください"));
    }
    return file;
}

} // namespace trenvik::cli
