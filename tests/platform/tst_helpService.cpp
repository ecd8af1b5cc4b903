// The companion's help files as the help viewer reads them, the jump macro it understands, and
// what its one window shows for good files and for every kind of trouble.

#include "platform/HelpFile.h"
#include "platform/HelpService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace sarovend;

namespace {

QByteArray helpBytes(const char* body) { return QByteArray(kHelpFileHeader) + '\n' + body; }

// "name=text" per topic, for comparing documents in one line.
QStringList topicsOf(const HelpDocument& doc) {
    // Keeps the document's topic order, so a comparison checks order as well as content. A topic
    // with empty text gives just "name=", as in "1:1=".
    QStringList out;
    for (const HelpTopic& t : doc.topics) out << t.name + u'=' + t.text;
    return out;
}

}  // namespace

// Tests the help file reader and writer, the JI macro parser and the viewer service. Each test
// that needs files writes its own into a QTemporaryDir, so no row shares state with another.
class TestHelpService : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the accepted shape exactly: the name JI in capitals at the very start, two
    // quoted arguments joined by "," with no blank, and nothing after the closing parenthesis.
    // Inside the file argument a doubled backslash stands for one, so a lone backslash or an odd
    // run before the closing quote rejects the macro. Quotes are kept as part of the file, and so
    // is a "," pair: the separator row shows the file reaching up to the last one. The topic may
    // hold no quote, and neither argument may be empty.
    void jumpMacro_data() {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<bool>("understood");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("topic");
        QTest::newRow("plain") << "JI(\"/opt/morvantel/MorvS.hlp\",\"2:255\")" << true << "/opt/morvantel/MorvS.hlp"
                               << "2:255";
        QTest::newRow("doubled backslashes")
            << "JI(\"D:\\\\Tools\\\\Trans\\\\MorvY.hlp\",\"2:255\")" << true << "D:\\Tools\\Trans\\MorvY.hlp"
            << "2:255";
        // In the C++ source each backslash is written doubled, so the macro holds four backslashes
        // and the expected file holds two.
        QTest::newRow("four backslashes are two") << "JI(\"/a\\\\\\\\b/M.hlp\",\"1:1\")" << true << "/a\\\\b/M.hlp"
                                                  << "1:1";
        QTest::newRow("double quote in the file") << "JI(\"/x\"y/M.hlp\",\"9:1\")" << true << "/x\"y/M.hlp"
                                                  << "9:1";
        QTest::newRow("separator in the file") << "JI(\"/a\",\"b/M.hlp\",\"9:1\")" << true << "/a\",\"b/M.hlp"
                                               << "9:1";
        QTest::newRow("lone backslash") << "JI(\"D:\\Tools\\M.hlp\",\"2:1\")" << false << ""
                                        << "";
        QTest::newRow("odd backslashes at the end") << "JI(\"/a\\\\\\\",\"2:1\")" << false << ""
                                                    << "";
        QTest::newRow("empty file") << "JI(\"\",\"2:1\")" << false << ""
                                    << "";
        QTest::newRow("empty topic") << "JI(\"/a/M.hlp\",\"\")" << false << ""
                                     << "";
        QTest::newRow("quote in the topic") << "JI(\"/a/M.hlp\",\"2\"1\")" << false << ""
                                            << "";
        QTest::newRow("one argument") << "JI(\"/a/M.hlp\")" << false << ""
                                      << "";
        QTest::newRow("other macro") << "JumpId(\"/a/M.hlp\",\"2:1\")" << false << ""
                                     << "";
        QTest::newRow("lower case name") << "ji(\"/a/M.hlp\",\"2:1\")" << false << ""
                                         << "";
        QTest::newRow("blank before") << " JI(\"/a/M.hlp\",\"2:1\")" << false << ""
                                      << "";
        QTest::newRow("text after") << "JI(\"/a/M.hlp\",\"2:1\");Exit()" << false << ""
                                    << "";
        QTest::newRow("blank between arguments") << "JI(\"/a/M.hlp\", \"2:1\")" << false << ""
                                                 << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
    }
    // The file and topic columns are fetched only for a parsed macro; rejected rows leave them
    // empty and they are never read.
    void jumpMacro() {
        QFETCH(QString, macro);
        QFETCH(bool, understood);
        const std::optional<JumpMacro> jump = parseJumpMacro(macro);
        QCOMPARE(jump.has_value(), understood);
        if (!jump) return;
        QFETCH(QString, file);
        QFETCH(QString, topic);
        QCOMPARE(jump->file, file);
        QCOMPARE(jump->topic, topic);
    }

    // Text before the first @topic line becomes the contents, without its trailing blank lines.
    // Each topic's text runs to the next @topic line; trailing blank lines are dropped and inner
    // ones kept, as in "Praise\n\nbe". CR LF reads as LF, blanks around the name are trimmed and a
    // leading byte order mark is skipped. A line starting "@@" loses one "@", so "@@@" reads as
    // "@@" and "@@topic 2:2" is topic text rather than a new topic.
    void parsesTheFormat_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("contents");
        QTest::addColumn<QStringList>("topics");
        QTest::newRow("contents and topics")
            << helpBytes(
                   "About these files.\n\n@topic 2:255\nThe Throne verse.\n"
                   "Second line.\n\n\n@topic 9:1\nFreedom.\n")
            << "About these files." << QStringList{"2:255=The Throne verse.\nSecond line.", "9:1=Freedom."};
        QTest::newRow("CR LF, blanks around the name")
            << helpBytes("@topic   1:1  \r\nPraise\r\n\r\nbe\r\n") << "" << QStringList{"1:1=Praise\n\nbe"};
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF") + helpBytes("@topic 1:1\nx") << ""
                                         << QStringList{"1:1=x"};
        QTest::newRow("escaped @ lines") << helpBytes("@@home\n@topic 1:1\n@@topic 2:2\n@@@\n") << "@home"
                                         << QStringList{"1:1=@topic 2:2\n@@"};
        // A topic followed directly by another still exists, with empty text.
        QTest::newRow("a topic without text")
            << helpBytes("@topic 1:1\n@topic 1:2\ntext") << "" << QStringList{"1:1=", "1:2=text"};
        QTest::newRow("no topics") << helpBytes("") << "" << QStringList{};
        QTest::newRow("non-Latin text") << helpBytes(
                                               "@topic 2:255\n\xD8\xA7\xD9\x84\xD9\x84\xD9\x87 \xE2\x80\x94 Allah\n")
                                        << ""
                                        << QStringList{QStringLiteral("2:255=\u0627\u0644\u0644\u0647 \u2014 Allah")};
    }
    // Besides the content, find must return the address of the topic stored in the document
    // itself. It must return null for a name the file does not hold, here 2:256.
    void parsesTheFormat() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, contents);
        QFETCH(QStringList, topics);
        const HelpFileRead read = parseHelpText(bytes);
        QCOMPARE(read.status, HelpFileRead::Ok);
        QCOMPARE(read.document.contents, contents);
        QCOMPARE(topicsOf(read.document), topics);
        for (const HelpTopic& t : read.document.topics) QCOMPARE(read.document.find(t.name), &t);
        QVERIFY(!read.document.find(QStringLiteral("2:256")));
    }

    void damagedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QByteArray() << "it does not begin with the line \"SAROVEND-HELP 1\"";
        QTest::newRow("other format") << QByteArray("{\\rtf1\\ansi topic}\n")
                                      << "it does not begin with the line \"SAROVEND-HELP 1\"";
        QTest::newRow("later version") << QByteArray("SAROVEND-HELP 2\n@topic 1:1\n")
                                       << "it does not begin with the line \"SAROVEND-HELP 1\"";
        QTest::newRow("not UTF-8") << helpBytes("@topic 1:1\nna\xEFve\n") << "it is not UTF-8 text";
        QTest::newRow("overlong UTF-8") << helpBytes("@topic 1:1\n\xC0\xAF\n") << "it is not UTF-8 text";
        QTest::newRow("topic without a name")
            << helpBytes("@topic 1:1\nx\n@topic  \n") << "line 4 starts a topic without a name";
        QTest::newRow("topic twice") << helpBytes("@topic 1:1\nx\n@topic 1:1\ny\n")
                                     << "line 4 starts the topic \"1:1\" a second time";
        QTest::newRow("unknown directive")
            << helpBytes("@topic 1:1\n@see 1:2\n") << "line 3 begins with \"@\" but is no topic";
        QTest::newRow("directive run together")
            << helpBytes("@topic1:1\n") << "line 2 begins with \"@\" but is no topic";
    }
    void damagedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const HelpFileRead read = parseHelpText(bytes);
        QCOMPARE(read.status, HelpFileRead::Damaged);
        QCOMPARE(read.problem, problem);
    }

    // What the writer makes, the reader reads back, whatever the lines begin with.
    void writtenFilesReadBack() {
        // The contents begin with "@", and topic 2:255 holds lines that would read as a topic or
        // as an escape. All of them must come back unchanged from the writer's output. The CR
        // characters in topic 9:1 must survive too, although CR LF in a hand-written file reads as
        // LF. The empty topic 114:6 must keep its place.
        const QString contents = QStringLiteral("@first line\n\nthird");
        const std::vector<HelpTopic> topics = {
            {"2:255", "@topic 2:256\n@@\nplain\n\nafter a blank"}, {"9:1", "line one\r\nline two\r"}, {"114:6", ""}};
        const HelpFileRead read = parseHelpText(helpFileText(contents, topics));
        QCOMPARE(read.status, HelpFileRead::Ok);
        QCOMPARE(read.document.contents, contents);
        QCOMPARE(topicsOf(read.document), (QStringList{"2:255=@topic 2:256\n@@\nplain\n\nafter a blank",
                                                       "9:1=line one\r\nline two\r", "114:6="}));
    }

    // The three outcomes depend on the path: one that does not exist gives Missing, a folder gives
    // Unreadable with the problem "it is a folder", and valid help text gives Ok.
    void readsFiles() {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("MorvS.hlp"));
        QCOMPARE(readHelpFile(missing).status, HelpFileRead::Missing);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("MorvP.hlp")));
        const HelpFileRead folder = readHelpFile(dir.filePath(QStringLiteral("MorvP.hlp")));
        QCOMPARE(folder.status, HelpFileRead::Unreadable);
        QCOMPARE(folder.problem, QStringLiteral("it is a folder"));
        QFile good(dir.filePath(QStringLiteral("MorvY.hlp")));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(helpBytes("@topic 1:1\ntext\n"));
        good.close();
        const HelpFileRead read = readHelpFile(good.fileName());
        QCOMPARE(read.status, HelpFileRead::Ok);
        QCOMPARE(topicsOf(read.document), QStringList{"1:1=text"});
    }

    // Each request shows its page in the one viewer window; trouble is told there.
    void viewerShows_data() {
        QTest::addColumn<QString>("request");    // "contents" or a topic to jump to
        QTest::addColumn<QString>("file");       // which file of the folder below
        QTest::addColumn<QStringList>("shown");  // texts the viewer shows
        // The topic text holds "<b>" and "&", and the plain text of the page must contain them as
        // written, so the viewer shows them rather than reading them as markup.
        QTest::newRow("topic") << "2:255"
                               << "good.hlp"
                               << QStringList{"2:255", "Allah! There is no deity except Him.",
                                              "a <b>tag</b> & an ampersand"};
        QTest::newRow("contents") << "contents"
                                  << "good.hlp"
                                  << QStringList{"good.hlp", "Demonstration help.", "Topics", "2:255", "9:1"};
        // The message names the topic that was asked for, with its quotes.
        QTest::newRow("missing topic") << "2:256"
                                       << "good.hlp" << QStringList{"Topic not found", "has no topic \"2:256\""};
        QTest::newRow("missing file") << "2:255"
                                      << "none.hlp" << QStringList{"Help file not found", "none.hlp does not exist."};
        QTest::newRow("missing file, contents") << "contents"
                                                << "none.hlp" << QStringList{"Help file not found"};
        // damaged.hlp lacks the header line, so the page repeats the reader's problem after "is
        // damaged:".
        QTest::newRow("damaged") << "2:255"
                                 << "damaged.hlp"
                                 << QStringList{"Help file damaged",
                                                "is damaged: it does not begin with the line \"SAROVEND-HELP 1\"."};
        QTest::newRow("not UTF-8") << "2:255"
                                   << "latin1.hlp" << QStringList{"Help file damaged", "it is not UTF-8 text"};
        QTest::newRow("a folder") << "2:255"
                                  << "folder.hlp" << QStringList{"Help file not readable", "it is a folder"};
    }
    // The window is first made by showContents on good.hlp. Every row then checks that its second
    // request reuses that same window, still visible and retitled after the requested file's name,
    // even when that file is missing or broken. The JI macro is built from the row's own path, so
    // it names the same file runMacro is given.
    void viewerShows() {
        QFETCH(QString, request);
        QFETCH(QString, file);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        // The QFile closes when the lambda returns, which writes the bytes out before the viewer
        // reads them.
        const auto write = [&dir](const char* name, const QByteArray& bytes) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write("good.hlp", helpFileText(QStringLiteral("Demonstration help."),
                                       {{"2:255", "Allah! There is no deity except Him.\na <b>tag</b> & an ampersand"},
                                        {"9:1", "Freedom from obligation."}}));
        // Written without helpBytes, so the first line is "@topic 2:255" and the header check
        // fails.
        write("damaged.hlp", QByteArray("@topic 2:255\nno first line\n"));
        // Has the header, but its text is invalid UTF-8, which leads to the Damaged status rather
        // than to Unreadable.
        write("latin1.hlp", helpBytes("@topic 2:255\nna\xEFve\n"));
        // A folder named like a help file reaches the Unreadable case.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.hlp")));
        const QString path = dir.filePath(file);

        HelpViewerService help;
        // No window exists before the first request; the service makes it when something is first
        // shown.
        QVERIFY(!help.window());
        help.showContents(dir.filePath(QStringLiteral("good.hlp")));
        QWidget* const window = help.window();
        QVERIFY(window && window->isVisible());
        if (request == QLatin1String("contents"))
            help.showContents(path);
        else
            help.runMacro(path, QStringLiteral("JI(\"%1\",\"%2\")").arg(path, request));
        QCOMPARE(help.window(), window);  // the same window again
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), file + QStringLiteral(" - Help"));
        const QString text = help.browser()->toPlainText();
        for (const QString& part : shown) QVERIFY2(text.contains(part), qPrintable(text));
    }

    // The macro names the file the jump goes to; a macro not understood is told.
    void viewerRunsOnlyJumps() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("MorvS.hlp"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Empty contents are allowed; only the topic matters here.
        f.write(helpFileText({}, {{"1:1", "Praise be to Allah."}}));
        f.close();
        HelpViewerService help;
        help.runMacro(file, QStringLiteral("Exit()"));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("The help command Exit() cannot be run")));
        help.runMacro(dir.filePath(QStringLiteral("other.hlp")), QStringLiteral("JI(\"%1\",\"1:1\")").arg(file));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Praise be to Allah.")));
    }

    // The page's links: a topic of the contents, and back to the contents.
    void viewerFollowsLinks() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("MorvS.hlp"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(helpFileText(QStringLiteral("Home."), {{"1:1", "First."}, {"1:2", "Second."}}));
        f.close();
        HelpViewerService help;
        help.showContents(file);
        emit help.browser()->anchorClicked(QUrl(QStringLiteral("topic:1")));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Second.")));
        emit help.browser()->anchorClicked(QUrl(QStringLiteral("topic:2")));  // none: the page stays
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Second.")));
        emit help.browser()->anchorClicked(QUrl(QStringLiteral("contents:")));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Home.")));
    }
};

QTEST_MAIN(TestHelpService)
#include "tst_helpService.moc"
