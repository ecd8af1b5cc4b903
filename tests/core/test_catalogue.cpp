/*
 * Checks the sura catalogue's free functions and its verse-count table through Qt Test slots.
 * FillVerseNo fills the table and suraDisplayName gives the selector texts, while recordingPath
 * builds file names. CheckMp3 rewrites a list of texts in place from a look-up the caller passes
 * in. missingMarks gives it lambdas over a fixed set, and onlyFilesCountAsRecordings gives it the
 * real recordingExists over a temporary folder, so the marking rules and the file-system test are
 * checked apart.
 */
#include "core/SuraCatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <numeric>
#include <set>

using namespace sarovend;

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void namesAndCounts();
    void recordingNames();
    void missingMarks();
    void onlyFilesCountAsRecordings_data();
    void onlyFilesCountAsRecordings();
};

void TestCatalogue::namesAndCounts() {
    SuraCatalogue catalogue;
    catalogue.FillVerseNo();
    QCOMPARE(std::accumulate(catalogue.intVerseCount.begin(), catalogue.intVerseCount.end(), 0), 6348);
    QCOMPARE(catalogue.intVerseCount[1], std::int16_t(7));
    QCOMPARE(catalogue.intVerseCount[2], std::int16_t(287));
    QCOMPARE(catalogue.intVerseCount[9], std::int16_t(129));
    QCOMPARE(catalogue.intVerseCount[114], std::int16_t(7));

    QCOMPARE(QString::fromUtf8(suraDisplayName(1)), QStringLiteral("1. AL-FATIHA"));
    QCOMPARE(QString::fromUtf8(suraDisplayName(114)), QStringLiteral("114. AN-NAS"));
    // Exactly these five selector texts end in a blank; the loop checks every sura both ways, so a
    // blank gained or lost anywhere fails.
    const std::set<int> trailingBlank{82, 91, 93, 100, 103};
    for (int sura = 1; sura <= kSuraCount; ++sura) {
        const QString name = QString::fromUtf8(suraDisplayName(sura));
        QVERIFY2(name.startsWith(QString::number(sura) + ". "), qPrintable(name));
        QCOMPARE(name.endsWith(' '), trailingBlank.count(sura) == 1);
    }
    // Numbers outside 1 to kSuraCount give an empty text rather than a neighbour's name.
    QVERIFY(suraDisplayName(0).empty());
    QVERIFY(suraDisplayName(115).empty());
}

void TestCatalogue::recordingNames() {
    // The sura number is zero-padded to three digits and follows the folder text: 2 gives 002.mp3,
    // 99 gives 099.mp3, 114 needs no padding.
    QCOMPARE(QString::fromStdString(recordingPath("/music/", 2)), QStringLiteral("/music/002.mp3"));
    QCOMPARE(QString::fromStdString(recordingPath("/music/", 99)), QStringLiteral("/music/099.mp3"));
    QCOMPARE(QString::fromStdString(recordingPath("/music/", 114)), QStringLiteral("/music/114.mp3"));
}

void TestCatalogue::missingMarks() {
    std::vector<std::string> texts;
    std::vector<int> suras;
    for (int sura = 1; sura <= kSuraCount; ++sura) {
        texts.emplace_back(suraDisplayName(sura));
        suras.push_back(sura);
    }
    // Only suras 1 and 82 have a recording, so every other text gets the mark.
    const std::set<std::string> present{"/r/001.mp3", "/r/082.mp3"};
    auto exists = [&](const std::string& path) { return present.count(path) == 1; };

    CheckMp3(texts, suras, "/r/", exists);
    const auto afterFirst = texts;
    CheckMp3(texts, suras, "/r/", exists);
    QVERIFY(texts == afterFirst);  // the mark never doubles
    QCOMPARE(QString::fromStdString(texts[0]), QStringLiteral("1. AL-FATIHA"));
    QCOMPARE(QString::fromStdString(texts[1]), QStringLiteral("2. AL-BAQARA (mp3 missing)"));
    // Sura 91's name already ends in a blank, and the mark starts with one, so the mark is
    // appended to the text as it stands.
    QCOMPARE(QString::fromStdString(texts[90]), QStringLiteral("91. ASH-SHAMS  (mp3 missing)"));  // two blanks

    CheckMp3(texts, suras, "/r/", [](const std::string&) { return true; });
    for (int sura = 1; sura <= kSuraCount; ++sura)
        QCOMPARE(QString::fromStdString(texts[sura - 1]), QString::fromUtf8(suraDisplayName(sura)));

    // A failing look-up skips that item's mark and goes on with the next item.
    CheckMp3(texts, suras, "/r/", [](const std::string& path) -> bool {
        if (path == "/r/003.mp3") throw std::runtime_error("unreadable");
        return false;
    });
    // The previous pass left every text plain, so sura 3 stays plain after its look-up throws,
    // while sura 4, looked up after the throw, is still marked.
    QCOMPARE(QString::fromStdString(texts[2]), QStringLiteral("3. AAL-E-IMRAN"));
    QCOMPARE(QString::fromStdString(texts[3]), QStringLiteral("4. AN-NISA (mp3 missing)"));
}

// What lies in the folder under the name 002.mp3, and whether sura 2 is then marked.
void TestCatalogue::onlyFilesCountAsRecordings_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("marked");
    QTest::newRow("file") << "file" << false;
    QTest::newRow("empty file") << "empty file" << false;
    QTest::newRow("link to a file") << "link to file" << false;
    QTest::newRow("nothing") << "none" << true;
    QTest::newRow("folder") << "folder" << true;
    QTest::newRow("link to a folder") << "link to folder" << true;
    QTest::newRow("dangling link") << "dangling link" << true;
}

void TestCatalogue::onlyFilesCountAsRecordings() {
    QFETCH(QString, entry);
    QFETCH(bool, marked);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString name = folder.filePath(QStringLiteral("002.mp3"));
    auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A folder and real.mp3 are made in every row as link targets; gone.mp3 is never made, so the
    // link to it dangles.
    QVERIFY(folder.mkdir(QStringLiteral("elsewhere")));
    writeFile(folder.filePath(QStringLiteral("real.mp3")), "ID3");
    if (entry == "file") writeFile(name, "ID3");
    if (entry == "empty file") writeFile(name, {});
    if (entry == "folder") QVERIFY(folder.mkdir(QStringLiteral("002.mp3")));
    // QFile::link makes a symbolic link, so these rows check that recordingExists judges what the
    // link points at.
    if (entry == "link to file") QVERIFY(QFile::link(folder.filePath(QStringLiteral("real.mp3")), name));
    if (entry == "link to folder") QVERIFY(QFile::link(folder.filePath(QStringLiteral("elsewhere")), name));
    if (entry == "dangling link") QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone.mp3")), name));

    std::vector<std::string> texts{"2. AL-BAQARA"};
    CheckMp3(texts, {2}, (dir.path() + QLatin1Char('/')).toStdString(), recordingExists);
    QCOMPARE(QString::fromStdString(texts[0]), marked ? QStringLiteral("2. AL-BAQARA (mp3 missing)") : QStringLiteral("2. AL-BAQARA"));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
