// The sarovend-pack command line, as a user runs it.

#include <QtTest>

// Runs the built tool in one temporary folder shared by every call of an object, so files written
// by earlier calls stay there.
class TestPackTool : public QObject {
    Q_OBJECT
private slots:
    void packListExtract();
    void failuresSayWhy_data();
    void failuresSayWhy();

private:
    struct Result {
        int status;
        QByteArray out;
        QByteArray err;
    };
    // Relative names resolve inside `dir`. waitForFinished() waits 30 seconds by default, and an
    // abnormal exit is reported as status -1.
    Result run(const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(SAROVEND_PACK_TOOL), args);
        p.waitForFinished();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) {
        QFile f(dir.filePath(name));
        // A missing file reads as "<missing>", so a comparison fails with visible text instead of
        // an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

void TestPackTool::packListExtract() {
    const QByteArray text = QByteArray("In the name of Allah, the Beneficent, the Merciful.\r\n").repeated(20);
    write("001.txt", text);
    write("002.txt", QByteArray());
    // x.dat is packed again in each mode. 001.txt is given as an absolute path, and the listing
    // still shows it as "001.txt".
    for (bool compressed : {false, true}) {
        QStringList pack{"pack"};
        if (compressed) pack << "--compressed";
        QCOMPARE(run(pack << "x.dat" << dir.filePath("001.txt") << "002.txt").status, 0);
        Result list = run({"list", "x.dat"});
        QCOMPARE(list.status, 0);
        const QList<QByteArray> lines = list.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("001.txt "));
        // The empty member lists as 0 bytes stored raw and 4 bytes compressed.
        QCOMPARE(lines[1], compressed ? QByteArray("002.txt 4") : QByteArray("002.txt 0"));
        // mid(8) skips "001.txt " (8 characters) to the stored size, which must be below the
        // text's length once compressed.
        if (compressed) QVERIFY(lines[0].mid(8).toInt() < text.size());
        QStringList extract{"extract"};
        if (compressed) extract << "--compressed";
        QCOMPARE(run(extract << "x.dat"
                             << "001.txt"
                             << "out.txt")
                     .status,
                 0);
        QCOMPARE(read("out.txt"), text);
    }
    QCOMPARE(run({"encode", "001.txt", "s.he3"}).status, 0);
    QVERIFY(read("s.he3").startsWith("SV \r"));
    QCOMPARE(run({"decode", "s.he3", "back.txt"}).status, 0);
    QCOMPARE(read("back.txt"), text);
}

void TestPackTool::failuresSayWhy_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("identification")
        << QStringList{"decode", "bad.he3", "o"}
        << QByteArray(
               "HuffmanDecode(): The data either was not compressed with HE3 or is corrupt (identification string "
               "not found)\n");
    QTest::newRow("missing member") << QStringList{"extract", "x.dat", "nope.txt", "o"}
                                    << QByteArray("not in the archive");
    QTest::newRow("missing archive") << QStringList{"list", "absent.dat"} << QByteArray("File not found");
    QTest::newRow("usage") << QStringList{"frobnicate"} << QByteArray("usage:");
}

void TestPackTool::failuresSayWhy() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, error);
    // bad.he3 starts with an identification the decoder does not know, so the "identification"
    // row's decode fails.
    write("bad.he3", "HE7\rxxxx");
    write("a.txt", "abc");
    // x.dat is packed before each row, so the "missing member" row fails on the member and not on
    // the archive.
    QCOMPARE(run({"pack", "x.dat", "a.txt"}).status, 0);
    Result r = run(args);
    QVERIFY(r.status != 0);
    QVERIFY2(r.err.contains(error), r.err.constData());
    // Apart from usage, each failure explains itself on exactly one line of standard error.
    if (!error.startsWith("usage")) QCOMPARE(r.err.count('\n'), 1);
}

QTEST_GUILESS_MAIN(TestPackTool)
#include "tst_pack_tool.moc"
