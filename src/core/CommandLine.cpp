/*
 * Turns an argument list into a CommandLine: an action, a data folder, at most one verse reference
 * and the remaining plain words, or an error text. Arguments are read left to right and the first
 * help, version or error ends the walk, so --help or --version wins only over what follows it, and
 * an earlier bad argument is reported instead. Error texts carry the offending argument through
 * shown so they stay on one line.
 */
#include "core/CommandLine.h"

namespace sarovend {

namespace {

// An argument as an error shows it: its control characters (line ends among them) as \n, \r,
// \t or \xHH, so that the error stays one line.
QString shown(const QString& argument) {
    QString text;
    for (const QChar c : argument) {
        if (c == u'\n')
            text += QStringLiteral("\\n");
        else if (c == u'\r')
            text += QStringLiteral("\\r");
        else if (c == u'\t')
            text += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, bool (*verseValid)(const QString&)) {
    CommandLine c;
    // Marks c as an error and returns a copy of it, so each failure ends the parse in one return.
    const auto fail = [&c](const QString& why) {
        c.action = CommandLine::Action::Error;
        c.error = why;
        return c;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            c.action = CommandLine::Action::Help;
            return c;
        }
        if (a == QLatin1String("--version")) {
            c.action = CommandLine::Action::Version;
            return c;
        }
        if (a == QLatin1String("--data-dir")) {
            // --data-dir as the last argument has no folder to take.
            if (i + 1 >= arguments.size()) return fail(QStringLiteral("--data-dir needs a folder"));
            // A later --data-dir replaces an earlier one.
            c.dataDir = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            // 11 is the length of "--data-dir=", so "--data-dir=/x" gives "/x"; an empty rest
            // fails.
            c.dataDir = a.mid(11);
            if (c.dataDir.isEmpty()) return fail(QStringLiteral("--data-dir needs a folder"));
        } else if (a.contains(QLatin1Char(':'))) {
            if (!c.verse.isEmpty()) return fail(QStringLiteral("only one verse reference at a time: ") + shown(a));
            // With no validator every verse reference is rejected.
            if (!verseValid || !verseValid(a))
                return fail(QStringLiteral("not a verse reference (S:V or S:V1-V2, sura 1 to 114): ") + shown(a));
            c.verse = a;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return fail(QStringLiteral("unknown option ") + shown(a) + QStringLiteral(" (see --help)"));
        } else {
            // Plain words such as NOARABIC are kept in order for the caller.
            c.words << a;
        }
    }
    return c;
}

// Fixed usage text; nothing in it depends on the arguments.
QString commandLineHelp() {
    return QStringLiteral(
        "Usage: sarovend [--data-dir DIR] [S:V | S:V1-V2] [NOARABIC]\n"
        "       sarovend --help | --version\n"
        "\n"
        "Plays recitations of the Quran with the Arabic text and three translations.\n"
        "\n"
        "  S:V, S:V1-V2     recite verse V (or verses V1 to V2) of sura S; a player already\n"
        "                   running in this session does it, and this command ends\n"
        "  --data-dir DIR   the folder of the packed data files\n"
        "  NOARABIC         show no Arabic page images\n"
        "  --help           this text\n"
        "  --version        the program's version\n"
        "\n"
        "A second start without a verse brings the running player's window to the front.\n"
        "\n"
        "The data folder is the first of: --data-dir DIR; $SAROVEND_DATA_DIR; data/ beside the\n"
        "program; ../share/sarovend/data beside the program (an installed copy).\n"
        "The recordings are in the folder set with Settings > Set MP3 Folder (by default mp3/\n"
        "beside the data folder).\n"
        "\n"
        "Environment:\n"
        "  SAROVEND_DATA_DIR     the data folder\n"
        "  SAROVEND_AUDIO_SINK   pulse (the sound server) or null (silent); by default the\n"
        "                        sound server, silent where none answers\n"
        "  XDG_CONFIG_HOME       where the settings (SV.ini) are kept\n"
        "  XDG_RUNTIME_DIR       where the running player listens for a second start\n");
}

}  // namespace sarovend
