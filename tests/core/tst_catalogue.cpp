/*
 * Checks the sura catalogue against hand-written expectations: every selector text and every
 * verse-entry count, each compared as a whole list. It also checks recordingPath's file names and
 * checkMp3, which rewrites a list of texts in place, adding or removing a missing mark according
 * to a look-up it is given. missingMarks drives checkMp3 with lambdas over a fixed set, so the
 * marking rules are checked without touching disk. onlyFilesCountAsRecordings passes the real
 * recordingExists over a temporary folder to pin which kinds of entry count as a recording.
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

// The selector's 114 texts (five of them end in a blank) and the verse-entry counts, written
// out here on their own, each compared whole.
void TestCatalogue::namesAndCounts() {
    // The five texts kept with a trailing blank inside the quotes are 82, 91, 93, 100 and 103;
    // comparing whole lists catches a lost blank as well as a wrong letter.
    const QStringList names = {
        "1. AL-FATIHA",     "2. AL-BAQARA",     "3. AAL-E-IMRAN",    "4. AN-NISA",         "5. AL-MAEDA",
        "6. AL-ANAAM",      "7. AL-ARAF",       "8. AL-ANFAL",       "9. AT-TAWBA",        "10. YUNUS",
        "11. HUD",          "12. YUSUF",        "13. AR-RAD",        "14. IBRAHIM",        "15. AL-HIJR",
        "16. AN-NAHL",      "17. AL-ISRA",      "18. AL-KAHF",       "19. MARYAM",         "20. TA-HA",
        "21. AL-ANBIYA",    "22. AL-HAJJ",      "23. AL-MUMENOON",   "24. AN-NOOR",        "25. AL-FURQAN",
        "26. ASH-SHUARA",   "27. AN-NAML",      "28. AL-QASAS",      "29. AL-ANKABOOT",    "30. AR-ROOM",
        "31. LUQMAN",       "32. AS-SAJDA",     "33. AL-AHZAB",      "34. SABA",           "35. FATIR",
        "36. YA-SEEN",      "37. AS-SAAFFAT",   "38. SAD",           "39. AZ-ZUMAR",       "40. AL-GHAFIR",
        "41. FUSSILAT",     "42. ASH-SHURA",    "43. AZ-ZUKHRUF",    "44. AD-DUKHAN",      "45. AL-JATHIYA",
        "46. AL-AHQAF",     "47. MUHAMMAD",     "48. AL-FATH",       "49. AL-HUJRAAT",     "50. QAF",
        "51. ADH-DHARIYAT", "52. AT-TUR",       "53. AN-NAJM",       "54. AL-QAMAR",       "55. AR-RAHMAN",
        "56. AL-WAQIA",     "57. AL-HADID",     "58. AL-MUJADILA",   "59. AL-HASHR",       "60. AL-MUMTAHINA",
        "61. AS-SAFF",      "62. AL-JUMUA",     "63. AL-MUNAFIQOON", "64. AT-TAGHABUN",    "65. AT-TALAQ",
        "66. AT-TAHRIM",    "67. AL-MULK",      "68. AL-QALAM",      "69. AL-HAAQQA",      "70. AL-MAARIJ",
        "71. NOOH",         "72. AL-JINN",      "73. AL-MUZZAMMIL",  "74. AL-MUDDATHTHIR", "75. AL-QIYAMA",
        "76. AL-INSAN",     "77. AL-MURSALAT",  "78. AN-NABA",       "79. AN-NAZIAT",      "80. ABASA",
        "81. AT-TAKWIR",    "82. AL-INFITAR ",  "83. AL-MUTAFFIFIN", "84. AL-INSHIQAQ",    "85. AL-BUROOJ",
        "86. AT-TARIQ",     "87. AL-ALA",       "88. AL-GHASHIYA",   "89. AL-FAJR",        "90. AL-BALAD",
        "91. ASH-SHAMS ",   "92. AL-LAIL",      "93. AD-DHUHA ",     "94. AL-INSHIRAH",    "95. AT-TIN",
        "96. AL-ALAQ",      "97. AL-QADR",      "98. AL-BAYYINA",    "99. AZ-ZALZALA",     "100. AL-ADIYAT ",
        "101. AL-QARIA",    "102. AT-TAKATHUR", "103. AL-ASR ",      "104. AL-HUMAZA",     "105. AL-FIL",
        "106. QURAISH",     "107. AL-MAUN",     "108. AL-KAUTHER",   "109. AL-KAFIROON",   "110. AN-NASR",
        "111. AL-MASADD",   "112. AL-IKHLAS",   "113. AL-FALAQ",     "114. AN-NAS"};
    // One count per sura in sura order, so counts[0] is sura 1's 7 and counts[1] is sura 2's 287.
    const QList<int> counts = {
        7,  287, 201, 177, 121, 166, 207, 76, 129, 110, 124, 112, 44, 53,  100, 129, 112, 111, 99, 136, 113, 79, 119,
        65, 78,  228, 94,  89,  70,  61,  35, 31,  74,  55,  46,  84, 183, 89,  76,  86,  55,  54, 90,  60,  38, 36,
        39, 30,  19,  46,  61,  50,  63,  56, 79,  97,  30,  23,  25, 14,  15,  12,  12,  19,  13, 13,  31,  53, 53,
        45, 29,  29,  21,  57,  41,  32,  51, 41,  47,  43,  30,  20, 37,  26,  23,  18,  20,  27, 31,  21,  16, 22,
        12, 9,   9,   20,  6,   9,   9,   12, 12,  9,   4,   10,  6,  5,   8,   4,   7,   4,   6,  5,   6,   7};
    QCOMPARE(std::accumulate(counts.begin(), counts.end(), 0), 6348);  // as the table's total says

    QStringList actualNames;
    QList<int> actualCounts;
    SuraCatalogue catalogue;
    // fillVerseNo fills verseCount, read below by sura number, slot 1 for sura 1 up to slot 114.
    catalogue.fillVerseNo();
    for (int sura = 1; sura <= kSuraCount; ++sura) {
        actualNames << QString::fromUtf8(suraDisplayName(sura));
        actualCounts << catalogue.verseCount[static_cast<std::size_t>(sura)];
    }
    QCOMPARE(actualNames, names);
    QCOMPARE(actualCounts, counts);
    // Both neighbours of the valid range give an empty text.
    QVERIFY(suraDisplayName(0).empty());
    QVERIFY(suraDisplayName(115).empty());
}

void TestCatalogue::recordingNames() {
    // The sura number is zero-padded to three digits after the folder text: 2 gives 002.mp3, 99
    // gives 099.mp3, and 114 stays 114.mp3.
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
    // Only suras 1 and 82 have recordings; every other text gets the mark.
    const std::set<std::string> present{"/r/001.mp3", "/r/082.mp3"};
    auto exists = [&](const std::string& path) { return present.count(path) == 1; };

    checkMp3(texts, suras, "/r/", exists);
    const auto afterFirst = texts;
    checkMp3(texts, suras, "/r/", exists);
    QVERIFY(texts == afterFirst);  // the mark never doubles
    QCOMPARE(QString::fromStdString(texts[0]), QStringLiteral("1. AL-FATIHA"));
    QCOMPARE(QString::fromStdString(texts[1]), QStringLiteral("2. AL-BAQARA (mp3 missing)"));
    // Sura 91's text ends in a blank and the mark begins with one, so the mark is appended to the
    // text as it stands, with no trimming.
    QCOMPARE(QString::fromStdString(texts[90]), QStringLiteral("91. ASH-SHAMS  (mp3 missing)"));  // two blanks

    // With every look-up true the marks come off, leaving each text exactly its display name,
    // trailing blanks kept.
    checkMp3(texts, suras, "/r/", [](const std::string&) { return true; });
    for (int sura = 1; sura <= kSuraCount; ++sura)
        QCOMPARE(QString::fromStdString(texts[sura - 1]), QString::fromUtf8(suraDisplayName(sura)));

    // A failing look-up skips that item's mark and goes on with the next item.
    checkMp3(texts, suras, "/r/", [](const std::string& path) -> bool {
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
    // A file spelt 002.MP3 must satisfy the look-up for 002.mp3, so recordingExists has to match
    // the name whatever its case, even on a case-sensitive file system.
    QTest::newRow("file spelt 002.MP3") << "upper-case file" << false;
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
    // The folder and real.mp3 are made in every row as link targets; gone.mp3 is never made, so
    // the last row's link dangles.
    QVERIFY(folder.mkdir(QStringLiteral("elsewhere")));
    writeFile(folder.filePath(QStringLiteral("real.mp3")), "ID3");
    if (entry == "file") writeFile(name, "ID3");
    if (entry == "empty file") writeFile(name, {});
    // Written beside the expected name, not at it: only the upper-case spelling exists.
    if (entry == "upper-case file") writeFile(folder.filePath(QStringLiteral("002.MP3")), "ID3");
    if (entry == "folder") QVERIFY(folder.mkdir(QStringLiteral("002.mp3")));
    // QFile::link makes a symbolic link, so these rows check that recordingExists judges what the
    // link points at.
    if (entry == "link to file") QVERIFY(QFile::link(folder.filePath(QStringLiteral("real.mp3")), name));
    if (entry == "link to folder") QVERIFY(QFile::link(folder.filePath(QStringLiteral("elsewhere")), name));
    if (entry == "dangling link") QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone.mp3")), name));

    // A one-item list for sura 2 alone, so the result shows only this row's entry.
    std::vector<std::string> texts{"2. AL-BAQARA"};
    // The folder goes in with a trailing slash, the same form recordingPath is given in
    // recordingNames.
    checkMp3(texts, {2}, (dir.path() + QLatin1Char('/')).toStdString(), recordingExists);
    QCOMPARE(QString::fromStdString(texts[0]),
             marked ? QStringLiteral("2. AL-BAQARA (mp3 missing)") : QStringLiteral("2. AL-BAQARA"));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
