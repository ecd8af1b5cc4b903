// Translation files as people have them: both forms read, every kind of wrong file refused with
// its line and verse, and `sarovend-pack import-translation` writing a pane of a copy of the
// demo set that the player's own reader then shows, opening lines included.

#include "content/Archive.h"
#include "content/SuraContent.h"
#include "core/TranslationFile.h"
#include "core/VerseFiles.h"

#include <QtTest>

using namespace sarovend;

namespace {

// Path fixed at build time from SAROVEND_BINARY_DIR; the import test copies the files it holds
// rather than writing to them.
const QString kDemoData = QStringLiteral(SAROVEND_BINARY_DIR "/demo-small/data");
// Used as the text of 1:1, so the opening line carries non-ASCII text and the import test can find
// it again at the head of suras that show an opening line.
const QString kOpening = QString::fromUtf8("En el nombre de Dios, el Compasivo, el Misericordioso (creación)");

// Each verse gets distinct text, so a verse read into the wrong slot fails the comparison. Each
// one except 1:1 contains "según", which the not-UTF-8 case rewrites.
QString verseText(int sura, int verse) {
    return sura == 1 && verse == 1 ? kOpening : QStringLiteral("texto %1:%2 según").arg(sura).arg(verse);
}

// Every verse as "sura|verse|text" lines, or one verse a line.
QStringList numberedLines() {
    QStringList lines;
    for (int sura = 1; sura <= 114; ++sura)
        for (int verse = 1; verse <= verseCountOfSura(sura); ++verse)
            lines << QStringLiteral("%1|%2|%3").arg(sura).arg(verse).arg(verseText(sura, verse));
    return lines;
}
QStringList plainLines() {
    QStringList lines;
    for (int sura = 1; sura <= 114; ++sura)
        for (int verse = 1; verse <= verseCountOfSura(sura); ++verse) lines << verseText(sura, verse);
    return lines;
}

// Every line, the last included, gets the ending `end`. `mark` puts the UTF-8 byte order mark EF
// BB BF in front. Callers drop the final "\n" with chopped(1) to get a last line with no ending.
QByteArray fileOf(const QStringList& lines, const char* end = "\n", bool mark = false) {
    QByteArray bytes = mark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString& line : lines) bytes += line.toUtf8() + end;
    return bytes;
}

TranslationReading readFile(const QByteArray& bytes) {
    // The span only views the QByteArray's own storage, so `bytes` must stay alive for the whole
    // call.
    return readTranslationFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()));
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened still yields bytes, so the before and after comparisons run
    // instead of failing on the open.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestTranslationFile : public QObject {
    Q_OBJECT

private slots:
    // The line numbers in the refusal cases depend on this total. A full file has 6236 lines, so
    // an extra line is 6237 and a file one line short ends at 6235.
    void verseTotal() {
        int total = 0;
        for (int sura = 1; sura <= 114; ++sura) total += verseCountOfSura(sura);
        QCOMPARE(total, kVerseTotal);
    }

    void formsRead_data() {
        QTest::addColumn<QByteArray>("file");
        QStringList shuffled = numberedLines();
        // Reversing the list puts every verse out of order, so the numbered form must place lines
        // by their numbers, not by their position.
        std::reverse(shuffled.begin(), shuffled.end());
        QTest::newRow("sura|verse|text, LF, marked") << fileOf(numberedLines(), "\n", true);
        QTest::newRow("sura|verse|text, CR LF, out of order, licence block")
            << fileOf(QStringList{"# Licence: free to copy", ""} + shuffled + QStringList{"", "# the end"}, "\r\n");
        QTest::newRow("one verse a line, CR LF, marked") << fileOf(plainLines(), "\r\n", true);
        QTest::newRow("one verse a line, last line without its end") << fileOf(plainLines()).chopped(1);
    }
    void formsRead() {
        QFETCH(QByteArray, file);
        const TranslationReading reading = readFile(file);
        QVERIFY2(reading.text, reading.error.c_str());
        // Checks the first verse, 2:255, 9:1 and the last verse, 114:6. `verses` is indexed by the
        // sura number itself and by verse minus one.
        for (const auto& [sura, verse] : {std::pair{1, 1}, {2, 255}, {9, 1}, {114, 6}})
            QCOMPARE(QString::fromStdString(
                         reading.text->verses[static_cast<std::size_t>(sura)][static_cast<std::size_t>(verse - 1)]),
                     verseText(sura, verse));
    }

    // A wrong file is refused, naming the line and the verse.
    void wrongFilesRefused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("named");  // what the message must name
        QStringList lines = numberedLines();
        // Line k of the file holds lines[k - 1]; 2:1 is line 8.
        QStringList missing = lines;
        missing.removeAt(7 + 6);  // 2:7
        QTest::newRow("a verse missing") << fileOf(missing) << QStringList{"2:7 is missing", "line 13", "2:6"};
        QStringList twice = lines;
        twice.insert(20, lines[11]);  // 2:5 again as line 21
        QTest::newRow("a verse twice") << fileOf(twice) << QStringList{"line 21", "2:5", "twice", "line 12"};
        QStringList pastEnd = lines;
        pastEnd[10] = "2|287|too far";
        QTest::newRow("a verse past the sura's end")
            << fileOf(pastEnd) << QStringList{"line 11", "2:287", "out of range", "286"};
        QStringList noSura = lines;
        noSura.append("115|1|no such sura");
        QTest::newRow("a sura past 114") << fileOf(noSura) << QStringList{"line 6237", "115:1", "out of range"};
        QStringList notNumbered = lines;
        notNumbered[99] = "just words";
        QTest::newRow("a line of neither form") << fileOf(notNumbered) << QStringList{"line 100", "sura|verse|text"};
        QStringList fewer = plainLines();
        // Leaves 6235 lines; the last one present holds 114:5, which the message must name.
        fewer.removeLast();
        QTest::newRow("one verse a line, one short") << fileOf(fewer) << QStringList{"line 6235", "114:5", "6235"};
        QStringList more = plainLines();
        more << "one more";
        QTest::newRow("one verse a line, one over") << fileOf(more) << QStringList{"line 6237", "6237"};
        QByteArray latin1 = fileOf(lines);
        latin1.replace(QString::fromUtf8("según").toUtf8(), QByteArray("seg\xFAn"));
        QTest::newRow("not UTF-8") << latin1 << QStringList{"line 2", "UTF-8"};
        // Only a byte order mark and a comment line, so there is no verse at all to check.
        QTest::newRow("empty") << QByteArray("\xEF\xBB\xBF\r\n# nothing\r\n") << QStringList{"no verses"};
    }
    void wrongFilesRefused() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, named);
        const TranslationReading reading = readFile(file);
        // A refused reading carries no text, only the message.
        QVERIFY(!reading.text);
        const QString error = QString::fromStdString(reading.error);
        for (const QString& part : named) QVERIFY2(error.contains(part), qPrintable(error));
    }

    // The tool writes the pane into a copy of the demo set: the player's reader shows the
    // translation's own opening lines, 2:255 in its words and the pane under its new name; the
    // archives keep their other members. A wrong file changes nothing.
    void importedIntoADataSet() {
        QTemporaryDir data;
        // The tool writes into a temporary copy, so the built demo set stays unchanged between
        // runs.
        for (const QString& name : QDir(kDemoData).entryList(QDir::Files))
            QVERIFY(QFile::copy(kDemoData + "/" + name, data.filePath(name)));
        QTemporaryDir work;
        const QString good = work.filePath("es.txt");
        const QString bad = work.filePath("bad.txt");
        QStringList missing = numberedLines();
        // Drops one verse, so the tool must refuse this file for a missing verse.
        missing.removeAt(300);
        for (const auto& [path, bytes] :
             {std::pair{good, fileOf(numberedLines(), "\r\n", true)}, {bad, fileOf(missing)}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // Standard output and error are joined because the test only checks what the tool said. A
        // run that takes more than 60 seconds reports -1.
        auto run = [&](const QStringList& args) -> std::pair<int, QByteArray> {
            QProcess tool;
            tool.start(QStringLiteral(SAROVEND_PACK_TOOL), args);
            if (!tool.waitForFinished(60000)) return {-1, "the tool did not finish"};
            return std::pair{tool.exitCode(), tool.readAllStandardOutput() + tool.readAllStandardError()};
        };
        // Snapshots taken before the refused run prove that a failed import writes nothing to
        // either archive.
        const QByteArray pBefore = fileBytes(data.filePath("p.dat"));
        const QByteArray mainBefore = fileBytes(data.filePath("main.dat"));
        const auto [refusedStatus, refusedSaid] = run({"import-translation", bad, data.path(), "p", "Español"});
        QCOMPARE(refusedStatus, 1);
        QVERIFY2(refusedSaid.contains("is missing") && refusedSaid.contains("bad.txt"), refusedSaid.constData());
        QCOMPARE(fileBytes(data.filePath("p.dat")), pBefore);
        QCOMPARE(fileBytes(data.filePath("main.dat")), mainBefore);

        const auto [status, said] = run({"import-translation", good, data.path(), "p", "Español (prueba)"});
        QVERIFY2(status == 0, said.constData());
        const std::filesystem::path folder = QFile::encodeName(data.path()).toStdString();
        // Reads the pane back through the player's own functions: member "NNN.txt" of p.dat,
        // compressed, split into entryCountOfSura entries.
        auto lines = [&](int sura) {
            return readTranslationLines(
                readMember(folder / "p.dat", threeDigitSuraNumber(sura) + ".txt", MemberKind::Compressed),
                Translation::Pickthal, sura, entryCountOfSura(sura), "p.dat");
        };
        const std::vector<std::string> sura2 = lines(2);
        // Sura 2 starts with the opening line as entry 0, so entry i is verse i. Each verse is
        // prefixed with the sura in three columns and the verse in at least two, as in "  2:255.
        // ".
        QCOMPARE(QString::fromStdString(sura2[0]), kOpening);
        QCOMPARE(QString::fromStdString(sura2[255]), "  2:255.  " + verseText(2, 255));
        // In sura 1, and in sura 9 below, entry 0 is verse 1 itself, while sura 114 has an opening
        // entry, so its 6th verse is at entry 6.
        QCOMPARE(QString::fromStdString(lines(1)[0]), "  1: 1.  " + kOpening);
        QCOMPARE(QString::fromStdString(lines(9)[0]), "  9: 1.  " + verseText(9, 1));
        QCOMPARE(QString::fromStdString(lines(114)[6]), "114: 6.  " + verseText(114, 6));
        // panes.txt in main.dat must list pane p's new name first.
        const auto names = readPaneNames(readMember(folder / "main.dat", "panes.txt", MemberKind::Compressed));
        QCOMPARE(QString::fromStdString(names[0]), QString::fromUtf8("Español (prueba)"));
        // About.txt still being present shows that rewriting main.dat kept its other members.
        QVERIFY(!readMember(folder / "main.dat", "About.txt", MemberKind::Compressed).empty());

        const auto [helpStatus, help] = run({"--help"});
        QCOMPARE(helpStatus, 0);
        // The help text must give the command's argument order as the test used it.
        QVERIFY(help.contains("import-translation FILE DATA_DIR PANE NAME"));
    }
};

QTEST_GUILESS_MAIN(TestTranslationFile)
#include "tst_translation_file.moc"
