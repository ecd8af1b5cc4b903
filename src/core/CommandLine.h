#pragma once
// The program's command line:
//
//   sarovend [--data-dir DIR] [S:V | S:V1-V2] [NOARABIC]
//   sarovend --help | --version
//
// A verse reference is handed to the player that already runs in the session, or recited once
// this one has started. Anything else that starts with "-" is an error.

#include <QString>
#include <QStringList>

namespace sarovend {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString dataDir;    // --data-dir; empty: the usual search
    QString verse;      // "S:V" or "S:V1-V2" as given; empty: none
    QStringList words;  // the rest (NOARABIC), in order
    QString error;      // one line (control characters of an argument escaped), for Action::Error
};

// arguments: without the program's own name. verseValid tells whether a text is a verse
// reference the player follows.
CommandLine parseCommandLine(const QStringList& arguments, bool (*verseValid)(const QString&));

// --help: usage, options, where the data folder is looked for, the environment variables.
QString commandLineHelp();

}  // namespace sarovend
