// The clipboard verse link: the text's format as a table, and the link on the application's
// clipboard (offscreen, where the clipboard lives in the process): nothing before start-up is
// over, a sura that does not open recites nothing, and a link seen while a sura opens waits for
// that opening, the newest winning.

#include "core/RecitationState.h"
#include "views/ClipboardLink.h"
#include "views/VerseLinkText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using namespace sarovend;

namespace {

QString shown(const std::optional<VerseLink>& link) {
    if (!link) return QStringLiteral("nothing");
    return QStringLiteral("%1:%2-%3").arg(link->sura).arg(link->first).arg(link->last);
}

void copy(const QString& text) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); }

// The link on the application's clipboard, with a selector that records what it is asked.
struct Linked {
    Linked() {
        ClipboardLinkInputs in;
        in.state = &state;
        in.selectSura = [this](int listIndex) {
            calls << QStringLiteral("select %1").arg(listIndex);
            if (duringOpening) {
                state.opening = true;
                std::exchange(duringOpening, {})();
                state.opening = false;
            }
            if (!opens) return false;
            selected = listIndex;
            return true;
        };
        in.callSetTextAndRange = [this](std::int16_t& verseBegin, std::int16_t& verseEnd) {
            calls << QStringLiteral("recite %1-%2").arg(verseBegin).arg(verseEnd);
        };
        in.shuttingDown = [this] { return shutDown; };
        link = std::make_unique<ClipboardLink>(std::move(in), QGuiApplication::clipboard());
    }
    RecitationState state;
    QStringList calls;
    int selected = -1;
    bool opens = true;
    bool shutDown = false;
    std::function<void()> duringOpening;  // runs inside the next opening
    std::unique_ptr<ClipboardLink> link;
};

}  // namespace

class TestClipboardLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Nothing else here follows the clipboard: a change must reach the link.
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        copy(QStringLiteral("probe"));
        QVERIFY2(changed.count() == 1, "the offscreen clipboard reports no changes");
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        const auto row = [](const char* text, const char* link) {
            QString name = QString::fromUtf8(text);
            name.replace('\t', "\\t").replace('\r', "\\r").replace('\n', "\\n");
            QTest::newRow(qPrintable('"' + name + '"')) << QString::fromUtf8(text) << link;
        };
        // The two forms, with spaces around the text and its parts.
        row("2:255", "2:255-255");
        row("36:1-12", "36:1-12");
        row("  2:255  ", "2:255-255");
        row(" 2 : 255 ", "2:255-255");
        row("36: 1 - 12 ", "36:1-12");
        row("1:1", "1:1-1");
        row("2:10-5", "2:10-5");  // the order is the reciter's business
        // A line copied from an editor: tabs and line ends around the whole text.
        row("\t2:255\r\n", "2:255-255");
        row("2:255\n", "2:255-255");
        // The last sura.
        row("114:1", "114:1-1");
        row("115:1", "nothing");
        // Fractions to the nearest, ties to even.
        row("2:2.5", "2:2-2");
        row("2:3.5", "2:4-4");
        row("2:2.500", "2:2-2");
        row("2:2.501", "2:3-3");
        row("2:2.49", "2:2-2");
        row("2:2.6", "2:3-3");
        row("2:1.5-2.5", "2:2-2");
        row("113.5:1", "114:1-1");
        row("114.5:1", "114:1-1");
        row("114.6:1", "nothing");
        row("2:0.5", "nothing");
        row("2:0.51", "2:1-1");
        row("2:0005", "2:5-5");
        // 16 bits.
        row("2:32767", "2:32767-32767");
        row("2:32766.5", "2:32766-32766");
        row("2:32768", "nothing");
        row("2:32767.5", "nothing");
        row("2:1-65537", "nothing");
        row("2:99999999999999999999999", "nothing");
        row("2:000000000000000000000007", "2:7-7");
        // Zero and below.
        row("2:0", "nothing");
        row("0:5", "nothing");
        row("2:5-0", "nothing");
        row("2:0-5", "nothing");
        row("2:-5", "nothing");
        row("2:3--5", "nothing");
        // No ":", empty parts, a "-" before the ":".
        row("", "nothing");
        row("   ", "nothing");
        row("255", "nothing");
        row("2-5", "nothing");
        row("2:", "nothing");
        row(":5", "nothing");
        row("2: ", "nothing");
        row("2:5-", "nothing");
        row("2:-", "nothing");
        row("2-3:5", "nothing");
        row("-2:5", "nothing");
        // Not a number.
        row("word", "nothing");
        row("Surah:Verse", "nothing");
        row("2:a", "nothing");
        row("2:5a", "nothing");
        row("2:5 5", "nothing");
        row("2:+5", "nothing");
        row("+2:5", "nothing");
        row("2:1e2", "nothing");
        row("2:&H10", "nothing");
        row("2:0x10", "nothing");
        row("2:1,000", "nothing");
        row("2:2,5", "nothing");
        row("2:5.", "nothing");
        row("2:.5", "nothing");
        row("2:5.5.5", "nothing");
        row("2:\t5", "nothing");
        row("2:\xc2\xa0"
            "5",
            "nothing");  // a no-break space
        // More than one link.
        row("2:3:4", "nothing");
        row("2:3-4-5", "nothing");
        row("2:3-4:5", "nothing");
        row("2:5\n3:4", "nothing");
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QCOMPARE(shown(parseVerseLink(text.toStdString())), link);
    }

    // Text on the clipboard before start-up is over moves nothing; afterwards a link selects its
    // sura's item and recites, anything else is ignored; after shut-down nothing acts again.
    void actsOnlyWhileLoaded() {
        Linked l;
        copy(QStringLiteral("2:255"));
        QCOMPARE(l.calls, QStringList());
        l.state.loaded = true;
        copy(QStringLiteral(" 36:1-12 "));
        QCOMPARE(l.calls, QStringList({"select 35", "recite 1-12"}));
        l.calls.clear();
        for (const char* other : {"word", "2:0", "115:1", ""}) copy(QString::fromUtf8(other));
        QCOMPARE(l.calls, QStringList());
        l.shutDown = true;
        copy(QStringLiteral("2:255"));
        QCOMPARE(l.calls, QStringList());
    }

    // The selection went back to the sura that was open: the old sura is not recited.
    void suraThatDoesNotOpenRecitesNothing() {
        Linked l;
        l.state.loaded = true;
        l.opens = false;
        copy(QStringLiteral("9:3"));
        QCOMPARE(l.calls, QStringList({"select 8"}));
    }

    // A link copied while the link's own opening lets events run replaces it: the sura being
    // replaced is not recited, the newer link is.
    void newerLinkDuringItsOpening() {
        Linked l;
        l.state.loaded = true;
        l.duringOpening = [] { copy(QStringLiteral("9:3")); };
        copy(QStringLiteral("2:255"));
        QCOMPARE(l.calls, QStringList({"select 1", "select 8", "recite 3-3"}));
        QCOMPARE(l.selected, 8);
    }

    // A sura the user is opening: the link waits until that opening is over, and only the
    // newest link copied meanwhile is followed.
    void waitsForAnOpening() {
        Linked l;
        l.state.loaded = true;
        l.state.opening = true;
        copy(QStringLiteral("2:255"));
        copy(QStringLiteral("114:1-3"));
        QTest::qWait(200);
        QCOMPARE(l.calls, QStringList());
        l.state.opening = false;
        QTRY_COMPARE(l.calls, QStringList({"select 113", "recite 1-3"}));
        QTest::qWait(200);
        QCOMPARE(l.calls.size(), 2);
    }
};

QTEST_MAIN(TestClipboardLink)
#include "tst_clipboard_link.moc"
