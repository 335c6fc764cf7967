#pragma once

#include "core/StoreLocation.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the program's own command line asks for: the help, the version, or a run on the store the
// program chooses or on one named there.
struct CommandLine {
    enum class Action { Run, Help, Version, Refused };

    Action action = Action::Run;
    std::optional<QString> store; // with Run: the file named, as given
    QString refusal;              // with Refused: what is wrong, in Japanese
};

// args without the program's name. Before "--", -h and --help ask for the help, --version for the
// version, wherever they stand; any other word starting with "-" is refused, as is a second file.
CommandLine ParseCommandLine(const QStringList& args);

QString ProgramHelp();
QString ProgramVersion();

// A store named on the command line, made absolute against the current folder. None, saying
// why, when its folder is not there: the records typed could not be saved.
trenvik::StoreLocation LocationOfNamedStore(const QString& file);
