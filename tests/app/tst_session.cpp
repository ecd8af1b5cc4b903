// The command line, and the local socket through which a second start reaches the running
// player.

#include "core/CommandLine.h"
#include "platform/SingleInstance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

using namespace sarovend;

namespace {

// Stands in for the verse-link parser: "S:V" or "S:V1-V2" with plain numbers, sura 1..114.
bool plainVerse(const QString& text) {
    // The pattern takes sura, verse and an optional "-end", all digits, anchored at both ends. The
    // end is not compared with the start, so "2:5-1" also matches.
    static const QRegularExpression form(QStringLiteral("^(\\d+):(\\d+)(-\\d+)?$"));
    const auto m = form.match(text);
    // Only the sura is range-checked: "114:999" passes, while "115:1" and "0:1" fail.
    return m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 114;
}

}  // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("verse");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QStringList>("words");
        using A = CommandLine::Action;
        // Each row gives the arguments, the expected action, then the verse, the data folder and
        // the extra words. Those last three are compared only when the action is Run.
        QTest::newRow("nothing") << QStringList{} << int(A::Run) << ""
                                 << "" << QStringList{};
        QTest::newRow("verse") << QStringList{"2:255"} << int(A::Run) << "2:255"
                               << "" << QStringList{};
        QTest::newRow("range and folder") << QStringList{"--data-dir", "/d", "112:1-4"} << int(A::Run) << "112:1-4"
                                          << "/d" << QStringList{};
        // The option's value may come as a separate argument or joined by "=", and a value holding
        // a space stays whole.
        QTest::newRow("folder with =") << QStringList{"--data-dir=/x y"} << int(A::Run) << ""
                                       << "/x y" << QStringList{};
        // A bare word such as NOARABIC goes into words and is not taken as a verse.
        QTest::newRow("NOARABIC") << QStringList{"NOARABIC"} << int(A::Run) << ""
                                  << "" << QStringList{"NOARABIC"};
        // --help decides the action even when a valid verse comes before it.
        QTest::newRow("help wins") << QStringList{"2:255", "--help"} << int(A::Help) << ""
                                   << "" << QStringList{};
        QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << ""
                                 << "" << QStringList{};
        QTest::newRow("unknown option") << QStringList{"--fast"} << int(A::Error) << ""
                                        << "" << QStringList{};
        QTest::newRow("folder missing") << QStringList{"--data-dir"} << int(A::Error) << ""
                                        << "" << QStringList{};
        QTest::newRow("sura 115") << QStringList{"115:1"} << int(A::Error) << ""
                                  << "" << QStringList{};
        QTest::newRow("not a number") << QStringList{"2:x"} << int(A::Error) << ""
                                      << "" << QStringList{};
        // Only one reference is accepted on a command line.
        QTest::newRow("two verses") << QStringList{"2:1", "3:1"} << int(A::Error) << ""
                                    << "" << QStringList{};
        // These two rows feed line breaks and control characters to the parser; the error text
        // must still be a single line, as checked below.
        QTest::newRow("line end in a verse") << QStringList{":\n"} << int(A::Error) << ""
                                             << "" << QStringList{};
        QTest::newRow("control characters in an option") << QStringList{"-\r\x01x\u0085"} << int(A::Error) << ""
                                                         << "" << QStringList{};
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, verse);
        QFETCH(QString, dataDir);
        QFETCH(QStringList, words);
        // plainVerse judges references here, so these rows test the parser's own handling of
        // options and positions.
        const CommandLine c = parseCommandLine(arguments, &plainVerse);
        QCOMPARE(int(c.action), action);
        if (c.action == CommandLine::Action::Error) {
            QVERIFY(!c.error.isEmpty());
            QVERIFY(!c.error.contains('\n') && !c.error.contains('\r'));
        }
        // Help, Version and Error results carry no fields worth comparing.
        if (c.action != CommandLine::Action::Run) return;
        QCOMPARE(c.verse, verse);
        QCOMPARE(c.dataDir, dataDir);
        QCOMPARE(c.words, words);
    }

    // A request reaches the listening player, which answers; nobody listening: not taken.
    void forwardReachesTheListener() {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("sarovend.socket");
        // While nothing listens at the path, forward reports the request as not taken.
        QVERIFY(!SingleInstance::forward(path, "raise", 500));

        SingleInstance first(path);
        QVERIFY(first.listen());
        // The socket file must have no read or write bits for group or others.
        QCOMPARE(
            QFile::permissions(path) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
            QFile::Permissions());
        SingleInstance second(path);
        // A second listen on the same path fails while first holds it.
        QVERIFY(!second.listen());  // a live player holds the socket

        QSignalSpy requests(&first, &SingleInstance::requested);
        // forward runs on another thread so that QTRY_COMPARE can spin this thread's event loop.
        // There first accepts the connection and emits requested.
        auto taken = std::async(std::launch::async, [&] { return SingleInstance::forward(path, "verse 2:255"); });
        QTRY_COMPARE(requests.size(), 1);
        // get waits for forward's result, which must be true once the request was taken.
        QVERIFY(taken.get());
        QCOMPARE(requests[0][0].toString(), QStringLiteral("verse 2:255"));
    }

    // A socket file left by a player that died is taken over.
    void staleSocketReplaced() {
        QTemporaryDir runtime;
        const QString path = runtime.filePath("sarovend.socket");
        {
            // An ordinary file at the socket path stands for what a dead player leaves behind;
            // listen must still succeed over it.
            QFile left(path);
            QVERIFY(left.open(QIODevice::WriteOnly));
        }
        SingleInstance player(path);
        QVERIFY(player.listen());
    }

    // Only a private runtime folder of this user's holds the socket.
    void runtimeFolderMustBePrivate() {
        QTemporaryDir runtime;
        // defaultSocketPath is derived from XDG_RUNTIME_DIR.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        // With an owner-only folder (0700) the socket path is the folder plus "sarovend.socket".
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(SingleInstance::defaultSocketPath(), runtime.filePath("sarovend.socket"));
        // Once others get rights on the folder it is refused and the path is empty, just as when
        // the variable is unset.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        QCOMPARE(SingleInstance::defaultSocketPath(), QString());
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(SingleInstance::defaultSocketPath(), QString());
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
