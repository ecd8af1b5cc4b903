// Sarovend: reads the command line, hands a request to the player already running in the
// session if there is one, else finds the data folder, opens the settings store and starts the
// main window.
//
//   sarovend [--data-dir DIR] [S:V | S:V1-V2] [NOARABIC]     (sarovend --help)
//
// The data folder is DIR when given, else $SAROVEND_DATA_DIR, else data/ beside the program,
// else the installed share/sarovend/data.

#include "assembly/ProgramParts.h"
#include "core/AudioChannel.h"
#include "core/CommandLine.h"
#include "shell/DataFolderReport.h"
#include "core/SettingsStore.h"
#include "window/MainWindow.h"
#include "engine/AudioService.h"
#include "engine/AudioServiceChannel.h"
#include "engine/VerseRecordings.h"
#include "engine/AudioSinks.h"
#include "engine/NullSink.h"
#include "core/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "window/commands/SessionRequests.h"
#include "views/VerseLinkText.h"
#include "shell/PanelArt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace sarovend;

namespace {

QString findDataFolder(const QString& chosen) {
    if (!chosen.isEmpty()) return QDir(chosen).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("SAROVEND_DATA_DIR");
    if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    if (QFileInfo(beside).isDir()) return beside;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/sarovend/data"));
}

// A request to end (the session ending, kill, Ctrl+C in a terminal) closes the window the
// ordinary way, so shut-down saves the settings. The handler only writes one byte.
int endRequestPipe[2] = {-1, -1};

void requestEnd(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(endRequestPipe[0], &byte, 1);
}

void closeOnEndRequest(QWidget& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, endRequestPipe) != 0) return;
    auto* notifier = new QSocketNotifier(endRequestPipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(endRequestPipe[1], &byte, 1);
        notifier->setEnabled(false);
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = requestEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool isVerseLink(const QString& text) { return parseVerseLink(text.toStdString()).has_value(); }

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments, &isVerseLink);
    switch (command.action) {
        case CommandLine::Action::Help:
            std::fputs(qPrintable(commandLineHelp()), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::printf("sarovend %s\n", SAROVEND_VERSION);
            return 0;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "sarovend: %s\n", qPrintable(command.error));
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    // One player per session: a running one takes the request, and this start ends.
    const QString socketPath = SingleInstance::defaultSocketPath();
    const QString request =
        command.verse.isEmpty() ? QStringLiteral("raise") : QStringLiteral("verse ") + command.verse;
    if (SingleInstance::forward(socketPath, request)) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sarovend"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(PanelArt::programIcon(PanelColors{}));

    SingleInstance instance(socketPath);
    if (!socketPath.isEmpty() && !instance.listen()) {
        // Another player began listening a moment ago: it takes the request.
        if (SingleInstance::forward(socketPath, request)) return 0;
        qWarning("sarovend: cannot listen on %s; a second start will start another player", qPrintable(socketPath));
    }

    const QString dataFolder = QDir::cleanPath(findDataFolder(command.dataDir));
    {
        // A data folder without the archives a sura opens from is told once, before the window.
        QtDialogs startupDialogs;
        reportDataFolderProblem(startupDialogs, dataFolder);
    }

    // Sound goes to the desktop's sound server; where none answers, a silent sink keeps time.
    SteadyClock clock;
    std::string sinkNote;
    std::unique_ptr<AudioSink> sink = makeAudioSink(SinkChoice::Auto, clock, &logAudioWarning, &sinkNote);
    if (!sink) {
        // SAROVEND_AUDIO_SINK=pulse and no server answers: the program still runs, silently.
        sinkNote += "; playing silently";
        sink = std::make_unique<NullSink>(clock);
    }
    SettingsStore store;
    // The lengths of per-verse recordings are kept beside the settings.
    VerseRecordings verseRecordings(
        QDir(store.folder()).filePath(QStringLiteral("SV-verse-lengths.txt")).toStdString());
    AudioService audioService(std::move(sink), clock, {}, verseRecordings.opener());
    if (!sinkNote.empty()) logAudioWarning(sinkNote);
    AudioServiceChannel audio(audioService);

    QtDialogs dialogs;
    MainWindowServices services;
    services.store = &store;
    services.dialogs = &dialogs;
    services.audio = &audio;
    services.dataFolder = dataFolder;
    // The folder that holds the data folder also holds the default recordings folder "mp3".
    const QString programFolder = QFileInfo(dataFolder).absolutePath();
    services.applicationFolder = programFolder;
    services.commandWords = command.words;

    MainWindow window(std::move(services));
    DesktopShell shell;
    HelpViewerService help;
    ProgramParts parts(window, ProgramServices{.dataFolder = dataFolder,
                                               .audio = &audio,
                                               .dialogs = &dialogs,
                                               .clock = &clock,
                                               .shell = &shell,
                                               .mediaBus = true,
                                               .help = &help,
                                               .programFolder = programFolder,
                                               .recordingTimes = &verseRecordings});
    QObject::connect(&instance, &SingleInstance::requested, &parts.sessionRequests(), &SessionRequests::handle);
    closeOnEndRequest(window);
    window.startUp();
    if (window.isUnloaded()) return 0;  // asked to end during start-up: shut-down has run
    if (!command.verse.isEmpty()) parts.sessionRequests().handle(request);
    parts.sessionRequests().startupFinished();
    // Start-up time is measured up to here (bench_startup).
    if (qEnvironmentVariableIsSet("SAROVEND_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &window, &QWidget::close);
    return QApplication::exec();
}
