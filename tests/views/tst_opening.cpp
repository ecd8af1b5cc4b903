// Opening a sura and the views that follow the current verse, offscreen, on the small demo data
// set (suras 1, 2, 9, 78 and 114 have recordings; every sura has its texts and timings).

#include "assembly/ProgramParts.h"
#include "content/Archive.h"
#include "content/Compress.h"
#include "controls/BalloonTip.h"
#include "views/SuraOpener.h"
#include "window/MainWindow.h"
#include "core/Clock.h"
#include "views/ArabicPageView.h"
#include "views/PaneScroll.h"
#include "views/SuraViews.h"

#include "../fakes/FakeDialogs.h"
#include "../fakes/RecordingAudio.h"

#include "dialogs/QuickSelect.h"
#include "dialogs/QuickSuraDialog.h"
#include "dialogs/QuickVerseDialog.h"
#include "shell/find/FindDialog.h"
#include "window/commands/KeyboardShortcuts.h"
#include "window/commands/PopupMenus.h"
#include "window/commands/SessionRequests.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QLineEdit>
#include <QListView>
#include <QRawFont>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <fstream>

using namespace sarovend;

namespace {

const QString kDemoData = QStringLiteral(SAROVEND_BINARY_DIR "/demo-small/data");
constexpr int kTwips = 15;

// The window with its collaborators over a data folder, started as the program starts it.
struct Program {
    explicit Program(const QString& dataFolder = kDemoData, QStringList words = {}) : store(config.path()) {
        store.writeText(kAppSV, QStringLiteral("About"), QStringLiteral("Show3"), QStringLiteral("0"));
        MainWindowServices s;
        s.store = &store;
        s.dialogs = &dialogs;
        s.audio = &audio;
        s.dataFolder = dataFolder;
        s.applicationFolder = QFileInfo(kDemoData).absolutePath();
        s.commandWords = std::move(words);
        s.endProgram = [] {};
        window = std::make_unique<MainWindow>(std::move(s));
        parts = std::make_unique<ProgramParts>(
            *window, ProgramServices{.dataFolder = dataFolder, .audio = &audio, .dialogs = &dialogs, .clock = &clock});
        window->startUp();
    }
    void open(int sura) { window->suraSelector->setCurrentIndex(sura - 1); }
    // Moves to an entry as the Current Verse slider does: the views follow the model.
    void show(int entry) { window->model().setCurrentEntry(entry); }
    RecitationState& state() { return window->state(); }
    RecitationModel& model() { return window->model(); }
    MainWindow& w() { return *window; }

    QTemporaryDir config;
    SettingsStore store;
    FakeDialogs dialogs;
    RecordingAudio audio;
    SteadyClock clock;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ProgramParts> parts;
};

// A copy of the demo data folder (linked files) in which some archives can be replaced.
struct DataCopy {
    DataCopy() {
        for (const QString& name : QDir(kDemoData).entryList(QDir::Files))
            QFile::link(QDir(kDemoData).filePath(name), dir.filePath(name));
    }
    // Rewrites an archive with one member changed by `edit` (false drops it); `added`, when
    // given, is stored as that member at the end.
    void editMember(const QString& archive, const std::string& member, const std::function<bool(ByteVector&)>& edit,
                    std::optional<ByteVector> added = std::nullopt) {
        const std::string source = QDir(kDemoData).filePath(archive).toStdString();
        std::vector<PackInput> members;
        for (const ArchiveEntry& entry : listMembers(*openFileSource(source, "test"), "test")) {
            PackInput in{entry.name, readStoredMember(source, entry.name)};
            if (entry.name == member && !edit(in.stored)) continue;
            members.push_back(std::move(in));
        }
        if (added) members.push_back({member, std::move(*added)});
        QFile::remove(dir.filePath(archive));
        const ByteVector bytes = buildArchive(members);
        std::ofstream(dir.filePath(archive).toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Gives a translation member these lines in UTF-8, after the byte order mark.
    void putUtf8Lines(const QString& archive, const std::string& member, const QStringList& lines) {
        editMember(archive, member, [&](ByteVector& stored) {
            QByteArray content("\xEF\xBB\xBF");
            for (const QString& line : lines) content += line.toUtf8() + "\r\n";
            stored = encodeStream(ByteVector(content.begin(), content.end()));
            return true;
        });
    }
    // Gives an archive a compressed member holding content, in place of one of that name;
    // nothing (an empty optional) takes the member out.
    void putMember(const QString& archive, const std::string& member, const std::optional<QByteArray>& content) {
        std::optional<ByteVector> added;
        if (content) added = encodeStream(ByteVector(content->begin(), content->end()));
        editMember(
            archive, member, [](ByteVector&) { return false; }, std::move(added));
    }
    void remove(const QString& archive) { QFile::remove(dir.filePath(archive)); }
    QString path() const { return dir.path(); }
    QTemporaryDir dir;
};

QString text(QTextEdit* box) { return box->toPlainText(); }

QColor labelColour(QLabel* label) { return label->palette().color(QPalette::WindowText); }

}  // namespace

class TestOpening : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kDemoData + "/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
    }

    void opensTheSelectedSura_data() {
        QTest::addColumn<int>("sura");
        QTest::addColumn<int>("lastEntry");
        QTest::addColumn<int>("rulerTicks");
        QTest::addColumn<QString>("beginTip");
        QTest::addColumn<QString>("endTip");
        QTest::addColumn<bool>("wordMap");
        QTest::addColumn<QString>("firstPickthal");
        QTest::addRow("2, nine pages") << 2 << 286 << 100 << "0"
                                       << "286" << false << "In the name of Allah, the Beneficent, the Merciful.";
        QTest::addRow("114, seven entries") << 114 << 6 << 6 << "0"
                                            << "6" << true << "In the name of Allah, the Beneficent, the Merciful.";
        QTest::addRow("9, no invocation") << 9 << 128 << 100 << "1"
                                          << "129" << false
                                          << "  9: 1.  Freedom from obligation (is proclaimed) from Allah and His "
                                             "messenger toward those of the idolaters with whom ye made a treaty.";
        QTest::addRow("1, the opening") << 1 << 6 << 6 << "0"
                                        << "6" << true << "In the name of Allah, the Beneficent, the Merciful.";
    }
    void opensTheSelectedSura() {
        QFETCH(int, sura);
        QFETCH(int, lastEntry);
        QFETCH(int, rulerTicks);
        QFETCH(QString, beginTip);
        QFETCH(QString, endTip);
        QFETCH(bool, wordMap);
        QFETCH(QString, firstPickthal);
        Program p;
        p.show(0);  // no sura open: every step is skipped, nothing fails
        p.open(sura);
        MainWindow& w = p.w();
        const RecitationState& s = p.state();

        QVERIFY(!s.opening);
        QCOMPARE(static_cast<int>(s.verses.size()), lastEntry + 1);
        for (int i = 0; i < 3; ++i) QCOMPARE(w.rangeSliders[static_cast<std::size_t>(i)]->max(), lastEntry);
        QCOMPARE(w.rangeSliders[0]->curPosition(), 0);
        QCOMPARE(w.rangeSliders[1]->curPosition(), lastEntry);
        QCOMPARE(w.rangeSliders[2]->curPosition(), 0);
        QCOMPARE(w.rangeSliders[0]->toolTip(), beginTip);
        QCOMPARE(w.rangeSliders[1]->toolTip(), endTip);
        QCOMPARE(w.model().rangeStep(), 0);
        QCOMPARE(w.verseRuler->verses(), rulerTicks);
        QCOMPARE(w.model().currentEntry(), 0);
        QCOMPARE(s.suraNumber, QString("%1").arg(sura, 3, 10, QLatin1Char('0')).toStdString());

        // The recording is closed and the new one opened, not played.
        const QString device = "\"" + p.model().reciterFolder() + QString::fromStdString(s.suraNumber) + ".mp3\"";
        QVERIFY(device.endsWith(QString::fromStdString(s.suraNumber) + ".mp3\""));
        QCOMPARE(QString::fromStdString(s.mp3Device), device);
        QCOMPARE(p.audio.commands, (QStringList{"close all", "open " + device + " type MPEGVideo",
                                                "set " + device + " time format milliseconds"}));

        // Heights for suras 2 to 77; a word map and its hint for the others.
        const bool heights = sura >= 2 && sura <= 77;
        QCOMPARE(s.verseHeights.size(), heights ? std::size_t(lastEntry + 2) : std::size_t(0));
        QCOMPARE(s.wordCount > 0, wordMap);
        QCOMPARE(w.captionLabels[5]->isVisibleTo(&w), wordMap);

        // Every view shows the opening entry.
        QCOMPARE(text(w.pickthalText), firstPickthal);
        QCOMPARE(s.verseNumber, sura == 9 ? 1 : 0);
        QCOMPARE(w.rangeSliders[2]->toolTip(), QString::number(s.verseNumber));
        QVERIFY(w.arabicPage->numberOfFrames() > 0);
        QCOMPARE(w.arabicPage->currentFrame(), 0L);
        QVERIFY(!w.notInstalledNotice->isVisibleTo(&w));
        QVERIFY(!w.arabicUpArrow->isVisibleTo(&w));
        QVERIFY(p.dialogs.messages.isEmpty());
    }

    // The device name is quoted, so a folder with blanks reaches the audio service whole; in
    // window-shade mode the caption names the new sura, missing mark included, letter-spaced.
    void recordingFolderWithBlanksAndShadeTitle() {
        Program p;
        p.model().setReciterFolder(QStringLiteral("/music/My Reciter/"));
        p.w().checkMp3();
        p.w().panelBoxes[0]->setPicture(p.w().closedPanelArt);
        QVERIFY(p.w().isShadeMode());
        p.open(78);
        QCOMPARE(p.audio.commands.value(1), QStringLiteral("open \"/music/My Reciter/078.mp3\" type MPEGVideo"));
        const QString item = p.w().suraSelector->itemText(77);
        QVERIFY2(item.endsWith(QStringLiteral(" (mp3 missing)")), qPrintable(item));
        QCOMPARE(p.w().captionLabels[0]->text(), SuraOpener::shadeTitle(item));
        QCOMPARE(SuraOpener::shadeTitle(QStringLiteral("1. AB")),
                 QStringLiteral("S a r o v e n d  3.1 - S u r a 1 .   A B "));
    }

    // Sura 2 is split into pages: entry 38 is the last frame of page a, entry 39 the first of b.
    void pagesFollowTheVerse() {
        Program p;
        p.open(2);
        AnimatedGifView* page = p.w().arabicPage;
        p.show(38);
        QCOMPARE(QString::fromStdString(p.state().currentPage), QStringLiteral("a"));
        QCOMPARE(page->currentFrame(), 38L);
        p.show(39);
        QCOMPARE(QString::fromStdString(p.state().currentPage), QStringLiteral("b"));
        QCOMPARE(page->gifFileName(), QStringLiteral("002b.svf"));
        QCOMPARE(page->currentFrame(), 0L);
        QCOMPARE(page->numberOfFrames(), 40L);  // the last frame's number: entries 39 to 79
        p.show(286);
        QCOMPARE(QString::fromStdString(p.state().currentPage), QStringLiteral("i"));
        QCOMPARE(page->currentFrame(), 286L - 267L);
    }

    // The panes show the model's current entry whoever moves it; Stop goes back to Range Begin,
    // and so do they.
    void panesFollowTheModel() {
        Program p;
        p.open(2);
        p.model().setRangeBegin(3);
        p.model().setRangeEnd(8);
        p.show(6);
        QVERIFY(text(p.w().pickthalText).startsWith(QStringLiteral("  2: 6.")));
        p.parts->player().stop();
        QCOMPARE(p.model().currentEntry(), 3);
        QVERIFY(text(p.w().pickthalText).startsWith(QStringLiteral("  2: 3.")));
        QCOMPARE(p.w().arabicPage->currentFrame(), 3L);
    }

    // Sura 9 counts verses from its first entry: entry 128 is verse 129, on page d.
    void sura9VerseNumbers() {
        Program p;
        p.open(9);
        p.show(128);
        QCOMPARE(p.state().verseNumber, 129);
        QCOMPARE(p.w().rangeSliders[2]->toolTip(), QStringLiteral("129"));
        QCOMPARE(QString::fromStdString(p.state().currentPage), QStringLiteral("d"));
        QCOMPARE(p.w().arabicPage->currentFrame(), 28L);
    }

    // A verse taller than the viewport shows the down arrow; a press and a release each move
    // the page 200 twips until the end of the verse has passed.
    void tallVerseScrolls() {
        Program p;
        p.open(2);
        MainWindow& w = p.w();
        ArabicPageView& view = p.parts->views().page();
        const int viewport = w.arabicViewport->height() * kTwips;
        QCOMPARE(viewport, 1575);
        p.state().verseHeights[5] = 2000;
        p.state().verseHeights[6] = 1900;  // 1575 + 325: fits
        p.show(6);
        QVERIFY(!w.arabicDownArrow->isVisibleTo(&w));
        p.show(5);
        QVERIFY(w.arabicDownArrow->isVisibleTo(&w));
        view.downArrowStep();
        view.downArrowStep();  // press and release
        QCOMPARE(view.topTwips(), -400);
        QCOMPARE(w.arabicPage->y(), -27);
        QVERIFY(w.arabicUpArrow->isVisibleTo(&w));
        view.downArrowStep();  // 400 + 1575 <= 2000: moves again
        QCOMPARE(view.topTwips(), -600);
        view.downArrowStep();  // 600 + 1575 > 2000: the end has passed
        QCOMPARE(view.topTwips(), -600);
        QVERIFY(!w.arabicDownArrow->isVisibleTo(&w));
        for (int i = 0; i < 3; ++i) view.upArrowStep();
        QCOMPARE(view.topTwips(), 0);
        QVERIFY(!w.arabicUpArrow->isVisibleTo(&w));
        QVERIFY(w.arabicDownArrow->isVisibleTo(&w));
        // The invocation entry keeps the arrow as it was; a new verse starts at the top.
        view.downArrowStep();
        p.show(0);
        QCOMPARE(view.topTwips(), 0);
        QVERIFY(w.arabicDownArrow->isVisibleTo(&w));
        QVERIFY(!w.arabicUpArrow->isVisibleTo(&w));
    }

    // In sura 9 entry i is verse i + 1 (no invocation entry): verse heights are looked up by
    // verse number, so entry 128 is the tall verse 129.
    void tallVerseOfSuraNine() {
        Program p;
        p.open(9);
        MainWindow& w = p.w();
        QVERIFY(p.state().verseHeights.size() > 129);
        p.state().verseHeights[129] = 2000;
        p.state().verseHeights[128] = 1900;  // fits
        p.show(127);
        QVERIFY(!w.arabicDownArrow->isVisibleTo(&w));
        p.show(128);
        QVERIFY(w.arabicDownArrow->isVisibleTo(&w));
    }

    // The demo commentary lists verse 1 and every tenth verse; the "C" labels look it up by
    // verse number (in sura 9 entry i is verse i + 1) and show and tell it as the verse changes.
    void commentaryLabels_data() {
        QTest::addColumn<int>("sura");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("listed");
        QTest::newRow("sura 2, verse 10") << 2 << 10 << true;
        QTest::newRow("sura 2, verse 12") << 2 << 12 << false;
        QTest::newRow("sura 2, verse 1") << 2 << 1 << true;
        QTest::newRow("sura 2, the invocation") << 2 << 0 << false;
        QTest::newRow("sura 9, entry 0: verse 1") << 9 << 0 << true;
        QTest::newRow("sura 9, entry 9: verse 10") << 9 << 9 << true;
        QTest::newRow("sura 9, entry 10: verse 11") << 9 << 10 << false;
    }
    void commentaryLabels() {
        QFETCH(int, sura);
        QFETCH(int, entry);
        QFETCH(bool, listed);
        Program p;
        p.open(sura);
        const QColor active = labelColour(p.w().captionLabels[1]);
        const QColor idle = toQColor(static_cast<ColorValue>(kCommentaryIdleColor));
        QVERIFY(active != idle);
        p.show(entry);
        const QString told =
            listed ? QStringLiteral("This verse has a commentary") : QStringLiteral("No commentary for this verse");
        for (QLabel* c : p.w().companionLinks) {
            QCOMPARE(labelColour(c), listed ? active : idle);
            QCOMPARE(QAccessible::queryAccessibleInterface(c)->text(QAccessible::Description), told);
        }
    }

    // A text that fits hides both arrows; a longer one shows the down arrow, scrolls a line a
    // click, and hides the down arrow once its last line is in view.
    void paneArrows() {
        Program p;
        p.open(114);
        MainWindow& w = p.w();
        TranslationPanes& panes = p.parts->views().panes();
        QVERIFY(!panes.isScrollable(w.pickthalText, false));
        QVERIFY(!w.pickthalDownArrow->isVisibleTo(&w));
        p.open(2);
        p.show(282);  // the longest verse
        QVERIFY(panes.isScrollable(w.pickthalText, false));
        QVERIFY(w.pickthalDownArrow->isVisibleTo(&w));
        QVERIFY(!w.pickthalUpArrow->isVisibleTo(&w));

        // How many lines the pane shows.
        int visibleLines = 0;
        while (visibleLines < 50) {
            setPaneText(w.pickthalText, QStringLiteral("line\n").repeated(visibleLines + 1).chopped(1));
            if (panes.isScrollable(w.pickthalText, false)) break;
            ++visibleLines;
        }
        QVERIFY(visibleLines >= 2 && visibleLines < 50);
        QStringList lines;
        for (int i = 0; i < visibleLines + 2; ++i) lines << QStringLiteral("line %1").arg(i);
        setPaneText(w.pickthalText, lines.join('\n'));  // two lines too long
        panes.updateArrows();
        QVERIFY(w.pickthalDownArrow->isVisibleTo(&w));
        QVERIFY(!w.pickthalUpArrow->isVisibleTo(&w));
        panes.downArrowClicked(0);
        QCOMPARE(firstVisibleLine(w.pickthalText), 1);
        QVERIFY(w.pickthalUpArrow->isVisibleTo(&w));
        QVERIFY(w.pickthalDownArrow->isVisibleTo(&w));
        panes.downArrowClicked(0);
        QCOMPARE(firstVisibleLine(w.pickthalText), 2);
        QVERIFY(!w.pickthalDownArrow->isVisibleTo(&w));
        QVERIFY(panes.isScrollable(w.pickthalText, false));  // measured from the top
        QCOMPARE(firstVisibleLine(w.pickthalText), 2);       // without moving the pane
        panes.upArrowClicked(0);
        panes.upArrowClicked(0);
        QCOMPARE(firstVisibleLine(w.pickthalText), 0);
        QVERIFY(!w.pickthalUpArrow->isVisibleTo(&w));
        QVERIFY(w.pickthalDownArrow->isVisibleTo(&w));
        // At the top, the up arrow scrolls nothing and hides.
        w.pickthalUpArrow->show();
        panes.upArrowClicked(0);
        QCOMPARE(firstVisibleLine(w.pickthalText), 0);
        QVERIFY(!w.pickthalUpArrow->isVisibleTo(&w));
    }

    // Pointing at a word of the current verse lays the box over it: the page's pixels ANDed
    // with yellow, the meaning as its tooltip. Elsewhere the box shrinks to nothing.
    void wordMeaning() {
        Program p;
        p.open(78);
        MainWindow& w = p.w();
        const RecitationState& s = p.state();
        QVERIFY(s.wordCount > 0);
        const WordBox word = s.words.front();
        QCOMPARE(word.entry, std::int16_t(0));
        WordMeaning& meaning = p.parts->views().words();
        meaning.pointerMoved(word.left, word.top);  // the top left corner is inside
        QCOMPARE(w.wordBox->geometry(), QRect(word.left, word.top, word.right - word.left, word.bottom - word.top));
        QVERIFY(w.wordBox->isVisibleTo(&w));
        QCOMPARE(w.balloonTip->toolText(w.wordBox), QString::fromLatin1(word.meaning.c_str()).trimmed());
        const QImage box = w.wordBox->picture().toImage();
        const QImage page = w.arabicPage->canvas();
        bool ink = false;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const QRgb under = page.pixel(word.left + x, word.top + y);
                QCOMPARE(box.pixel(x, y) & 0xFFFFFF, under & 0xFFFF00);
                ink = ink || qRed(under) < 128;
            }
        QVERIFY(ink);
        meaning.pointerMoved(word.right, word.bottom - 1);  // the right edge is outside it
        QCOMPARE(w.wordBox->size(), QSize(0, 0));
        meaning.pointerMoved(word.right - 1, word.bottom - 1);
        QCOMPARE(w.wordBox->size(), QSize(word.right - word.left, word.bottom - word.top));
        meaning.pointerMoved(word.left, word.bottom);  // so is the bottom edge
        QCOMPARE(w.wordBox->size(), QSize(0, 0));
        // A new verse takes the box away; boxes of other entries do not answer.
        meaning.pointerMoved(word.left, word.top);
        p.show(1);
        QCOMPARE(w.wordBox->size(), QSize(0, 0));
        meaning.pointerMoved(word.left, word.top);
        bool entryOneHere = false;
        for (const WordBox& b : s.words)
            if (b.entry == 1 && b.left <= word.left && word.left < b.right && b.top <= word.top && word.top < b.bottom)
                entryOneHere = true;
        if (!entryOneHere) QCOMPARE(w.wordBox->size(), QSize(0, 0));

        // A damaged record as large as the map allows: the box stays within the page.
        p.show(0);
        p.state().words.front().right = 32000;
        p.state().words.front().bottom = 32000;
        meaning.pointerMoved(word.left, word.top);
        QCOMPARE(w.wordBox->geometry(), QRect(word.left, word.top, page.width() - word.left, page.height() - word.top));

        // Sura 2 has no word map: nothing shows.
        p.open(2);
        QCOMPARE(s.wordCount, std::int16_t(0));
        meaning.pointerMoved(40, 20);
        QCOMPARE(w.wordBox->size(), QSize(0, 0));
        QVERIFY(!w.captionLabels[5]->isVisibleTo(&w));
    }

    // Without its page archive the pane says so; the texts still follow.
    void missingPageArchive() {
        DataCopy data;
        data.remove("a.dat");
        Program p(data.path());
        p.open(78);
        MainWindow& w = p.w();
        QVERIFY(w.notInstalledNotice->isVisibleTo(&w));
        QVERIFY(!w.arabicPage->isVisibleTo(&w));
        QVERIFY(w.notInstalledNotice->toPlainText().startsWith(
            "The Arabic text for this Sura is not installed in this computer.\nVisit "));
        QVERIFY(w.notInstalledNotice->toPlainText().endsWith(" to download the Arabic text for this sura.\n"));
        p.show(3);
        QVERIFY(text(w.pickthalText).startsWith(QStringLiteral(" 78: 3.")));
        QVERIFY(p.dialogs.messages.isEmpty());
        // "NOARABIC": no page and no text about it.
        Program noArabic(data.path(), {QStringLiteral("NOARABIC")});
        noArabic.open(78);
        QVERIFY(!noArabic.w().notInstalledNotice->isVisibleTo(&noArabic.w()));
        QCOMPARE(noArabic.w().arabicPage->numberOfFrames(), 0L);
    }

    // A required member missing or damaged: one message, and the sura that was open stays.
    void failedOpeningKeepsThePreviousSura_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<bool>("drop");
        QTest::addRow("p.dat without 009.txt") << "p.dat" << true;
        QTest::addRow("p.dat with 009.txt cut short") << "p.dat" << false;
        QTest::addRow("pos.dat with 009.pos cut short") << "pos.dat" << false;
        QTest::addRow("com.dat without 009.com") << "com.dat" << true;
    }
    void failedOpeningKeepsThePreviousSura() {
        QFETCH(QString, archive);
        QFETCH(bool, drop);
        DataCopy data;
        const std::string member = archive == "p.dat" ? "009.txt" : archive == "pos.dat" ? "009.pos" : "009.com";
        data.editMember(archive, member, [&](ByteVector& stored) {
            stored.resize(stored.size() / 2);
            return !drop;
        });
        Program p(data.path());
        p.open(2);
        p.show(5);
        MainWindow& w = p.w();
        const QString pickthal = text(w.pickthalText);
        const QStringList commands = p.audio.commands;
        const QString page = w.arabicPage->gifFileName();

        p.open(9);
        QCOMPARE(p.dialogs.messages.size(), 1);
        QCOMPARE(p.dialogs.messages[0].icon, QMessageBox::Critical);
        QVERIFY(!p.dialogs.messages[0].text.isEmpty());
        const RecitationState& s = p.state();
        QVERIFY(!s.opening);
        QCOMPARE(w.suraSelector->selectedSura(), 2);
        QCOMPARE(s.verses.size(), std::size_t(287));
        QCOMPARE(s.suraNumber, std::string("002"));
        QCOMPARE(w.model().currentEntry(), 5);
        QCOMPARE(text(w.pickthalText), pickthal);
        QCOMPARE(w.rangeSliders[1]->max(), 286);
        QCOMPARE(w.arabicPage->gifFileName(), page);
        QCOMPARE(p.audio.commands, commands);
        // Another sura still opens.
        p.open(114);
        QCOMPARE(s.verses.size(), std::size_t(7));
    }

    // A translation member in UTF-8 (it begins with the byte order mark) shows its script in its
    // pane; the 8-bit panes beside it read as before.
    void utf8TranslationMember() {
        DataCopy data;
        const QString urdu = QString::fromUtf8("کہو میں پناہ مانگتا ہوں");
        QStringList lines;
        for (int line = 1; line <= 6; ++line) lines << QStringLiteral("114:%1 ").arg(line) + urdu;
        data.putUtf8Lines("s.dat", "114.txt", lines);
        Program p(data.path());
        Program plain;
        for (Program* program : {&p, &plain}) {
            program->open(114);
            program->show(1);
        }
        QVERIFY(p.dialogs.messages.isEmpty());
        QCOMPARE(text(p.w().shakirText), "114:1 " + urdu);
        QCOMPARE(text(p.w().pickthalText), text(plain.w().pickthalText));
        QCOMPARE(text(p.w().yusufText), text(plain.w().yusufText));
    }

    // A right-to-left translation is laid out right to left against the right edge, with its
    // verse label on the reading side; Chinese wraps between characters. Both scroll line by
    // line as far as the last line, measured on the pane's own layout.
    void scriptLayout_data() {
        QTest::addColumn<QString>("verse");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("scrollable");
        const QString urdu = QString::fromUtf8("کہو، میں پناہ مانگتا ہوں انسانوں کے رب ");
        const QString chinese = QString::fromUtf8("你说：“我求庇于世人的养主，世人的君王，世人的神明，");
        QTest::newRow("Urdu, short") << urdu << true << false;
        QTest::newRow("Urdu, long") << urdu.repeated(24) << true << true;
        QTest::newRow("Chinese, short") << chinese << false << false;
        QTest::newRow("Chinese, long") << chinese.repeated(16) << false << true;
    }
    void scriptLayout() {
        QFETCH(QString, verse);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, scrollable);
        DataCopy data;
        QStringList member;
        for (int line = 1; line <= 6; ++line) member << QStringLiteral("  114:%1.  ").arg(line) + verse;
        data.putUtf8Lines("s.dat", "114.txt", member);
        Program p(data.path());
        p.open(114);
        p.show(1);
        MainWindow& w = p.w();
        QTextEdit* box = w.shakirText;
        QCOMPARE(text(box), "  114:1.  " + verse);

        const std::vector<TextLine> lines = layoutLines(box->document(), viewportWidth(box));
        const QTextLayout* layout = box->document()->firstBlock().layout();
        QCOMPARE(layout->textOption().textDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const double width = viewportWidth(box) - 2 * box->document()->documentMargin();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QCOMPARE(line.width(), width);
            // Each line begins at its leading edge and is no wider than the pane.
            const double start = line.cursorToX(line.textStart());
            QVERIFY2(std::abs(start - (rightToLeft ? width : 0.0)) < 1.5, qPrintable(QString::number(start)));
            QVERIFY(line.naturalTextWidth() <= width + 0.5);
            // Filled before it breaks: Chinese breaks between characters, not only at blanks.
            if (i + 1 < layout->lineCount()) QVERIFY(line.naturalTextWidth() > 0.75 * width);
        }
        // Qt shapes a word one face at a time: an Arabic-script line takes every letter (Urdu's
        // heh goal too) from one face, or its words are drawn with their letters disjoined.
        if (rightToLeft) {
            QSet<QString> faces;
            for (int i = 0; i < layout->lineCount(); ++i)
                for (const QGlyphRun& run : layout->lineAt(i).glyphRuns()) faces << run.rawFont().familyName();
            QVERIFY2(faces.size() == 1, qPrintable(QStringList(faces.values()).join(", ")));
        }
        // The verse label before the text, on the reading side.
        const QTextLine first = layout->lineAt(0);
        const double label = first.cursorToX(2);
        const double words = first.cursorToX(10);
        QVERIFY2(rightToLeft ? label > words : label < words,
                 qPrintable(QStringLiteral("%1 %2").arg(label).arg(words)));

        TranslationPanes& panes = p.parts->views().panes();
        QCOMPARE(panes.isScrollable(box, false), scrollable);
        QCOMPARE(w.shakirDownArrow->isVisibleTo(&w), scrollable);
        if (!scrollable) return;
        // Down to the last line: one click a line, then the down arrow hides with the last line in view.
        int clicks = 0;
        while (w.shakirDownArrow->isVisibleTo(&w) && clicks < 100) {
            panes.downArrowClicked(2);
            ++clicks;
            QCOMPARE(firstVisibleLine(box), clicks);
            // No sliver of the line above: it is scrolled out whole, to the pixel.
            const double above = lines[static_cast<std::size_t>(clicks - 1)].bottom;  // in the document
            QVERIFY2(box->verticalScrollBar()->value() >= above - 0.01,
                     qPrintable(QStringLiteral("scrolled to %1, the line above ends at %2")
                                    .arg(box->verticalScrollBar()->value())
                                    .arg(above)));
        }
        QVERIFY(clicks > 0 && clicks < 100);
        QVERIFY(lines.back().bottom - lineOffset(lines, static_cast<std::size_t>(clicks)) <= viewportHeight(box) + 0.5);
        QVERIFY(lines.back().bottom - lineOffset(lines, static_cast<std::size_t>(clicks - 1)) >
                viewportHeight(box) + 0.5);
    }

    // A data set may name its translation panes: the names title the caption strips (spaced out
    // as the strips draw their titles), the check boxes and the main menu's items, name the
    // panes to a screen reader and to Find Verse. A set without names, or with a pane left
    // unnamed, keeps the usual names; names that cannot be read are told and change nothing.
    void paneNamesFromTheDataSet_data() {
        QTest::addColumn<std::optional<QByteArray>>("member");  // panes.txt; nothing: none
        QTest::addColumn<QStringList>("names");                 // Pickthal's, Yusuf Ali's, Shakir's pane
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("told");
        const QStringList usual = {"Pickthal", "Yusuf Ali", "Shakir"};
        const QStringList usualCaptions = {"P i c k t h a l  T r a n s l a t i o n",
                                           "Y u s u f  A l i  T r a n s l a t i o n",
                                           "S h a k i r  T r a n s l a t i o n"};
        QTest::newRow("none") << std::optional<QByteArray>() << usual << usualCaptions << false;
        QTest::newRow("three") << std::optional<QByteArray>(
                                      "\xEF\xBB\xBF"
                                      "English\r\nTransliteration\r\nUrdu\r\n")
                               << QStringList{"English", "Transliteration", "Urdu"}
                               << QStringList{"E n g l i s h", "T r a n s l i t e r a t i o n", "U r d u"} << false;
        const QString urdu = QString::fromUtf8("اردو");
        QTest::newRow("the third alone, in its script")
            << std::optional<QByteArray>("\r\n\r\n" + urdu.toUtf8()) << QStringList{"Pickthal", "Yusuf Ali", urdu}
            << QStringList{usualCaptions[0], usualCaptions[1], urdu} << false;
        QTest::newRow("not UTF-8") << std::optional<QByteArray>(
                                          "Fran\xE7"
                                          "ais")
                                   << usual << usualCaptions << true;
    }
    void paneNamesFromTheDataSet() {
        QFETCH(std::optional<QByteArray>, member);
        QFETCH(QStringList, names);
        QFETCH(QStringList, captions);
        QFETCH(bool, told);
        DataCopy data;
        data.putMember("main.dat", "panes.txt", member);
        Program p(data.path());
        MainWindow& w = p.w();
        QCOMPARE(p.dialogs.messages.size(), told ? 1 : 0);
        if (told) QVERIFY(p.dialogs.messages[0].text.contains("panes.txt"));

        QStringList menu;
        for (const MenuItem& item : p.parts->menus().mainMenuItems(true))
            if (QStringList{"togglePickthal", "toggleShakir", "toggleYusuf"}.contains(item.command.name))
                menu << item.text;
        QCOMPARE(menu, (QStringList{"&" + names[0], "&" + names[2], "&" + names[1]}));
        for (int panel = 2; panel <= 4; ++panel) {
            const QString& name = names[panel - 2];
            QCOMPARE(w.captionLabels[static_cast<std::size_t>(panel)]->text(), captions[panel - 2]);
            QCOMPARE(w.paneCheckBoxes[static_cast<std::size_t>(panel)]->text(), name);
            QCOMPARE(w.paneTextBox(panel)->accessibleName(), name);
            QCOMPARE(w.closeIcons[static_cast<std::size_t>(panel)]->accessibleName(), "Close " + name + " panel");
        }

        // Find Verse says which pane a result comes from by its name.
        const find::VerseIndex index =
            find::VerseIndex::build(data.path().toStdString(), p.state().catalogue.verseCount);
        find::FindDialog dialog(index, QStringLiteral("mankind"), PaneColours{});
        dialog.setPaneNames(p.parts->paneNames());
        QVERIFY(!dialog.results().empty());
        const QString shown = dialog.resultList->model()->index(0, 0).data().toString();
        const auto translation = static_cast<std::size_t>(index.line(dialog.results().front().line).translation);
        QVERIFY2(shown.contains(" (" + names[static_cast<qsizetype>(translation)] + "): "), qPrintable(shown));
    }

    // A name too long for its place is cut short there and said whole to a screen reader.
    void longPaneName() {
        DataCopy data;
        const QString name = QStringLiteral("An English translation of the meanings, second revised edition");
        data.putMember("main.dat", "panes.txt", ("\n\n" + name).toUtf8());
        Program p(data.path());
        MainWindow& w = p.w();
        QLabel* caption = w.captionLabels[4];
        QVERIFY(caption->text().endsWith(QChar(0x2026)));
        QVERIFY(caption->geometry().right() < w.minimizeOrDownIcons[4]->x());
        QCheckBox* box = w.paneCheckBoxes[4];
        QVERIFY(box->text().endsWith(QChar(0x2026)));
        QVERIFY(box->sizeHint().width() <= box->width());
        QCOMPARE(box->toolTip(), name);
        QCOMPARE(box->accessibleName(), name);
    }

    // Another sura chosen while an opening lets events run does not open by itself; it opens
    // once the first opening is over, whether that one succeeded or failed.
    void choiceDuringOpening_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("opens");  // "open" commands sent
        QTest::newRow("after a success") << 2 << 2;
        QTest::newRow("after a failure") << 9 << 1;
    }
    void choiceDuringOpening() {
        QFETCH(int, first);
        QFETCH(int, opens);
        DataCopy data;
        data.editMember("p.dat", "009.txt", [](ByteVector&) { return false; });
        Program p(data.path());
        QTimer::singleShot(0, p.window.get(), [&p] { p.open(114); });
        p.open(first);
        QCOMPARE(p.dialogs.messages.size(), first == 9 ? 1 : 0);
        QCOMPARE(p.w().suraSelector->selectedSura(), 114);
        QCOMPARE(p.state().verses.size(), std::size_t(7));
        QCOMPARE(p.state().suraNumber, std::string("114"));
        QCOMPARE(p.audio.commands.filter("open ").size(), opens);
    }

    // Choosing the sura that is open opens it again (range, current verse and recording start
    // afresh) from the list, by the restore key and by quick selection; a verse link to it sets
    // its range and recites without opening it again.
    void choosingTheOpenSura_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("reopens");
        QTest::newRow("from the list") << "list" << true;
        QTest::newRow("the restore key") << "restore" << true;
        QTest::newRow("quick selection") << "quick" << true;
        QTest::newRow("a verse link") << "link" << false;
    }
    void choosingTheOpenSura() {
        QFETCH(QString, how);
        QFETCH(bool, reopens);
        Program p;
        p.store.writeText(kAppSV, QStringLiteral("Main"), QStringLiteral("Sura"), QStringLiteral("1"));
        p.open(2);
        MainWindow& w = p.w();
        w.model().setRangeBegin(5);
        w.model().setRangeEnd(9);
        w.model().setCurrentEntry(7);
        const qsizetype opens = p.audio.commands.filter("open ").size();
        if (how == "list") {
            w.suraSelector->showPopup();
            QAbstractItemView* list = w.suraSelector->view();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(1, 0)).center());
            QVERIFY(!w.suraSelector->isListDropped());
        } else if (how == "restore") {
            p.parts->keyboard().restoreSavedPosition();
        } else if (how == "quick") {
            p.dialogs.duringModal = [](QDialog& dialog) { QTest::keyClicks(dialog.findChild<QLineEdit*>(), "2\r"); };
            p.parts->quickSelect().showQuickSuraSelect();
        } else {
            p.state().loaded = true;
            p.parts->sessionRequests().handle(QStringLiteral("verse 2:20"));
        }
        QCOMPARE(w.suraSelector->selectedSura(), 2);
        QCOMPARE(p.audio.commands.filter("open ").size() - opens, reopens ? 1 : 0);
        if (how == "list" || how == "quick") {
            QCOMPARE(w.rangeSliders[0]->curPosition(), 0);
            QCOMPARE(w.rangeSliders[1]->curPosition(), 286);
            QCOMPARE(w.rangeSliders[2]->curPosition(), 0);
        }
        if (how == "link") QCOMPARE(w.rangeSliders[0]->curPosition(), 20);
    }

    // A damaged word map keeps its whole records; the sura opens.
    void damagedWordMap() {
        Program whole;
        whole.open(78);
        const int complete = whole.state().wordCount;
        QVERIFY(complete > 10);
        for (bool decodesToNothing : {false, true}) {
            DataCopy data;
            data.editMember("wm.dat", "078.qwf", [&](ByteVector& stored) {
                stored.resize(decodesToNothing ? 2 : stored.size() * 3 / 4);
                return true;
            });
            Program p(data.path());
            p.open(78);
            QCOMPARE(p.state().verses.size(), std::size_t(41));
            QVERIFY(p.dialogs.messages.isEmpty());
            QVERIFY(p.state().wordCount < complete);
            if (decodesToNothing) QCOMPARE(p.state().wordCount, std::int16_t(0));
        }
    }

    void moveToVerse_data() {
        QTest::addColumn<int>("sura");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("entry");  // -1: nothing happens
        QTest::addRow("1 in sura 1") << 1 << 1 << 0;
        QTest::addRow("1 in sura 9") << 9 << 1 << 0;
        QTest::addRow("0 in sura 9") << 9 << 0 << -1;
        QTest::addRow("0 in sura 1") << 1 << 0 << -1;
        QTest::addRow("5 in sura 2") << 2 << 5 << 5;
        QTest::addRow("past the end of sura 114") << 114 << 7 << -1;
    }
    void moveToVerse() {
        QFETCH(int, sura);
        QFETCH(int, typed);
        QFETCH(int, entry);
        Program p;
        p.open(sura);
        p.show(3);
        p.parts->player().moveToVerse(typed);
        // One current entry, which the Current Verse slider shows.
        QCOMPARE(p.w().model().currentEntry(), entry < 0 ? 3 : entry);
        QCOMPARE(p.w().rangeSliders[2]->curPosition(), entry < 0 ? 3 : entry);
    }
};

QTEST_MAIN(TestOpening)
#include "tst_opening.moc"
