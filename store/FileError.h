#pragma once

#include "store/StoreError.h"
#include "store/StoreLimits.h"

#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace trenvik {

enum class FileAction { Read, Write, Replace, Remove };

// Reasons of this program's own, beside the system's (SystemReason.h).
namespace FileReason {
inline constexpr std::string_view Folder = "フォルダーです";
inline constexpr std::string_view NotRegular = "通常のファイルではありません（パイプやデバイスなど）";
inline constexpr std::string_view LinkLoop = "シンボリックリンクの階層が深すぎます";
inline constexpr std::string_view ReadOnly = "読み取り専用のファイルです";
inline constexpr std::string_view Busy = "他のプログラムが保存を終えるのを待ちきれませんでした";
inline constexpr std::string_view LockIsLink = "シンボリックリンクです";
// A lock file someone else could hold: told with what to do, since waiting would not help.
inline constexpr std::string_view LockOfOtherOwner =
    "データベースファイルの所有者のものではありません。中身のないファイルなので、削除してからもう一度実行してください";
inline constexpr std::string_view LockWithOtherNames =
    "ほかの名前（ハードリンク）もあります。中身のないファイルなので、削除してからもう一度実行してください";
inline constexpr std::string_view LockOpenToOthers = "データベースファイルに書き込めないユーザーも開けます。中身のない"
                                                     "ファイルなので、削除してからもう一度実行してください";
inline constexpr std::string_view NoFreeName = "一時ファイルの名前を決められません";
inline constexpr std::string_view OutOfMemory = "メモリが不足しています";
// The ceilings of StoreLimits.h, in words.
static_assert(MaxTextBytes == std::size_t{512} << 20 && MaxLines == 4'000'000 &&
              MaxImageBytes < std::size_t{521} << 20);
inline constexpr std::string_view TooLargeFile = "データベースファイルとしては大きすぎます（上限は約 520 MiB）";
inline constexpr std::string_view TextTooLarge = "展開したテキストが上限の 512 MiB を超えています";
inline constexpr std::string_view TooManyLines = "行数が上限の 4,000,000 行を超えています";
inline constexpr std::string_view TableTooLarge = "保存する内容が上限（512 MiB、4,000,000 行）を超えています";
} // namespace FileReason

// "\"path\" を読み込めません: reason" and the like, in UTF-8.
std::string FileMessage(FileAction action, const std::filesystem::path& path, std::string_view reason);

[[noreturn]] void ThrowFileError(FileAction action, const std::filesystem::path& path, std::string_view reason,
                                 StoreError::Kind kind = StoreError::Kind::File);

// Runs work; running out of memory in it becomes the StoreError that names the file.
template <class Work>
decltype(auto) NamingMemoryFailure(FileAction action, const std::filesystem::path& path, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const std::bad_alloc&) {
        ThrowFileError(action, path, FileReason::OutOfMemory, StoreError::Kind::OutOfMemory);
    }
}

} // namespace trenvik
