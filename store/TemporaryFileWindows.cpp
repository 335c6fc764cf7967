#include "store/TemporaryFileSystem.h"

#include "store/FileError.h"
#include "store/SystemReason.h"
#include "store/WindowsReason.h"

#include <algorithm>
#include <memory>

#include <windows.h>

#include <aclapi.h>
#include <winioctl.h>

namespace trenvik::TemporaryFileSystem {

namespace {

// What users set on a store file in Explorer and expect a save to keep. Read-only is refused
// instead; the archive mark is set, as on every changed file, so that backups take it again.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

constexpr DWORD MaxTransfer = 1U << 30;

struct LocalMemory {
    void operator()(void* memory) const { LocalFree(memory); }
};

// Whether another program holds path open so that it cannot be renamed over.
bool HeldOpen(const std::filesystem::path& path) {
    const NativeFile probe(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !probe.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

// Nothing for a new store, which gets what its folder gives, as any new file does.
struct StoreRights::Kept {
    DWORD attributes = 0; // of KeptAttributes
    bool encrypted = false;
    bool compressed = false;
    FILETIME created{};
    // The store's access list, kept only when it is the store's own rather than just the folder's.
    std::unique_ptr<void, LocalMemory> security;
    PACL ownAccess = nullptr;
    bool cutOffFromFolder = false;

    // Best effort: a store whose access list cannot be read gets the folder's, as any new file.
    void readOwnAccess(const std::filesystem::path& store) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        PACL access = nullptr;
        if (GetNamedSecurityInfoW(store.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &access,
                                  nullptr, &descriptor) != ERROR_SUCCESS) {
            return;
        }
        security.reset(descriptor);
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        if (access == nullptr || !GetSecurityDescriptorControl(descriptor, &control, &revision)) {
            return; // no list at all is everyone's access, which is not passed on
        }
        cutOffFromFolder = (control & SE_DACL_PROTECTED) != 0;
        bool own = cutOffFromFolder;
        for (DWORD i = 0; !own && i < access->AceCount; ++i) {
            void* entry = nullptr;
            own = GetAce(access, i, &entry) && (static_cast<const ACE_HEADER*>(entry)->AceFlags & INHERITED_ACE) == 0;
        }
        if (own) {
            ownAccess = access;
        }
    }
};

StoreRights::StoreRights(const std::filesystem::path& store) : m_store(store) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(store.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return;
        }
        FailWriting(store, LastSystemReason());
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        FailWriting(store, FileReason::Folder);
    }
    // Links were followed already; other reparse points, such as files a cloud folder keeps, are files.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        FailWriting(store, FileReason::NotRegular);
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        FailWriting(store, FileReason::ReadOnly);
    }
    auto kept = std::make_unique<Kept>();
    kept->attributes = data.dwFileAttributes & KeptAttributes;
    kept->encrypted = (data.dwFileAttributes & FILE_ATTRIBUTE_ENCRYPTED) != 0;
    kept->compressed = (data.dwFileAttributes & FILE_ATTRIBUTE_COMPRESSED) != 0;
    kept->created = data.ftCreationTime;
    kept->readOwnAccess(store);
    m_kept = std::move(kept);
}

StoreRights::~StoreRights() = default;

Made StoreRights::makeNew(const std::filesystem::path& path, NativeFile& file) const {
    const bool ownAccess = m_kept && m_kept->ownAccess != nullptr;
    const bool encrypted = m_kept && m_kept->encrypted;
    // CREATE_NEW never opens what is there already, a file or a folder; a link at the name counts
    // as there only when taken as itself, else Windows may make the file the link points to.
    // Shared with no one until it is closed, and encrypted from its first byte when the store is.
    HANDLE handle = CreateFileW(
        path.c_str(), GENERIC_WRITE | (ownAccess ? WRITE_DAC : 0), 0, nullptr, CREATE_NEW,
        FILE_FLAG_OPEN_REPARSE_POINT | (encrypted ? FILE_ATTRIBUTE_ENCRYPTED : FILE_ATTRIBUTE_NORMAL), nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            return Made::NameTaken;
        }
        FailWriting(m_store, LastSystemReason());
    }
    file.reset(handle);
    return Made::Yes;
}

// The new file gets the old one's attributes, creation time, compression and own access list.
// Where it keeps none of them, the file is the folder's like any new one, and no one else can
// open it while it is written.
void StoreRights::applyTo(const NativeFile& file) const {
    if (!m_kept) {
        return;
    }
    const Kept& kept = *m_kept;
    FILE_BASIC_INFO basic{}; // times left zero stay as they are
    basic.CreationTime.LowPart = kept.created.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(kept.created.dwHighDateTime);
    basic.FileAttributes = kept.attributes | FILE_ATTRIBUTE_ARCHIVE;
    SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic);
    if (kept.compressed) {
        USHORT format = COMPRESSION_FORMAT_DEFAULT;
        DWORD unused = 0;
        DeviceIoControl(file.get(), FSCTL_SET_COMPRESSION, &format, sizeof format, nullptr, 0, &unused, nullptr);
    }
    if (kept.ownAccess != nullptr) {
        SetSecurityInfo(file.get(), SE_FILE_OBJECT,
                        DACL_SECURITY_INFORMATION | (kept.cutOffFromFolder ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                           : UNPROTECTED_DACL_SECURITY_INFORMATION),
                        nullptr, nullptr, kept.ownAccess, nullptr);
    }
}

std::string WriteSome(const NativeFile& file, std::string_view bytes, std::size_t& written) {
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MaxTransfer));
    const bool wrote = WriteFile(file.get(), bytes.data(), want, &put, nullptr) != 0;
    written += put;
    return wrote ? std::string() : LastSystemReason();
}

std::string FlushToDisk(const NativeFile& file) {
    return FlushFileBuffers(file.get()) ? std::string() : LastSystemReason();
}

void RemoveFile(const std::filesystem::path& path) {
    DeleteFileW(path.c_str());
}

bool IsOwnPrivateFile(const std::filesystem::path&) {
    return false; // no mode tells a leftover from a file someone keeps under that name
}

void PutInPlace(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Windows calls a store held open elsewhere "access denied", which sends the user to the permissions.
        const DWORD error = GetLastError();
        ThrowFileError(
            FileAction::Replace, target,
            WindowsReason(error == ERROR_ACCESS_DENIED && HeldOpen(target) ? ERROR_SHARING_VIOLATION : error));
    }
}

} // namespace trenvik::TemporaryFileSystem
