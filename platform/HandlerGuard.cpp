#include "HandlerGuard.h"

#include "AppMessage.h"
#include "StoreError.h"

#include <QApplication>

namespace trenvik {
namespace {

// What an error means for the user, in one line below its own text.
QString Meaning(const std::exception& error) {
    const QString stopped = QStringLiteral("この操作は中止されました。");
    const auto* storeError = dynamic_cast<const StoreError*>(&error);
    if (!storeError) {
        return stopped;
    }
    switch (storeError->kind()) {
    case StoreError::Kind::ShortFile:
    case StoreError::Kind::Compression:
        return QStringLiteral("データベースファイルが壊れています。ファイルは変更されていません。");
    case StoreError::Kind::File:
        return QStringLiteral("このファイルを読み書きできなかったため、何も変更されていません。");
    case StoreError::Kind::TooLarge:
        return QStringLiteral("データベースファイルとして扱える大きさを超えているため、何も変更されていません。");
    case StoreError::Kind::OutOfMemory:
        return QStringLiteral("メモリが足りなかったため、何も変更されていません。");
    }
    return stopped;
}

} // namespace

void ShowEscapedError(const std::exception& error) {
    ShowError(QApplication::activeWindow(), QString::fromUtf8(error.what()), Meaning(error));
}

} // namespace trenvik
