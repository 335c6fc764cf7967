/*
 * Decides whether records may be written to a path, before anything is opened for writing.
 * RefuseUnsafeOutput has the platform's Examine describe what lies there, asks StoreFileRole
 * whether it belongs to the store, and has Why word any problem left. It returns without a result
 * when nothing stands in the way and throws otherwise.
 */
#include "cli/OutputFile.h"

#include "cli/ExitStatus.h"
#include "cli/OutputFileSystem.h"
#include "cli/PathText.h"
#include "cli/StoreFamily.h"

namespace trenvik::cli {

namespace {

using OutputFileSystem::Problem;

// Each text continues the sentence that Refuse starts with the quoted path, so it begins with a
// particle. None gives an empty text, which RefuseUnsafeOutput does not ask for.
QString Why(Problem problem) {
    switch (problem) {
    case Problem::None:
        break;
    case Problem::Link:
        return QStringLiteral("はリンクのため、書き出しません。リンク先のファイルそのものを指定してください");
    case Problem::Folder:
        return QStringLiteral("はフォルダーのため、書き出せません。ファイルの名前を指定してください");
    case Problem::Pipe:
        return QStringLiteral("は名前付きパイプ（FIFO）のため、書き出しません。"
                              "パイプに渡すには --output - で標準出力に書き出してください");
    case Problem::Device:
        return QStringLiteral("はデバイスのため、書き出しません。"
                              "ファイルの名前を指定するか、--output - で標準出力に書き出してください");
    case Problem::NotRegular:
        return QStringLiteral("は通常のファイルではないため、書き出しません。別のファイルを指定してください");
    case Problem::OtherOwner:
        return QStringLiteral("はほかのユーザーのファイルのため、書き出しません。"
                              "自分のファイルか、まだない名前を指定してください");
    case Problem::OtherNames:
        return QStringLiteral("にはほかの名前（ハードリンク）もあるため、書き出しません。"
                              "別のファイルか、まだない名前を指定してください");
    case Problem::OthersReach:
#ifdef _WIN32
        return QStringLiteral("はほかのユーザーが読めるため、書き出しません。ファイルのプロパティの"
                              "「セキュリティ」で所有者だけが読めるようにするか、別のファイルを指定してください");
#else
        return QStringLiteral("はグループか他のユーザーが読み書きできるため、書き出しません。"
                              "chmod 600 にするか、別のファイルを指定してください");
#endif
    }
    return {};
}

[[noreturn]] void Refuse(const std::filesystem::path& file, const QString& why) {
    throw CliError(ExitStatus::StoreFailure, QStringLiteral("\"%1\" %2").arg(PathText(file), why));
}

} // namespace

void RefuseUnsafeOutput(const std::filesystem::path& file, const std::filesystem::path& store) {
    // Where no file is found, identity is empty and problem is None, so only StoreFileRole, which
    // gets both paths as well, can still refuse the name.
    const OutputFileSystem::Found found = OutputFileSystem::Examine(file);
    // The store first: a store is private, and being it is the reason that matters.
    if (const std::optional<QString> role = StoreFileRole(file, store, found.identity)) {
        Refuse(file, QStringLiteral("は%1のため、書き出しません。別のファイルを指定してください").arg(*role));
    }
    if (found.problem != Problem::None) {
        Refuse(file, Why(found.problem));
    }
}

} // namespace trenvik::cli
