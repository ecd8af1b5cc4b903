/*
 * Tests the content readers: sura and verse numbering, building a verse table from the archives of
 * a data folder, and reading single members (timings, heights, translation text, pane names,
 * commentary list and word map). writeDataFolder makes a small folder with pos.dat and the p, y
 * and s archives for suras 1 and 9. The verse table tests read that folder from disk. The other
 * tests hand member bytes straight to the readers. Damage is expected to surface as a
 * ContentError, and some rows check the error's description text.
 */
#include "TestBytes.h"
#include "content/Archive.h"
#include "content/Compress.h"
#include "content/ContentError.h"
#include "content/SuraContent.h"

#include <QtTest>

using namespace sarovend;

namespace {

// Entry i runs from i * 1000 to i * 1000 + 999. Entry 128, for example, gives 128000 to 128999, as
// verseTableOfSura9 expects.
ByteVector posMember(int count) {
    ByteVector out;
    for (int i = 0; i < count; ++i) {
        appendInt32LE(out, i * 1000);
        appendInt32LE(out, i * 1000 + 999);
    }
    return out;
}

// For example, translationText("p", 9, 1) is "9:1 p line\r\n".
std::string translationText(const char* label, int sura, int lines) {
    std::string text;
    for (int k = 1; k <= lines; ++k) text += std::to_string(sura) + ":" + std::to_string(k) + " " + label + " line\r\n";
    return text;
}

// A data folder holding suras 1 and 9 (9 with one line more than it needs).
void writeDataFolder(const std::filesystem::path& folder) {
    // Sura 1 gets 7 timing records and sura 9 gets 129.
    replaceFile(folder / "pos.dat", buildArchive({{"001.pos", posMember(7)}, {"009.pos", posMember(129)}}), "test");
    for (const char* name : {"p", "y", "s"}) {
        std::vector<PackInput> members;
        members.push_back({"001.txt", encodeStream(bytesOf(translationText(name, 1, 7)))});
        // Sura 9 gets 129 lines. Asking for 130 entries makes buildVerseTable throw (see
        // missingContentIsAnError).
        members.push_back({"009.txt", encodeStream(bytesOf(translationText(name, 9, 129)))});
        replaceFile(folder / (std::string(name) + ".dat"), buildArchive(members), "test");
    }
}

}  // namespace

class TestSuraContent : public QObject {
    Q_OBJECT
private slots:
    void suraNumbers();
    void verseNumbers_data();
    void verseNumbers();
    void verseTableOfSura9();
    void verseTableOfSura1();
    void missingContentIsAnError();
    void shortMembers();
    void translationMembers_data();
    void translationMembers();
    void paneNames_data();
    void paneNames();
    void commentaryList_data();
    void commentaryList();
    void wordMap();
};

// What each surface calls an entry: the pane's verse (and back), and the data set's own number.
void TestSuraContent::verseNumbers_data() {
    QTest::addColumn<int>("sura");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("verse");
    QTest::addColumn<int>("dataVerse");
    // Each row gives an entry, the verse a pane shows for it, and the data set's number. Sura 1's
    // entry 3 is verse 4 but data verse 3.
    QTest::newRow("sura 1 opens with verse 1") << 1 << 0 << 1 << 0;
    QTest::newRow("sura 1, entry 3") << 1 << 3 << 4 << 3;
    QTest::newRow("sura 9 has no invocation") << 9 << 0 << 1 << 1;
    QTest::newRow("sura 9's last verse") << 9 << 128 << 129 << 129;
    QTest::newRow("sura 2's invocation") << 2 << 0 << 0 << 0;
    QTest::newRow("2:255") << 2 << 255 << 255 << 255;
    QTest::newRow("114:6") << 114 << 6 << 6 << 6;
}

void TestSuraContent::verseNumbers() {
    QFETCH(int, sura);
    QFETCH(int, entry);
    QFETCH(int, verse);
    QFETCH(int, dataVerse);
    QCOMPARE(verseOfEntry(sura, entry), verse);
    QCOMPARE(entryOfVerse(sura, verse), entry);
    QCOMPARE(dataVerseOfEntry(sura, entry), dataVerse);
    // A sura that opens with its first verse must give a negative entry for verse 0.
    QVERIFY(entryOfVerse(sura, 0) < 0 || !opensWithFirstVerse(sura));
}

void TestSuraContent::suraNumbers() {
    const std::pair<int, const char*> cases[] = {{1, "001"}, {9, "009"}, {10, "010"}, {99, "099"}, {114, "114"}};
    for (auto [sura, text] : cases) QCOMPARE(QString::fromStdString(threeDigitSuraNumber(sura)), QString(text));
}

void TestSuraContent::verseTableOfSura9() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    writeDataFolder(folder);
    int yields = 0;
    // The callback is counted, and the test pins the count at 3 for this sura.
    VerseTable table = buildVerseTable(folder, 9, 129, [&] { ++yields; });
    QCOMPARE(yields, 3);
    QCOMPARE(table.verses.size(), std::size_t(129));
    QCOMPARE(table.verses[128].startMs, 128000);
    QCOMPARE(table.verses[128].endMs, 128999);
    // Entry 0 of sura 9 is fixed text, not an archive line. Entry 1 is the archive's first line,
    // "9:1 p line".
    QCOMPARE(QString::fromStdString(table.verses[0].yusuf),
             QStringLiteral("  9: 1.  A (declaration) of immunity from Allah and His Messenger, to those of the "
                            "Pagans with whom ye have contracted mutual alliances:-"));
    QVERIFY(table.verses[0].pickthal.rfind("  9: 1.  Freedom from obligation", 0) == 0);
    QVERIFY(table.verses[0].shakir.rfind("  9: 1.  (This is a declaration of)", 0) == 0);
    QCOMPARE(QString::fromStdString(table.verses[1].pickthal), QStringLiteral("9:1 p line"));
    QCOMPARE(QString::fromStdString(table.verses[128].shakir), QStringLiteral("9:128 s line"));
    // The data folder is left as it was: no member files are written into it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

void TestSuraContent::verseTableOfSura1() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    writeDataFolder(folder);
    VerseTable table = buildVerseTable(folder, 1, 7);
    QCOMPARE(table.verses.size(), std::size_t(7));
    QCOMPARE(QString::fromStdString(table.verses[0].pickthal),
             QStringLiteral("In the name of Allah, the Beneficent, the Merciful."));
    QCOMPARE(QString::fromStdString(table.verses[0].yusuf),
             QStringLiteral("In the name of Allah, Most Gracious, Most Merciful."));
    QCOMPARE(QString::fromStdString(table.verses[6].yusuf), QStringLiteral("1:6 y line"));
    // 6 * 1000, from posMember's layout.
    QCOMPARE(table.positionTable[6].start, 6000);
}

void TestSuraContent::missingContentIsAnError() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    writeDataFolder(folder);
    const std::pair<int, int> cases[] = {{2, 287} /* not in the archives */, {9, 130} /* one line short */};
    for (auto [sura, count] : cases) {
        try {
            buildVerseTable(folder, sura, count);
            QFAIL("no error");
        } catch (const ContentError&) {}
    }
    // Without s.dat even sura 1, whose other data is all there, fails.
    std::filesystem::remove(folder / "s.dat");
    QVERIFY_THROWS_EXCEPTION(ContentError, buildVerseTable(folder, 1, 7));
}

void TestSuraContent::shortMembers() {
    // Timings: every entry needs its record.
    QCOMPARE(readPosTable(posMember(287), 287, "002.pos").size(), std::size_t(287));
    QVERIFY_THROWS_EXCEPTION(ContentError, readPosTable(posMember(286), 287, "002.pos"));
    // Heights: the values present, then 0.
    ByteVector heights;
    appendInt16LE(heights, 300);
    appendInt16LE(heights, -5);
    // Asked for 4 heights, readHeights returns 5 values: the member's values from index 1 on, then
    // 0 for those the member lacks.
    auto table = readHeights(heights, 4);
    QCOMPARE(table.size(), std::size_t(5));
    QCOMPARE(table[1], std::int16_t(300));
    QCOMPARE(table[2], std::int16_t(-5));
    QCOMPARE(table[3], std::int16_t(0));
    QCOMPARE(table[4], std::int16_t(0));
}

// A member that begins with the UTF-8 byte order mark is UTF-8, in any script, without the mark;
// any other member is 8-bit text, byte for byte as before; a marked member that is not UTF-8 is
// damaged, with the member's name and the first bad byte in the error.
void TestSuraContent::paneNames_data() {
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QStringList>("names");  // empty when the member is damaged
    const QByteArray bom("\xEF\xBB\xBF");
    const QString urdu = QStringLiteral("\u0627\u0631\u062F\u0648");
    QTest::newRow("three names") << bom + "English\r\nTransliteration\r\nUrdu\r\n"
                                 << QStringList{"English", "Transliteration", "Urdu"};
    QTest::newRow("no mark, LF, blanks around") << QByteArray(" English \n\tTransliteration\n" + urdu.toUtf8())
                                                << QStringList{"English", "Transliteration", urdu};
    QTest::newRow("an empty line keeps that name") << bom + "\r\n\r\nUrdu" << QStringList{"", "", "Urdu"};
    // Missing lines give empty names, up to three names in all.
    QTest::newRow("two lines") << QByteArray("A\nB\n") << QStringList{"A", "B", ""};
    // Only the first three lines are read.
    QTest::newRow("lines after the third") << QByteArray("A\nB\nC\nD\n") << QStringList{"A", "B", "C"};
    QTest::newRow("empty") << QByteArray() << QStringList{"", "", ""};
    // Unmarked text with 0xE7 after "Fran" (bytes 0 to 3) is rejected at offset 4, which is what
    // paneNames expects for every damaged row.
    QTest::newRow("8-bit") << QByteArray(
                                  "Fran\xE7"
                                  "ais")
                           << QStringList();
}

void TestSuraContent::paneNames() {
    QFETCH(QByteArray, member);
    QFETCH(QStringList, names);
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(member.constData()), static_cast<std::size_t>(member.size()));
    if (names.isEmpty()) {
        try {
            readPaneNames(bytes);
            QFAIL("no error");
        } catch (const ContentError& e) {
            QCOMPARE(QString::fromStdString(e.description()),
                     QStringLiteral("The pane names member panes.txt is not valid UTF-8 at byte offset 4"));
        }
        return;
    }
    QStringList read;
    for (const std::string& name : readPaneNames(bytes)) read << QString::fromStdString(name);
    QCOMPARE(read, names);
}

void TestSuraContent::translationMembers_data() {
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<int>("encoding");      // TextEncoding
    QTest::addColumn<QByteArray>("line1");  // "" when the member is damaged
    QTest::addColumn<QByteArray>("line0");  // the opening entry; "" the fixed English text
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray urdu =
        QStringLiteral("\u0627\u0644\u0644\u06C1 \u06A9\u06D2 \u0646\u0627\u0645 \u0633\u06D2").toUtf8();
    const QByteArray russian =
        QStringLiteral("\u0412\u043E \u0438\u043C\u044F \u0410\u043B\u043B\u0430\u0445\u0430").toUtf8();
    const QByteArray chinese = QStringLiteral("\u5948\u771F\u4E3B\u4E4B\u540D").toUtf8();
    const QByteArray emoji = QStringLiteral("\U0001F54C").toUtf8();  // four bytes
    const int utf8 = int(TextEncoding::Utf8);
    const int codePage = int(TextEncoding::CodePage);
    // With 3 lines for the 3 entries, the first line becomes the opening entry. With 2 lines, as
    // in the rows below, entry 0 takes the fixed text and the lines start at entry 1.
    QTest::newRow("UTF-8 with its own opening line") << bom + "opening\r\n" + urdu + "\r\nb\r\n"
                                                     << utf8 << urdu << QByteArray("opening");
    // Three 8-bit lines still leave entry 0 to the fixed text, with "one" at entry 1.
    QTest::newRow("8-bit lines never give the opening")
        << QByteArray("one\r\nb\r\nextra\r\n") << codePage << QByteArray("one") << QByteArray();
    QTest::newRow("Urdu") << bom + urdu + "\r\nb\r\n" << utf8 << urdu << QByteArray();
    QTest::newRow("Russian, LF only") << bom + russian + "\nb\n" << utf8 << russian << QByteArray();
    QTest::newRow("Chinese") << bom + chinese + "\r\nb" << utf8 << chinese << QByteArray();
    QTest::newRow("four-byte character") << bom + emoji + "\r\nb" << utf8 << emoji << QByteArray();
    QTest::newRow("8-bit, no mark") << QByteArray("caf\xE9 \x93quoted\x94\r\nb\r\n") << codePage
                                    << QByteArray("caf\xE9 \x93quoted\x94") << QByteArray();
    // 0xEF 0xBB without 0xBF is not the mark, so the member is read as code page text.
    QTest::newRow("8-bit that starts like the mark")
        << QByteArray("\xEF\xBB line\r\nb") << codePage << QByteArray("\xEF\xBB line") << QByteArray();
    // The mark is followed by invalid UTF-8: a lone 8-bit byte, a sequence cut short, an overlong
    // form and a surrogate. All four must throw.
    QTest::newRow("marked, then an 8-bit byte") << bom + "caf\xE9\r\nb" << utf8 << QByteArray() << QByteArray();
    QTest::newRow("marked, cut inside a character")
        << bom + "a\r\nb" + chinese.left(2) << utf8 << QByteArray() << QByteArray();
    QTest::newRow("marked, overlong slash") << bom + "\xC0\xAF\r\nb" << utf8 << QByteArray() << QByteArray();
    QTest::newRow("marked, a surrogate") << bom + "\xED\xA0\x80\r\nb" << utf8 << QByteArray() << QByteArray();
}

void TestSuraContent::translationMembers() {
    QFETCH(QByteArray, member);
    QFETCH(int, encoding);
    QFETCH(QByteArray, line1);
    QFETCH(QByteArray, line0);
    const ByteVector bytes(member.begin(), member.end());
    // The encoding comes from the mark alone, so damaged marked members still report Utf8.
    QCOMPARE(int(translationEncoding(bytes)), encoding);
    if (line1.isEmpty()) {
        try {
            readTranslationLines(bytes, Translation::Shakir, 2, 3, "s.dat/002.txt");
            QFAIL("a damaged member was read");
        } catch (const ContentError& error) {
            const QString text = QString::fromStdString(error.description());
            QVERIFY2(text.contains("s.dat/002.txt") && text.contains("UTF-8"), qPrintable(text));
        }
        return;
    }
    const std::vector<std::string> lines = readTranslationLines(bytes, Translation::Shakir, 2, 3, "s.dat/002.txt");
    QCOMPARE(QByteArray::fromStdString(lines[0]),
             line0.isEmpty() ? QByteArray(openingEntryText(Translation::Shakir, 2).data()) : line0);
    QCOMPARE(QByteArray::fromStdString(lines[1]), line1);
    QCOMPARE(lines[2], std::string("b"));
}

void TestSuraContent::commentaryList_data() {
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<int>("verse");
    QTest::addColumn<bool>("listed");
    QTest::newRow("first") << QByteArray("#2#5#") << 2 << true;
    QTest::newRow("shared sign") << QByteArray("#2#5#") << 5 << true;
    // Numbers are read between the '#' signs, so 25 does not match "2" and "5" standing side by
    // side.
    QTest::newRow("digits of two numbers") << QByteArray("#2#5#") << 25 << false;
    // Only the first line is read, so 7 on the second line is not listed.
    QTest::newRow("second line ignored") << QByteArray("#2#\r\n#7#") << 7 << false;
    QTest::newRow("empty member") << QByteArray() << 1 << false;
}

void TestSuraContent::commentaryList() {
    QFETCH(QByteArray, member);
    QFETCH(int, verse);
    QFETCH(bool, listed);
    ByteVector bytes(member.begin(), member.end());
    QCOMPARE(commentaryListsVerse(readCommentaryLine(bytes), verse), listed);
}

void TestSuraContent::wordMap() {
    QVERIFY(readWordMap({}).empty());
    // The first record's fields are entry 1, then 10, 20, 100 (right), 40 and a meaning length of
    // 0. The second record runs from byte 12 to 24, then 4 bytes of meaning end at 28.
    ByteVector member = hexBytes("0100 0a00 1400 6400 2800 0000");  // a meaning of 0 characters: 12 bytes
    member.insert(member.end(), {0x02, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x00, 0x04, 0x00});
    for (char c : std::string("Lord")) member.push_back(static_cast<std::uint8_t>(c));
    auto words = readWordMap(member);
    QCOMPARE(words.size(), std::size_t(2));
    QCOMPARE(words[0].entry, std::int16_t(1));
    QCOMPARE(words[0].right, std::int16_t(100));
    QVERIFY(words[0].meaning.empty());
    QCOMPARE(words[1].bottom, std::int16_t(8));
    QCOMPARE(QString::fromStdString(words[1].meaning), QStringLiteral("Lord"));
    // Cut inside the second record's meaning, then inside its fixed fields: the first stays.
    for (std::size_t cut : {member.size() - 1, std::size_t(17), std::size_t(12)}) {
        member.resize(cut);
        words = readWordMap(member);
        QCOMPARE(words.size(), std::size_t(1));
        QCOMPARE(words[0].right, std::int16_t(100));
    }
}

QTEST_GUILESS_MAIN(TestSuraContent)
#include "tst_sura_content.moc"
