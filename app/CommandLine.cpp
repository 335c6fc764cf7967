#include "app/CommandLine.h"

#include "core/Copyright.h"

#include <QDir>
#include <QFileInfo>

CommandLine ParseCommandLine(const QStringList& args) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    QStringList files;
    QString unknown;
    for (const QString& arg : args) {
        if (optionsEnded || arg == u'-' || !arg.startsWith(u'-')) {
            files.append(arg);
        } else if (arg == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (arg == QStringLiteral("-h") || arg == QStringLiteral("--help")) {
            help = true;
        } else if (arg == QStringLiteral("--version")) {
            version = true;
        } else if (unknown.isEmpty()) {
            unknown = arg;
        }
    }
    if (help) {
        line.action = CommandLine::Action::Help;
    } else if (version) {
        line.action = CommandLine::Action::Version;
    } else if (!unknown.isEmpty()) {
        line.action = CommandLine::Action::Refused;
        line.refusal = QStringLiteral("このプログラムにないオプションです: %1").arg(unknown);
    } else if (files.size() > 1) {
        line.action = CommandLine::Action::Refused;
        line.refusal = QStringLiteral("データベースファイルは一つだけ指定してください: %1").arg(files[1]);
    } else if (!files.isEmpty()) {
        line.store = files.front();
    }
    return line;
}

QString ProgramHelp() {
    return QStringLiteral("使い方: VELDRA_Trenvik [データベースファイル]\n"
                          "        VELDRA_Trenvik --help | --version\n"
                          "\n"
                          "アクティベーション情報の表を、暗号化した一つのデータベースファイルで管理します。\n"
                          "データベースファイルを指定すると、この実行の間はそのファイルを使います\n"
                          "（なければデータ編集で作成します）。指定しなければ、プログラムと同じフォルダーの\n"
                          "Activation.db（インストールしたものならユーザーのデータフォルダーにあるもの）を使います。\n"
                          "\n"
                          "  -h, --help    この説明を表示します\n"
                          "  --version     版を表示します\n"
                          "  --            これより後はファイル名として扱います\n");
}

QString ProgramVersion() {
    return QStringLiteral("VELDRA_Trenvik " TRENVIK_VERSION "\n") + QString::fromUtf8(trenvik::CopyrightText);
}

trenvik::StoreLocation LocationOfNamedStore(const QString& file) {
    const QFileInfo info(QDir::current().absoluteFilePath(file));
    const QString folder = QDir::cleanPath(info.absolutePath());
    if (!QFileInfo(folder).isDir()) {
        return trenvik::StoreLocation::none(
            QStringLiteral("データベースファイル %1 のフォルダー %2 がありません")
                .arg(QDir::toNativeSeparators(info.absoluteFilePath()), QDir::toNativeSeparators(folder)));
    }
    return trenvik::StoreLocation(folder, info.fileName());
}
