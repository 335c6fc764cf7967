/*
 * Fetches the owner and the access list of a file through its open handle, then looks for an entry
 * that grants reading to someone else. An entry that cannot be fetched counts as such a grant.
 */
#include "cli/WindowsReaders.h"

#include <memory>

#include <aclapi.h>

namespace trenvik::cli {

namespace {

struct LocalMemory {
    void operator()(void* memory) const { LocalFree(memory); }
};

bool MayReadSecrets(PSID who, PSID owner) {
    return EqualSid(who, owner) || IsWellKnownSid(who, WinLocalSystemSid) ||
           IsWellKnownSid(who, WinBuiltinAdministratorsSid);
}

bool OthersMayRead(PACL access, PSID owner) {
    // A null list grants everyone access, while a list with no entries grants none and falls
    // through to false.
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
        // An inherit-only entry is meant for children, not for this object.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) {
            continue;
        }
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        // The SID lies inside the entry itself, starting at SidStart, so that address serves as
        // the PSID.
        if ((allowed->Mask & Reading) != 0 && !MayReadSecrets(&allowed->SidStart, owner)) {
            return true;
        }
    }
    return false;
}

} // namespace

Readers ReadersOf(HANDLE file) {
    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                        &owner, nullptr, &access, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) {
        return {error, false};
    }
    // owner and access point into this block, so it must not be freed before OthersMayRead has
    // returned.
    const std::unique_ptr<void, LocalMemory> held(descriptor);
    return {ERROR_SUCCESS, OthersMayRead(access, owner)};
}

} // namespace trenvik::cli
