// sarovend-mkdata: builds the demo data folder (and recordings) from the quran-json package.

#include "DataSet.h"
#include "Progress.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Printed to standard error on a usage error, and to standard output for --help.
constexpr char kUsage[] =
    "usage: sarovend-mkdata --source DIST --data DIR [--mp3 DIR] [--verses DIR] [--companion DIR]\n"
    "                       [--small | --all] [--panes P,Y,S]\n"
    "  DIST    the dist folder of the npm package quran-json 3.1.x\n"
    "  DIR     the data folder to write (p.dat ... d.dat); --mp3: the recordings folder (NNN.mp3);\n"
    "          --verses: the second reciter's folder, a recording per verse (SSSVVV.mp3);\n"
    "          --companion: the companion's help files (MorvP.hlp, MorvY.hlp, MorvS.hlp)\n"
    "  --small suras 1, 2, 9, 78 and 114 only, all with recordings (test fixtures)\n"
    "  --all   recordings of every sura (default: 1, 2, 9, 36, 67 and 78 to 114)\n"
    "  --panes the texts of panes p, y and s (p.dat, y.dat, s.dat; default en,translit,ur):\n"
    "          en (English), translit (the transliteration) or a translation of the source:\n"
    "          bn es fr id ru sv tr ur zh\n"
    "Progress goes to standard error.\n";

// Exit status 2 marks bad arguments; a failed build returns 1.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Only fonts and images are needed: no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before this object is constructed. A value already in the
    // environment is kept.
    QGuiApplication app(argc, argv);

    mkdata::Options options;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that takes a value but comes last falls through to the final branch, so a
        // trailing "--data" returns 2.
        const bool hasValue = i + 1 < args.size();
        if (a == "--source" && hasValue) {
            options.sourceFolder = args[++i];
        } else if (a == "--data" && hasValue) {
            options.dataFolder = args[++i].toStdString();
        } else if (a == "--mp3" && hasValue) {
            options.mp3Folder = args[++i].toStdString();
        } else if (a == "--verses" && hasValue) {
            options.versesFolder = args[++i].toStdString();
        } else if (a == "--companion" && hasValue) {
            options.companionFolder = args[++i].toStdString();
        } else if (a == "--panes" && hasValue) {
            try {
                options.panes = mkdata::parsePanes(args[++i]);
            } catch (const std::invalid_argument& e) {
                std::fprintf(stderr, "sarovend-mkdata: %s\n", e.what());
                return usage();
            }
        } else if (a == "--small") {
            // When both --small and --all are given, the later one wins.
            options.selection = mkdata::Selection::Small;
        } else if (a == "--all") {
            options.selection = mkdata::Selection::All;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return usage();
        }
    }
    // Only --source and --data are required; the other folders and the panes stay at the defaults
    // in Options.
    if (options.sourceFolder.isEmpty() || options.dataFolder.empty()) return usage();
    // Every std::exception from the build, including missing files, fonts or voices, is reported
    // on one line with exit status 1.
    try {
        mkdata::Progress progress;
        mkdata::buildDataSet(options, progress);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sarovend-mkdata: %s\n", e.what());
        return 1;
    }
    return 0;
}
