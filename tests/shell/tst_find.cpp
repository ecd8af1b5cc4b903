// Finding a verse by its words: how text is folded, queries as a table on the small demo data
// set (suras 1, 2, 9, 78 and 114), the ranking and the marks, damaged archives, the dialog by
// keyboard alone, and a verse found with Ctrl+F and recited in the real window.

#include "content/Archive.h"
#include "content/Compress.h"
#include "core/PaneNames.h"
#include "platform/CodePage.h"
#include "window/commands/FindAndBookmarks.h"
#include "shell/find/FindDialog.h"
#include "shell/find/FoldedText.h"
#include "shell/find/VerseIndex.h"
#include "support/AccessibleNames.h"
#include "support/RecitalFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

#include <fstream>
#include <map>

using namespace sarovend;
using namespace sarovend::find;

namespace {

std::array<std::int16_t, 115> verseCounts() {
    SuraCatalogue catalogue;
    catalogue.fillVerseNo();
    return catalogue.verseCount;
}

const VerseIndex& demoIndex() {
    static const VerseIndex index = VerseIndex::build((kDemo + "/data").toStdString(), verseCounts());
    return index;
}

// "S:V" of each result, best first.
QStringList verses(const std::vector<FoundVerse>& found) {
    QStringList out;
    for (const FoundVerse& f : found) out << QStringLiteral("%1:%2").arg(f.sura).arg(verseOfEntry(f.sura, f.entry));
    return out;
}

// The marked parts of a text.
QStringList marked(const QString& text, const QString& query) {
    QStringList out;
    for (const auto& [begin, end] : markedRanges(text, queryWords(query))) out << text.mid(begin, end - begin);
    return out;
}

void writeFile(const QString& path, const ByteVector& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An archive like `from` whose member `damaged` is cut in half.
ByteVector withMemberCut(const QString& from, const std::string& damaged) {
    std::vector<PackInput> members;
    for (const ArchiveEntry& entry : listMembers(*openFileSource(from.toStdString(), "test"), "test")) {
        ByteVector stored = readStoredMember(from.toStdString(), entry.name);
        if (entry.name == damaged) stored.resize(stored.size() / 2);
        members.push_back({entry.name, std::move(stored)});
    }
    return buildArchive(members);
}

// An archive like `from` whose members named in `utf8` hold those lines in UTF-8, after the byte
// order mark.
ByteVector withUtf8Members(const QString& from, const std::map<std::string, QStringList>& utf8) {
    std::vector<PackInput> members;
    for (const ArchiveEntry& entry : listMembers(*openFileSource(from.toStdString(), "test"), "test")) {
        ByteVector stored = readStoredMember(from.toStdString(), entry.name);
        if (const auto lines = utf8.find(entry.name); lines != utf8.end()) {
            const QByteArray text = "\xEF\xBB\xBF" + lines->second.join("\r\n").toUtf8() + "\r\n";
            stored = encodeStream(ByteVector(text.begin(), text.end()));
        }
        members.push_back({entry.name, std::move(stored)});
    }
    return buildArchive(members);
}

// The demo set's index with translations in UTF-8: sura 114 is Arabic with its marks in p.dat,
// Chinese in y.dat and Russian in s.dat; sura 1 is Russian in y.dat and Urdu in s.dat.
const VerseIndex& utf8Index() {
    static QTemporaryDir data;
    static const VerseIndex index = [] {
        const auto lines = [](const char* verses) { return QString::fromUtf8(verses).split('|'); };
        const QStringList arabic = lines(
            "قُلۡ أَعُوذُ بِرَبِّ ٱلنَّاسِ|مَلِكِ ٱلنَّاسِ|إِلَٰهِ ٱلنَّاسِ|مِن شَرِّ ٱلۡوَسۡوَاسِ ٱلۡخَنَّاسِ|"
            "ٱلَّذِي يُوَسۡوِسُ فِي صُدُورِ ٱلنَّاسِ|مِنَ ٱلۡجِنَّةِ وَٱلنَّاسِ");
        const QStringList chinese = lines(
            "你说：“我求庇于世人的养主，|世人的君主，|世人的主宰，|免遭潜伏的教唆者的毒害，|"
            "他在世人的胸中教唆，|他是属于精灵和人类的。");
        const QStringList russian114 = lines(
            "Скажи: Прибегаю к Господу людей,|Царю людей,|Богу людей,|от зла искусителя "
            "исчезающего,|который наущает в груди людей,|от джиннов и людей!");
        const QStringList russian1 = lines(
            "Хвала Аллаху, Господу миров|Милостивому, Милосердному|Властелину Дня "
            "воздаяния|Тебе одному мы поклоняемся и Тебя одного молим о помощи|Веди нас "
            "прямым путем|путем тех, кого Ты облагодетельствовал, не тех, на кого пал "
            "гнев, и не заблудших");
        const QStringList urdu = lines(
            "تعریف اللہ ہی کے لیے ہے جو تمام کائنات کا رب ہے|رحمان اور رحیم ہے|روز جزا کا مالک ہے|"
            "ہم تیری ہی عبادت کرتے ہیں اور تجھی سے مدد مانگتے ہیں|ہمیں سیدھا راستہ دکھا|اُن لوگوں کا "
            "راستہ جن پر تو نے انعام فرمایا، جو معتوب نہیں ہوئے، جو بھٹکے ہوئے نہیں ہیں");
        writeFile(data.filePath("p.dat"), withUtf8Members(kDemo + "/data/p.dat", {{"114.txt", arabic}}));
        writeFile(data.filePath("y.dat"),
                  withUtf8Members(kDemo + "/data/y.dat", {{"114.txt", chinese}, {"001.txt", russian1}}));
        // The other members of s.dat are the English pane's, in the code page: the demo set's own
        // s.dat is Urdu throughout and would match the Urdu queries in other suras too.
        writeFile(data.filePath("s.dat"),
                  withUtf8Members(kDemo + "/data/p.dat", {{"114.txt", russian114}, {"001.txt", urdu}}));
        return VerseIndex::build(data.path().toStdString(), verseCounts());
    }();
    return index;
}

}  // namespace

class TestFind : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kDemo + "/data/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
    }

    void folding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("case") << "The THRONE"
                              << "the throne";
        QTest::newRow("macron, dot below") << QString::fromUtf8("Āyat al-Kursī, al-Ḥaqq") << "ayat al kursi al haqq";
        QTest::newRow("ayn and hamza vanish") << QString::fromUtf8("Baʿd Qurʾān") << "bad quran";
        QTest::newRow("apostrophes join") << QString::fromUtf8("Allah's Lord’s") << "allahs lords";
        QTest::newRow("quotes and punctuation end words")
            << QString::fromUtf8("“Say,” (he) [said]; 2:255.") << "say he said 2 255";
        QTest::newRow("letters with a reading of their own")
            << QString::fromUtf8("STRAẞE Œuvre æon") << "strasse oeuvre aeon";
        QTest::newRow("combining marks") << QString::fromUtf8("re\u0301sume\u0301") << "resume";
        QTest::newRow("nothing but signs") << " ,;-- "
                                           << "";
        QTest::newRow("Arabic marks and tatweel vanish")
            << QString::fromUtf8("ٱلرَّحۡمَٰنِ رحمـــان") << QString::fromUtf8("الرحمن رحمان");
        QTest::newRow("Arabic letter variants")
            << QString::fromUtf8("أ إ آ ٱ ى ی ک ہ ھ ۃ ة ۀ ئ ؤ") << QString::fromUtf8("ا ا ا ا ي ي ك ه ه ه ه ه ي و");
        QTest::newRow("Arabic letters that stay: yeh barree, hamza, gaf")
            << QString::fromUtf8("ہے ہی ء گ") << QString::fromUtf8("هے هي ء گ");
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣ ۴۵۶") << "123 456";
        QTest::newRow("zero-width non-joiner joins")
            << QString::fromUtf8("می\u200Cخواهم") << QString::fromUtf8("ميخواهم");
        QTest::newRow("Cyrillic: ё is е, й ї ў ѓ stay")
            << QString::fromUtf8("Ёлка ЙОД ї ў ѓ") << QString::fromUtf8("елка йод ї ў ѓ");
        QTest::newRow("Han apart from other letters")
            << QString::fromUtf8("第2章：我求庇") << QString::fromUtf8("第 2 章 我求庇");
        QTest::newRow("kana keep voicing marks, Hangul stays whole")
            << QString::fromUtf8("ガカ 하나님") << QString::fromUtf8("ガカ 하나님");
    }
    void folding() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(QString::fromStdString(foldedLine(text)), folded);
    }

    // The data files' bytes fold as the text they stand for.
    void codePageFolding() {
        const std::string bytes =
            "\x91"
            "Be\x92 caf\xe9 na\xef"
            "ve \x93Sa\xef"
            "d\x94 \x96 \xc6"
            "on";
        std::string folded;
        CodePageFolder().appendWords(bytes, folded);
        QCOMPARE(QString::fromStdString(folded), QStringLiteral("be cafe naive said aeon "));
        QCOMPARE(QString::fromStdString(foldedLine(fromCodePage(bytes))) + " ", QString::fromStdString(folded));
    }

    void queries_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("pane");  // of the first result
        QTest::newRow("one word") << "throne" << QStringList{"9:129"} << "Pickthal";
        QTest::newRow("two words") << "refuge mankind" << QStringList{"114:1"} << "Pickthal";
        QTest::newRow("two words, the other order") << "mankind refuge" << QStringList{"114:1"} << "Pickthal";
        QTest::newRow("a prefix, in verse order") << "sovereig" << QStringList{"1:4", "2:247", "114:2"} << "Pickthal";
        QTest::newRow("whole words before a prefix")
            << "sovereign" << QStringList{"1:4", "114:2", "2:247"} << "Pickthal";
        QTest::newRow("diacritics") << QString::fromUtf8("Alrraḥmāni") << QStringList{"1:3", "78:37"} << "Yusuf Ali";
        QTest::newRow("an ayn in the query")
            << QString::fromUtf8("soveʿreign") << QStringList{"1:4", "114:2", "2:247"} << "Pickthal";
        QTest::newRow("case") << "ThRoNe" << QStringList{"9:129"} << "Pickthal";
        QTest::newRow("no verse has both") << "throne mankind" << QStringList{} << "";
        QTest::newRow("no such word") << "xyzzy" << QStringList{} << "";
        QTest::newRow("only in the transliteration") << "alrrahmani" << QStringList{"1:3", "78:37"} << "Yusuf Ali";
        QTest::newRow("punctuation") << QString::fromUtf8("“Throne,”") << QStringList{"9:129"} << "Pickthal";
        QTest::newRow("hyphens") << "lord-worlds" << QStringList{"1:2", "2:131"} << "Pickthal";
        QTest::newRow("sura 1's opening line is its verse 1") << "beneficent" << QStringList{"1:1"} << "Pickthal";
        QTest::newRow("sura 9's opening entry is its verse 1")
            << "treaty idolaters" << QStringList{"9:1"} << "Pickthal";
        QTest::newRow("no words") << " ,; " << QStringList{} << "";
    }
    void queries() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QFETCH(QString, pane);
        const std::vector<FoundVerse> results = demoIndex().search(query);
        QCOMPARE(verses(results), found);
        if (!results.empty()) QCOMPARE(PaneNames().name(demoIndex().line(results.front().line).translation), pane);
    }

    // A whole word ranks above a word that holds the query inside it, whatever their order in
    // the sura; the marks cover the query's letters alone.
    void ranking() {
        const std::vector<FoundVerse> results = demoIndex().search(QStringLiteral("kind"));
        const QStringList order = verses(results);
        QVERIFY(order.indexOf("2:61") >= 0 && order.indexOf("2:21") >= 0);
        QVERIFY2(order.indexOf("2:61") < order.indexOf("2:21"),
                 qPrintable(order.join(' ')));  // "kind" before "mankind"
        for (std::size_t i = 1; i < results.size(); ++i) QVERIFY(results[i - 1].score >= results[i].score);
        const FoundVerse& mankind = results[static_cast<std::size_t>(order.indexOf("2:21"))];
        const QString line = fromCodePage(demoIndex().line(mankind.line).text);
        QVERIFY(line.contains("mankind"));
        const QStringList marks = marked(line, "kind");
        QVERIFY(!marks.isEmpty());
        for (const QString& mark : marks) QCOMPARE(mark, QStringLiteral("kind"));
    }

    void marks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("every occurrence") << "The Entirely Merciful, the Especially Merciful"
                                          << "merci" << QStringList{"Merci", "Merci"};
        QTest::newRow("two words, touching marks joined") << "Lord of the worlds"
                                                          << "worlds lord" << QStringList{"Lord", "worlds"};
        QTest::newRow("diacritics in the text") << QString::fromUtf8("Āyat al-Kursī") << "kursi ayat"
                                                << QStringList{QString::fromUtf8("Āyat"), QString::fromUtf8("Kursī")};
        QTest::newRow("an apostrophe inside") << "Allah's mercy"
                                              << "allahs" << QStringList{"Allah's"};
        QTest::newRow("ending inside a letter that folds to two")
            << QString::fromUtf8("Straße") << "stras" << QStringList{QString::fromUtf8("Straß")};
        QTest::newRow("nothing") << "Lord of the worlds"
                                 << "throne" << QStringList{};
    }
    void marks() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QStringList, marks);
        QCOMPARE(marked(text, query), marks);
    }

    // Translations in UTF-8 are searched as their readers expect, and the line is shown in its
    // script with the matches marked (utf8Index: the rest is the demo set's 8-bit text).
    void utf8Translation_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("marks");  // in the first result's line
        const auto u = [](const char* text) { return QString::fromUtf8(text); };
        QTest::newRow("Russian, another case")
            << u("ГОСПОДУ людей") << QStringList{"114:1"} << QStringList{u("Господу"), u("людей")};
        QTest::newRow("Russian prefix") << u("цар") << QStringList{"114:2"} << QStringList{u("Цар")};
        QTest::newRow("Russian ё typed for е") << u("путём") << QStringList{"1:6", "1:7"} << QStringList{u("путем")};
        QTest::newRow("Russian й is not и") << u("которыи") << QStringList{} << QStringList{};
        QTest::newRow("Russian й") << u("который") << QStringList{"114:5"} << QStringList{u("который")};
        QTest::newRow("Urdu") << u("رحم") << QStringList{"1:3"} << QStringList{u("رحم")};
        QTest::newRow("Urdu, on an Arabic keyboard") << u("الله") << QStringList{"1:2"} << QStringList{u("اللہ")};
        QTest::newRow("Urdu, diacritics, tatweel and Arabic yeh in the query")
            << u("رَحِيـــم") << QStringList{"1:3"} << QStringList{u("رحیم")};
        QTest::newRow("Arabic with its marks, typed plain")
            << u("اعوذ الناس") << QStringList{"114:1"} << QStringList{u("أَعُوذُ"), u("ٱلنَّاسِ")};
        QTest::newRow("Han, several characters without blanks")
            << u("世人的养主") << QStringList{"114:1"} << QStringList{u("世人的养主")};
        QTest::newRow("one Han character") << u("主") << QStringList{"114:1", "114:2", "114:3"} << QStringList{u("主")};
        QTest::newRow("Han characters in another order") << u("主世") << QStringList{} << QStringList{};
        QTest::newRow("two Han runs") << u("世人 教唆") << QStringList{"114:5"} << QStringList{u("世人"), u("教唆")};
        QTest::newRow("the 8-bit panes still") << "throne" << QStringList{"9:129"} << QStringList{"Throne"};
    }
    void utf8Translation() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QFETCH(QStringList, marks);
        const VerseIndex& index = utf8Index();
        for (const std::string& problem : index.problems())  // only the suras the small set lacks
            QVERIFY2(QString::fromStdString(problem).contains("hold no text"), problem.c_str());
        const std::vector<FoundVerse> results = index.search(query);
        QCOMPARE(verses(results), found);
        if (results.empty()) return;
        const VerseLine& line = index.line(results.front().line);
        const QString shown = fromDataText(line.text, line.utf8);
        QCOMPARE(marked(shown, query), marks);
        // The dialog shows the line in its script.
        FindDialog dialog(index, query, {});
        QCOMPARE(dialog.resultList->model()->index(0, 0).data(Qt::ToolTipRole).toString(), shown);
        QCOMPARE(line.utf8, !query.front().isLetter() || query.front().unicode() >= 0x80);
    }

    // A result line in a right-to-left script is drawn from the row's right edge, its mark on
    // the mark's ground; a left-to-right one from the left edge.
    void resultLineDirection_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("Urdu") << QString::fromUtf8("رحیم") << true;
        QTest::newRow("English") << QStringLiteral("throne") << false;
    }
    void resultLineDirection() {
        QFETCH(QString, query);
        QFETCH(bool, rightToLeft);
        const PaneColours colours{QColor(Qt::white), QColor(Qt::black)};
        FindDialog dialog(utf8Index(), query, colours);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resultList->clearSelection();
        dialog.resultList->setCurrentIndex({});
        const QImage image = dialog.resultList->viewport()->grab().toImage();
        const QRect row = dialog.resultList->visualRect(dialog.resultList->model()->index(0, 0));
        // The row's second half holds the line; its outer quarters tell where it is drawn from.
        const QRect line(row.left(), row.center().y(), row.width(), row.height() / 2);
        const auto ink = [&](const QRect& part) {
            int dark = 0;
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 100) ++dark;
            return dark;
        };
        const QRect left(line.left(), line.top(), line.width() / 4, line.height());
        const QRect right(line.right() - line.width() / 4, line.top(), line.width() / 4, line.height());
        QVERIFY2(ink(rightToLeft ? right : left) > 20, "no text at the edge the line begins at");
        // The row holds the whole line in the font it is drawn in: the tails and dots below an
        // Urdu line reach below the Latin font's depth, and are not cut off there.
        if (rightToLeft) {
            const QFontMetrics latin(dialog.resultList->font());
            const int lineTop = row.top() + 8 + latin.height();  // below the heading and its padding
            QVERIFY2(ink(QRect(row.left(), lineTop + latin.height(), row.width(),
                               row.bottom() - lineTop - latin.height())) > 0,
                     "the line is cut at the Latin font's depth");
        }
        QCOMPARE(ink(rightToLeft ? left : right), 0);
        // The mark's ground is drawn somewhere in the line.
        bool ground = false;
        for (int y = line.top(); y <= line.bottom() && !ground; ++y)
            for (int x = line.left(); x <= line.right() && !ground; ++x)
                ground = image.pixel(x, y) == QColor(Qt::white).darker(120).rgb();
        QVERIFY(ground);
    }

    // Damaged archives are named and left out; what can be read is searched.
    void damagedArchives() {
        QTemporaryDir data;
        writeFile(data.filePath("p.dat"), withMemberCut(kDemo + "/data/p.dat", "009.txt"));
        writeFile(data.filePath("y.dat"),
                  ByteVector{'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e', '!', '!'});
        // s.dat holds the English pane's text (the demo set's s.dat is Urdu), so that "throne" is
        // found in it alone.
        QVERIFY(QFile::copy(kDemo + "/data/p.dat", data.filePath("s.dat")));
        const VerseIndex index = VerseIndex::build(data.path().toStdString(), verseCounts());
        QStringList problems;
        for (const std::string& p : index.problems()) problems << QString::fromStdString(p);
        QCOMPARE(problems.size(), 3);
        QVERIFY2(problems.filter(QRegularExpression("^p.dat, 009.txt: .*corrupt")).size() == 1,
                 qPrintable(problems.join('\n')));
        QVERIFY2(problems.filter(QRegularExpression("^y.dat: ")).size() == 1, qPrintable(problems.join('\n')));
        QVERIFY(problems.contains("p.dat and s.dat hold no text for suras 3-8, 10-77, 79-113"));

        const std::vector<FoundVerse> throne = index.search(QStringLiteral("throne"));
        QCOMPARE(verses(throne), QStringList{"9:129"});
        QCOMPARE(index.line(throne.front().line).translation, Translation::Shakir);
        QVERIFY(index.search(QStringLiteral("alrrahmani")).empty());

        // No archive at all: nothing to search, and the dialog says why.
        QTemporaryDir empty;
        const VerseIndex none = VerseIndex::build(empty.path().toStdString(), verseCounts());
        QCOMPARE(none.problems().size(), std::size_t(3));
        QVERIFY(none.search(QStringLiteral("throne")).empty());
        FindDialog dialog(none, QStringLiteral("throne"), {});
        QVERIFY(!dialog.problemsLabel->isHidden());
        QVERIFY(dialog.problemsLabel->text().contains("p.dat: File not found"));
        QCOMPARE(dialog.statusLabel->text(), QStringLiteral("No verse holds all of these words."));
        QVERIFY(!dialog.reciteButton->isEnabled());
    }

    // The dialog by keyboard alone: typing searches, the arrow keys move through the results
    // from the field, Enter chooses; Esc chooses nothing.
    void dialogByKeyboard_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("inList");     // the keys go to the list (Tab from the field) instead
        QTest::addColumn<QString>("chosen");  // "": none
        QTest::newRow("Enter at once") << QList<int>{Qt::Key_Return} << false << "1:4";
        QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << false << "2:247";
        QTest::newRow("down past the end, up")
            << QList<int>{Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << false << "114:2";
        QTest::newRow("Esc") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << false << "";
        QTest::newRow("in the list") << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Return} << true << "114:2";
    }
    void dialogByKeyboard() {
        QFETCH(QList<int>, keys);
        QFETCH(bool, inList);
        QFETCH(QString, chosen);
        FindDialog dialog(demoIndex(), {}, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.statusLabel->text(), QStringLiteral("Type words of a verse."));
        QTest::keyClicks(dialog.wordsEdit, "sovereign");
        QCOMPARE(dialog.statusLabel->text(), QStringLiteral("3 verses"));
        QCOMPARE(dialog.currentRow(), 0);
        QWidget* target = inList ? static_cast<QWidget*>(dialog.resultList) : dialog.wordsEdit;
        for (int key : keys) QTest::keyClick(target, static_cast<Qt::Key>(key));
        QCOMPARE(dialog.chosen() ? verses({*dialog.chosen()}).front() : QString(), chosen);
        QVERIFY(!dialog.isVisible());
    }

    // A screen reader speaks the field and the results with their labels.
    void everyControlNamed() {
        FindDialog dialog(demoIndex(), QStringLiteral("sovereign"), {});
        const QStringList problems = testing::namingProblems(dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void doubleClickChooses() {
        FindDialog dialog(demoIndex(), QStringLiteral("straight path"), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.results().size(), std::size_t(3));
        const QRect row = dialog.resultList->visualRect(dialog.resultList->model()->index(1, 0));
        QTest::mouseClick(dialog.resultList->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(dialog.currentRow(), 1);
        QVERIFY(!dialog.chosen());  // a click only picks
        QTest::mouseDClick(dialog.resultList->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(dialog.chosen());
        QCOMPARE(verses({*dialog.chosen()}), QStringList{"2:142"});
    }

    // Ctrl+F in the window, "throne", Enter: sura 9 opens with verse 129 as its range, which is
    // recited and shown; the next Ctrl+F starts from the same words.
    void enterRecitesTheVerse() {
        Recital r;
        r.open(1);
        QStringList queries;
        r.dialogs.duringModal = [&](QDialog& d) {
            auto* dialog = qobject_cast<FindDialog*>(&d);
            QVERIFY(dialog);
            queries << dialog->wordsEdit->text();
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTest::keyClicks(dialog->wordsEdit, "throne");
            QTest::keyClick(dialog->wordsEdit, Qt::Key_Return);
        };
        const bool taken = r.window->keyPressed(Qt::CTRL | Qt::Key_F);
        QCOMPARE(r.window->suraSelector->selectedSura(), 9);
        QCOMPARE(r.slider(0)->curPosition(), 128);
        QCOMPARE(r.slider(1)->curPosition(), 128);
        QCOMPARE(r.current(), 128);
        QCOMPARE(r.audio.plays().last(), r.span(128, 128));
        QVERIFY(r.window->pickthalText->toPlainText().contains("Great Throne"));

        // Again: the words typed last are there, selected, so typing replaces them. (The handler
        // took the first key.)
        QVERIFY(taken);
        r.window->keyPressed(Qt::CTRL | Qt::Key_F);
        QCOMPARE(queries, QStringList({"", "throne"}));
        QCOMPARE(r.dialogs.modalDialogs, QStringList({"FindDialog", "FindDialog"}));
    }

    // The menu item opens the same dialog, without a sura too; closing it recites nothing.
    void menuOpensTheDialog() {
        Recital r;
        r.menus.next = {{"findVerse"}};
        r.window->mainMenu(false);
        QCOMPARE(r.dialogs.modalDialogs, QStringList{"FindDialog"});
        QCOMPARE(r.window->suraSelector->currentIndex(), -1);
        QVERIFY(r.audio.plays().isEmpty());
    }

    // The index is built on the first search and again only when an archive has changed.
    void rebuiltWhenTheDataChanges() {
        QTemporaryDir data;
        for (const char* file : {"p.dat", "y.dat", "s.dat"})
            QVERIFY(QFile::copy(kDemo + "/data/" + file, data.filePath(file)));
        Recital r;
        FindAndBookmarksParts parts;
        parts.window = r.window.get();
        parts.store = &r.store;
        parts.dialogs = &r.dialogs;
        parts.dataFolder = data.path();
        parts.recite = [](const VerseLink&) {};
        FindAndBookmarks finder(std::move(parts));
        QVERIFY(!finder.index());
        finder.findVerse();
        const VerseIndex* first = finder.index();
        QVERIFY(first && !first->search(QStringLiteral("throne")).empty());
        finder.findVerse();
        QCOMPARE(finder.index(), first);

        // s.dat replaced by an archive without sura 9: "throne" is still in p.dat, and the new
        // index says what s.dat lacks.
        QVERIFY(QFile::remove(data.filePath("s.dat")));
        std::vector<PackInput> members;
        for (const char* member : {"001.txt", "002.txt"})
            members.push_back({member, readStoredMember((kDemo + "/data/s.dat").toStdString(), member)});
        writeFile(data.filePath("s.dat"), buildArchive(members));
        finder.findVerse();
        QCOMPARE(QString::fromStdString(finder.index()->problems().back()),
                 QStringLiteral("s.dat holds no text for suras 3-114"));
    }
};

QTEST_MAIN(TestFind)
#include "tst_find.moc"
