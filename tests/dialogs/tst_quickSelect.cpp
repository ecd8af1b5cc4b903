// Quick Sura Select and Move to Verse: which typed numbers they take (as soon as no further
// digit could follow, or with Enter), what they then select or call, the message for a verse
// beyond the sura, Esc, the character filters, and the bracket around each modal run.

#include "core/SuraCatalogue.h"
#include "dialogs/QuickSelect.h"
#include "dialogs/QuickSuraDialog.h"
#include "dialogs/QuickVerseDialog.h"

#include "fakes/FakeDialogs.h"
#include "support/AccessibleNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <deque>

using namespace sarovend;

namespace {

// The quick selection of a main window whose sura list, views and bracket only log what they
// are asked to do.
struct Window {
    explicit Window(int sura) : openSura(sura) {
        catalogue.fillVerseNo();
        QuickSelectInputs in;
        in.dialogs = &dialogs;
        in.catalogue = &catalogue;
        in.openSura = [this] { return openSura; };
        in.selectSura = [this](int listIndex) {
            log << QStringLiteral("select %1%2").arg(listIndex).arg(quick->suraSelect().isVisible() ? " while up" : "");
            openSura = listIndex + 1;
        };
        in.moveToVerse = [this](int verse) { log << QStringLiteral("verse %1").arg(verse); };
        in.letEventsRun = [this] { log << QStringLiteral("events"); };
        dialogs.setModalBracket([this](bool visible) { log << (visible ? "show title" : "hide title"); });
        quick = std::make_unique<QuickSelect>(std::move(in));
        dialogs.duringModal = [this](QDialog& d) { typeInto(d); };
    }

    // A dialog is up: types its script; one that stays up is closed by hand.
    void typeInto(QDialog& d) {
        const QString keys = scripts.empty() ? QString() : scripts.front();
        if (!scripts.empty()) scripts.pop_front();
        auto& dialog = static_cast<QuickNumberDialog&>(d);
        const bool verse = &d == &quick->verseSelect();
        const QString name = verse ? QStringLiteral("verse") : QStringLiteral("sura");
        log << name + " up" + (verse ? QStringLiteral(" %1").arg(quick->verseSelect().totalVerseNos()) : QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The offscreen platform keeps a hidden window as its focus window, so a dialog shown
        // again is not activated anew there.
        if (QApplication::activeWindow() != &dialog) QApplication::setActiveWindow(&dialog);
        QVERIFY(dialog.numberEdit->hasFocus());
        QVERIFY(dialog.numberEdit->text().isEmpty());
        for (const QChar c : keys) {
            if (!dialog.isVisible()) break;
            switch (c.unicode()) {
                case '\r':
                    QTest::keyClick(dialog.numberEdit, Qt::Key_Return);
                    break;
                case '\x1b':
                    QTest::keyClick(dialog.numberEdit, Qt::Key_Escape);
                    break;
                case '\b':
                    QTest::keyClick(dialog.numberEdit, Qt::Key_Backspace);
                    break;
                case '^':
                    QTest::keyClick(dialog.numberEdit, Qt::Key_Home);
                    break;
                default:
                    QTest::keyClick(dialog.numberEdit, c.toLatin1());
            }
        }
        if (dialog.isVisible()) {
            log << name + " stays " + dialog.numberEdit->text();
            dialog.hide();
        } else {
            log << name + " closed";
        }
    }

    // The log without the brackets and the dialogs coming up, then the messages shown.
    QStringList actions() const {
        QStringList out;
        for (const QString& entry : log)
            if (!entry.endsWith(" title") && !entry.contains(" up")) out << entry;
        for (const auto& m : dialogs.messages) out << "message " + m.text;
        return out;
    }

    FakeDialogs dialogs;
    SuraCatalogue catalogue;
    int openSura = 0;
    QStringList log;
    std::deque<QString> scripts;  // the keys typed into each dialog that comes up, in turn
    std::unique_ptr<QuickSelect> quick;
};

}  // namespace

class TestQuickSelect : public QObject {
    Q_OBJECT

private slots:
    // Keys: the characters typed; "\r" Enter, "\x1b" Esc, "\b" Backspace, "^" Home.
    void moveToVerse_data() {
        QTest::addColumn<int>("sura");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sura 2: 2, 8 waits") << 2 << "28" << QStringList{"verse stays 28"};
        QTest::newRow("sura 2: 286 last verse") << 2 << "286" << QStringList{"verse 286", "verse closed"};
        QTest::newRow("sura 2: 287 too large")
            << 2 << "287" << QStringList{"verse closed", "message Only 286 verses in this sura"};
        QTest::newRow("sura 2: 29 at once") << 2 << "29" << QStringList{"verse 29", "verse closed"};
        QTest::newRow("sura 2: 0 Enter, opening line") << 2 << "0\r" << QStringList{"verse 0", "verse closed"};
        QTest::newRow("sura 2: Backspace") << 2 << "3\b29" << QStringList{"verse 29", "verse closed"};
        QTest::newRow("sura 2: only digits typed") << 2 << "a-v. 5\r" << QStringList{"verse 5", "verse closed"};
        QTest::newRow("sura 2: Esc") << 2 << "28\x1b" << QStringList{"verse closed"};
        QTest::newRow("sura 9: 129 last verse") << 9 << "129" << QStringList{"verse 129", "verse closed"};
        QTest::newRow("sura 9: 912 too large")
            << 9 << "12^9" << QStringList{"verse closed", "message Only 129 verses in this sura"};
        QTest::newRow("sura 9: 0 Enter does nothing") << 9 << "0\r" << QStringList{"verse closed"};
        QTest::newRow("sura 1: 7 last verse") << 1 << "7" << QStringList{"verse 7", "verse closed"};
        QTest::newRow("sura 1: 0 Enter does nothing") << 1 << "0\r" << QStringList{"verse closed"};
        QTest::newRow("sura 1: 8 too large")
            << 1 << "8" << QStringList{"verse closed", "message Only 7 verses in this sura"};
        QTest::newRow("sura 114: 7 too large")
            << 114 << "7" << QStringList{"verse closed", "message Only 6 verses in this sura"};
    }
    void moveToVerse() {
        QFETCH(int, sura);
        QFETCH(QString, keys);
        QFETCH(QStringList, expected);
        Window w(sura);
        w.scripts = {keys};
        w.quick->callVerseSelector();
        QCOMPARE(w.actions(), expected);
        QCOMPARE(w.quick->verseSelect().totalVerseNos(), w.catalogue.verseCount[static_cast<std::size_t>(sura)]);
        for (const auto& m : w.dialogs.messages) QCOMPARE(m.title, QStringLiteral("Sarovend"));
    }

    void quickSuraSelect_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("2 waits") << "2" << QStringList{"sura stays 2"};
        QTest::newRow("20 at once") << "20" << QStringList{"select 19", "sura closed"};
        QTest::newRow("11 waits") << "11" << QStringList{"sura stays 11"};
        QTest::newRow("114 at once") << "114" << QStringList{"select 113", "sura closed"};
        QTest::newRow("115 not taken, also with Enter") << "115\r" << QStringList{"sura stays 115"};
        QTest::newRow("5 Enter") << "5\r" << QStringList{"select 4", "events", "sura closed"};
        QTest::newRow("0 Enter does nothing") << "0\r" << QStringList{"sura stays 0"};
        QTest::newRow("v after 0 is typed") << "0v" << QStringList{"sura stays 0v"};
        QTest::newRow("only digits and v typed") << "x2a.0" << QStringList{"select 19", "sura closed"};
        QTest::newRow("Backspace") << "3\b12" << QStringList{"select 11", "sura closed"};
        QTest::newRow("Esc") << "1\x1b" << QStringList{"sura closed"};
        QTest::newRow("5 v, then Move to Verse")
            << "5v" << QStringList{"select 4", "events", "verse closed", "sura closed"};
        QTest::newRow("7 V, then Move to Verse")
            << "7V" << QStringList{"select 6", "events", "verse closed", "sura closed"};
    }
    void quickSuraSelect() {
        QFETCH(QString, keys);
        QFETCH(QStringList, expected);
        Window w(0);
        w.scripts = {keys, "\x1b"};
        w.quick->showQuickSuraSelect();
        QCOMPARE(w.actions(), expected);
        QVERIFY(w.dialogs.messages.isEmpty());
    }

    // The bracket around each modal run, nested when a sura number ended with "v" shows Move to
    // Verse for the sura just selected.
    void bracketsNest() {
        Window w(2);
        w.scripts = {"5v", "13"};
        w.quick->showQuickSuraSelect();
        QCOMPARE(w.log, (QStringList{"hide title", "sura up", "select 4", "events", "hide title", "verse up 121",
                                     "verse 13", "verse closed", "show title", "sura closed", "show title"}));
    }

    // Each time Move to Verse comes up its box is empty: "6" then means verse 6, not 286.
    void boxEmptiedEachTime() {
        Window w(2);
        w.scripts = {"28", "6\r"};
        w.quick->callVerseSelector();
        w.quick->callVerseSelector();
        QCOMPARE(w.actions(), (QStringList{"verse stays 28", "verse 6", "verse closed"}));
    }

    // With no sura open (an opening that failed leaves none) Move to Verse does not come up.
    void noVerseDialogWithoutSura() {
        Window w(0);
        w.quick->callVerseSelector();
        QVERIFY(w.log.isEmpty());
        QVERIFY(w.dialogs.modalDialogs.isEmpty());
    }

    void texts() {
        Window w(0);
        const QuickNumberDialog* dialogs[] = {&w.quick->suraSelect(), &w.quick->verseSelect()};
        const QStringList captions{"Quick Sura Select", "Move to Verse"};
        const QStringList what{"Type the Sura no and Press Enter Key. ", "Type the Verse no and Press Enter Key. "};
        const QStringList unit{"Sura No", "Verse No"};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(dialogs[i]->windowTitle(), captions[i]);
            QCOMPARE(dialogs[i]->textLabels[0]->text(), what[i]);
            QCOMPARE(dialogs[i]->unitLabel->text(), unit[i]);
            QCOMPARE(dialogs[i]->textLabels[1]->text(), QStringLiteral("Press Esc to close"));
        }
    }

    // A screen reader speaks the number box with its label.
    void everyControlNamed_data() {
        QTest::addColumn<bool>("verse");
        QTest::newRow("Quick Sura Select") << false;
        QTest::newRow("Move to Verse") << true;
    }
    void everyControlNamed() {
        QFETCH(bool, verse);
        Window w(2);
        const QuickNumberDialog& dialog =
            verse ? static_cast<QuickNumberDialog&>(w.quick->verseSelect()) : w.quick->suraSelect();
        const QStringList problems = testing::namingProblems(dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestQuickSelect)
#include "tst_quickSelect.moc"
