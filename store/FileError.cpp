#include "store/FileError.h"

namespace trenvik {

std::string FileMessage(FileAction action, const std::filesystem::path& path, std::string_view reason) {
    // u8string gives UTF-8 whatever the system's own path encoding; its char8_t units are copied
    // over one by one, since std::string does not take a std::u8string.
    const std::u8string utf8 = path.u8string();
    std::string message = "\"" + std::string(utf8.begin(), utf8.end()) + "\" ";
    switch (action) {
    case FileAction::Read:
        message += "を読み込めません";
        break;
    case FileAction::Write:
        message += "を書き込めません";
        break;
    case FileAction::Replace:
        message += "を置き換えられません";
        break;
    case FileAction::Remove:
        message += "を削除できません";
        break;
    }
    message += ": ";
    message += reason;
    return message;
}

void ThrowFileError(FileAction action, const std::filesystem::path& path, std::string_view reason,
                    StoreError::Kind kind) {
    throw StoreError(kind, FileMessage(action, path, reason));
}

} // namespace trenvik
