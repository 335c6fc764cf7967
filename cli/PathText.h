#pragma once

#include "core/ShownText.h"

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace trenvik::cli {

// A path as the user wrote it, for messages: taken from the system's own form of the name
// (UTF-8 bytes here, UTF-16 on Windows), so that no conversion through a code page can lose it.
inline QString NativeText(const std::string& name) {
    return QString::fromStdString(name);
}
inline QString NativeText(const std::wstring& name) {
    return QString::fromStdWString(name);
}
// Its control characters, a line break among them, shown escaped (core/ShownText.h).
inline QString PathText(const std::filesystem::path& path) {
    return ShownText(NativeText(path.native()));
}

// A path given in UTF-8, as arguments and options are taken: as bytes here, as UTF-16 on Windows,
// where a plain string would go through the locale's code page.
inline std::filesystem::path PathOf(std::string_view utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

} // namespace trenvik::cli
