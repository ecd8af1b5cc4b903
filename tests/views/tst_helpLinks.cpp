// The "C" labels of the translation panes and the Index button, clicked in the wired window on
// the small demo data set: the companion's folder found (asked once, checked, remembered), the
// two help requests with the jump macro, and the index add-in opened or its absence told, the
// window out of the top-most layer while a message shows.

#include "assembly/ProgramParts.h"
#include "window/MainWindow.h"
#include "core/Clock.h"
#include "platform/Shell.h"
#include "views/HelpLinks.h"

#include "../fakes/FakeDialogs.h"
#include "../fakes/RecordingAudio.h"
#include "../fakes/RecordingHelp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;

namespace {

const QString kDemoData = QStringLiteral(SAROVEND_BINARY_DIR "/demo-small/data");
const QString kIntro = QStringLiteral(
    "Clicking C will open this verse in Morvantel.\nYou need to have Morvantel software installed in your "
    "computer.\nIf you already have Morvantel installed then please locate the Morvantel installed folder .");
const QString kNotFound = QStringLiteral("Morvantel files not found. Please reinstall Morvantel 2.0");

class RecordingShell final : public Shell {
public:
    void openFolder(const QString& folder) override { opened << QStringLiteral("folder ") + folder; }
    void openFile(const QString& file) override { opened << QStringLiteral("file ") + file; }
    QStringList opened;
};

void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// The window with its collaborators, started as the program starts it, always on top.
struct Program {
    // companionSetting: the stored companion folder (MrvHLp, VF, Path).
    explicit Program(const QString& companionSetting = QString()) : store(config.path()) {
        store.writeText(kAppSV, QStringLiteral("About"), QStringLiteral("Show3"), QStringLiteral("0"));
        store.writeText(kAppSV, QStringLiteral("AlwaysOnTop"), QStringLiteral("Value"), QStringLiteral("1"));
        writeCompanionPath(store, companionSetting);
        store.sync();
        MainWindowServices s;
        s.store = &store;
        s.dialogs = &dialogs;
        s.audio = &audio;
        s.dataFolder = kDemoData;
        s.applicationFolder = QFileInfo(kDemoData).absolutePath();
        s.endProgram = [] {};
        window = std::make_unique<MainWindow>(std::move(s));
        ProgramServices services{.dataFolder = kDemoData, .audio = &audio, .dialogs = &dialogs, .clock = &clock};
        services.shell = &shell;
        services.help = &help;
        services.programFolder = programFolder.path();
        parts = std::make_unique<ProgramParts>(*window, services);
        window->startUp();
        dialogs.duringMessage = [this](const FakeDialogs::Message&) { topMostDuringMessages << topMost(); };
    }
    void open(int sura) { window->suraSelector->setCurrentIndex(sura - 1); }
    void show(int entry) {
        window->model().setCurrentEntry(entry);
        window->setText();
    }
    void clickC(int label) {
        QTest::mouseClick(window->companionLinks[static_cast<std::size_t>(label)], Qt::LeftButton);
    }
    bool topMost() const { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& m : dialogs.messages) texts << m.text;
        return texts;
    }
    // The companion folder as a later start reads it from the disk.
    QString storedCompanionPath() const {
        const SettingsStore later(config.path());
        return later.readText(kAppCompanion, QStringLiteral("VF"), QStringLiteral("Path"), QStringLiteral("(none)"));
    }
    std::string companionPath() const { return window->state().companionPath; }

    QTemporaryDir config;
    QTemporaryDir programFolder;
    SettingsStore store;
    FakeDialogs dialogs;
    RecordingAudio audio;
    RecordingHelp help;
    RecordingShell shell;
    SteadyClock clock;
    QList<bool> topMostDuringMessages;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ProgramParts> parts;
};

QString macro(const QString& escapedFile, const QString& topic) {
    return QStringLiteral("JI(\"%1\",\"%2\")").arg(escapedFile, topic);
}

}  // namespace

class TestHelpLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kDemoData + "/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
    }

    void escapeBackslashes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("none") << "/opt/morvantel/MorvS.hlp"
                              << "/opt/morvantel/MorvS.hlp";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("each one doubled") << "D:\\Tools\\Trans\\MorvY.hlp"
                                          << "D:\\\\Tools\\\\Trans\\\\MorvY.hlp";
        QTest::newRow("a pair and one at the end") << "a\\\\b\\"
                                                   << "a\\\\\\\\b\\\\";
    }
    void escapeBackslashes() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(sarovend::escapeBackslashes(text), escaped);
        // The help service reads the macro's file back as it was.
        if (text.isEmpty()) return;
        const auto jump = parseJumpMacro(jumpMacro(text, QStringLiteral("2:255")));
        QVERIFY(jump);
        QCOMPARE(jump->file, text);
        QCOMPARE(jump->topic, QStringLiteral("2:255"));
    }

    // The Yusuf Ali pane in sura 2 at verse 255, the companion in a folder named D:\Tools\Trans.
    void macroOfTheExample() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("D:\\Tools\\Trans"));
        QVERIFY(QDir().mkpath(folder));
        touch(folder + "/MorvS.hlp");
        Program p;
        p.open(2);
        p.show(255);
        p.dialogs.nextFolders = {folder};
        p.clickC(1);
        const QString file = folder + "/MorvY.hlp";
        QCOMPARE(p.help.requests, (QStringList{"contents " + file,
                                               "macro " + file + u' ' +
                                                   macro(root.path() + "/D:\\\\Tools\\\\Trans/MorvY.hlp", "2:255")}));
    }

    // Sura 9 has no invocation: its entry 0 is verse 1. The file opened is the one the folder
    // holds, in its own letter case.
    void topicOfSura9_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("MorvS.hlp") << "MorvS.hlp";
        QTest::newRow("morvs.hlp") << "morvs.hlp";
    }
    void topicOfSura9() {
        QFETCH(QString, name);
        QTemporaryDir folder;
        touch(folder.filePath(name));
        Program p(folder.path());
        p.open(9);
        QCOMPARE(p.window->model().currentEntry(), 0);
        p.clickC(2);
        const QString file = folder.filePath(name);
        QCOMPARE(p.help.requests, (QStringList{"contents " + file, "macro " + file + u' ' + macro(file, "9:1")}));
        QVERIFY(p.dialogs.messages.isEmpty());
    }

    void nothingWithoutASura() {
        Program p;
        for (int label = 0; label < 3; ++label) p.clickC(label);
        QVERIFY(p.dialogs.messages.isEmpty());
        QVERIFY(p.dialogs.folderRequests.isEmpty());
        QVERIFY(p.help.requests.isEmpty());
    }

    // No folder known: the user is told, asked for the folder, and a folder holding MorvS.hlp is
    // kept (in memory and in the settings store); anything else asks again at the next click.
    void folderLookUp_data() {
        QTest::addColumn<QString>("answer");     // "" cancels; else what the folder holds
        QTest::addColumn<QStringList>("files");  // files made in the chosen folder
        QTest::addColumn<bool>("accepted");
        QTest::newRow("cancelled") << "" << QStringList{} << false;
        QTest::newRow("no help files") << "folder" << QStringList{"readme.txt"} << false;
        QTest::newRow("the other two files only") << "folder" << QStringList{"MorvP.hlp", "MorvY.hlp"} << false;
        QTest::newRow("a folder named MorvS.hlp") << "folder" << QStringList{"MorvS.hlp/"} << false;
        QTest::newRow("only MorvS.hlp") << "folder" << QStringList{"MorvS.hlp"} << true;
        QTest::newRow("mixed case morvs.HLP") << "folder" << QStringList{"morvs.HLP"} << true;
    }
    void folderLookUp() {
        QFETCH(QString, answer);
        QFETCH(QStringList, files);
        QFETCH(bool, accepted);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Morvantel 2.0"));
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : files) {
            if (name.endsWith(u'/'))
                QVERIFY(QDir(folder).mkdir(name.chopped(1)));
            else
                touch(QDir(folder).filePath(name));
        }
        Program p;
        QVERIFY(p.topMost());
        p.open(2);
        p.show(10);
        const QString chosen = answer.isEmpty() ? QString() : folder;
        p.dialogs.nextFolders = {chosen, chosen};
        p.clickC(0);
        p.clickC(0);

        const QStringList refused = answer.isEmpty() ? QStringList{kIntro} : QStringList{kIntro, kNotFound};
        QCOMPARE(p.messageTexts(), accepted ? QStringList{kIntro} : refused + refused);
        for (const auto& m : p.dialogs.messages) {
            QCOMPARE(m.title, QStringLiteral("Sarovend"));
            QCOMPARE(m.icon, QMessageBox::Information);
        }
        QCOMPARE(p.dialogs.folderRequests.size(), accepted ? 1 : 2);
        QCOMPARE(p.dialogs.folderRequests[0].title, QStringLiteral("Locate the folder where you installed Morvantel"));
        // Out of the top layer while each message showed, back on top after.
        QCOMPARE(p.topMostDuringMessages, QList<bool>(p.dialogs.messages.size(), false));
        QVERIFY(p.topMost());

        QCOMPARE(p.companionPath(), accepted ? folder.toStdString() : std::string());
        QCOMPARE(p.storedCompanionPath(), accepted ? folder : QString());
        // The Pickthal pane's own file, whether it is there or not.
        const QString file = folder + "/MorvP.hlp";
        const QStringList once{"contents " + file, "macro " + file + u' ' + macro(file, "2:10")};
        QCOMPARE(p.help.requests, accepted ? once + once : QStringList{});
    }

    // Start-up keeps the stored folder only while it holds MorvS.hlp in any letter case.
    void folderAtStartUp_data() {
        QTest::addColumn<QString>("file");  // made in the stored folder; "" none
        QTest::addColumn<bool>("kept");
        QTest::newRow("MorvS.hlp") << "MorvS.hlp" << true;
        QTest::newRow("morvs.HLP") << "morvs.HLP" << true;
        QTest::newRow("MorvP.hlp only") << "MorvP.hlp" << false;
        QTest::newRow("empty folder") << "" << false;
    }
    void folderAtStartUp() {
        QFETCH(QString, file);
        QFETCH(bool, kept);
        QTemporaryDir folder;
        if (!file.isEmpty()) touch(folder.filePath(file));
        Program p(folder.path());
        QCOMPARE(p.companionPath(), kept ? folder.path().toStdString() : std::string());
        p.open(114);
        p.clickC(2);
        QCOMPARE(p.dialogs.folderRequests.size(), kept ? 0 : 1);
        QCOMPARE(p.help.requests.size(), kept ? 2 : 0);
    }

    void indexButton_data() {
        QTest::addColumn<QString>("installed");  // what the program folder holds
        QTest::addColumn<bool>("opened");
        QTest::newRow("Ayalist.chm") << "Ayalist.chm" << true;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("a folder named Ayalist.chm") << "Ayalist.chm/" << false;
    }
    void indexButton() {
        QFETCH(QString, installed);
        QFETCH(bool, opened);
        Program p;
        const QString index = p.programFolder.filePath(QStringLiteral("Ayalist.chm"));
        if (installed.endsWith(u'/'))
            QVERIFY(QDir().mkdir(index));
        else if (!installed.isEmpty())
            touch(index);
        QTest::mouseClick(p.window->helpIndexButton, Qt::LeftButton);
        if (opened) {
            QCOMPARE(p.shell.opened, QStringList{"file " + index});
            QVERIFY(p.dialogs.messages.isEmpty());
            return;
        }
        QVERIFY(p.shell.opened.isEmpty());
        QCOMPARE(p.dialogs.messages.size(), 1);
        QCOMPARE(p.dialogs.messages[0].icon, QMessageBox::Information);
        QCOMPARE(p.dialogs.messages[0].title, QStringLiteral("Ayatome not found"));
        QCOMPARE(p.dialogs.messages[0].text,
                 QStringLiteral("Ayatome Addin for Sarovend is not installed, Visit " SAROVEND_MAKER_WEB_ADDRESS
                                " to install this Addin."));
        QCOMPARE(p.topMostDuringMessages, QList<bool>{false});
        QVERIFY(p.topMost());
    }
};

QTEST_MAIN(TestHelpLinks)
#include "tst_helpLinks.moc"
