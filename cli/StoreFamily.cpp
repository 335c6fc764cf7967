#include "cli/StoreFamily.h"

#include <array>
#include <system_error>

namespace trenvik::cli {

namespace {

struct Member {
    const char* suffix;
    const char* role;
};

constexpr std::array<Member, 4> Family{{
    {"", "データベースファイル"},
    {".bak", "データベースファイルの直前の状態（.bak）"},
    {".lock", "データベースファイルの保存のロック（.lock）"},
    {".unsaved", "データベースファイルの保存されていない変更（.unsaved）"},
}};

// The name with the folders it goes through resolved as far as they exist, so that "./a/../db" and
// a link to the store's folder name the same file.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) {
        resolved = std::filesystem::absolute(path, error).lexically_normal();
    }
    return resolved;
}

} // namespace

std::optional<QString> StoreFileRole(const std::filesystem::path& file, const std::filesystem::path& store,
                                     std::optional<FileIdentity> opened) {
    const std::filesystem::path name = Resolved(file);
    const std::filesystem::path storeName = Resolved(store);
    if (!opened) {
        opened = IdentityAt(file);
    }
    for (const Member& member : Family) {
        std::filesystem::path memberName = storeName;
        memberName += member.suffix;
        if (name == memberName) {
            return QString::fromUtf8(member.role);
        }
        std::filesystem::path memberPath = store;
        memberPath += member.suffix;
        if (opened && IdentityAt(memberPath) == opened) {
            return QString::fromUtf8(member.role);
        }
    }
    return std::nullopt;
}

} // namespace trenvik::cli
