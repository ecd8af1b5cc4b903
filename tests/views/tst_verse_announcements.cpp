// The verse and the sura spoken to a screen reader as they change: the real window offscreen on
// the small demo set, the notice read through Qt's accessibility, the recitation on a hand-moved
// clock.

#include "support/RecitalFixture.h"

#include "controls/SpokenNotice.h"
#include "core/SettingsTable.h"
#include "shell/bookmarks/BookmarkDialogs.h"
#include "views/VerseAnnouncements.h"
#include "window/commands/Commands.h"

#include <QAccessible>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace sarovend;

namespace {

// What the notice holds for a screen reader: its role, its name and the text of its content.
struct Heard {
    QAccessible::Role role;
    QString name;
    QString text;
};

Heard heard(MainWindow& w) {
    auto* notice = w.findChild<SpokenNotice*>();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(notice);
    QString text;
    for (int i = 0; i < face->childCount(); ++i) text += face->child(i)->text(QAccessible::Name);
    return {face->role(), face->text(QAccessible::Name), text};
}

}  // namespace

class TestVerseAnnouncements : public QObject {
    Q_OBJECT

private slots:
    // Opening a sura says its number, name and verse; each verse reached while reciting says
    // its number, once. Sura 1's first verse is verse 1, sura 2's opening line the invocation.
    void saidOnceAsTheyChange() {
        Recital r;
        QSignalSpy said(&r.parts->announcements(), &VerseAnnouncements::said);
        r.open(1);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.takeFirst().at(0).toString(), QStringLiteral("Sura 1, Al-Fatiha, verse 1"));
        const Heard notice = heard(*r.window);
        QCOMPARE(notice.role, QAccessible::Notification);
        QCOMPARE(notice.name, QString());  // nameless: only its text is spoken
        QCOMPARE(notice.text, QStringLiteral("Sura 1, Al-Fatiha, verse 1"));
        QVERIFY(!r.window->findChild<SpokenNotice*>()->isVisible());

        r.range(0, 2);
        r.player().play();
        for (int entry = 1; entry <= 2; ++entry) {
            QTest::qWait(VerseAnnouncements::kGapMs);  // as far apart as a listener follows
            r.tickAt(r.endOf(entry - 1));
            QTRY_COMPARE(said.size(), 1);
            QCOMPARE(said.takeFirst().at(0).toString(), QStringLiteral("Verse %1").arg(entry + 1));
        }
        QTest::qWait(VerseAnnouncements::kGapMs);
        r.open(2);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.takeFirst().at(0).toString(), QStringLiteral("Sura 2, Al-Baqara, the invocation"));
        QTest::qWait(VerseAnnouncements::kGapMs);
        QVERIFY(said.isEmpty());  // nothing said twice
    }

    // Changes closer together than a listener can follow are joined: the first is said at once,
    // the newest of those that follow it within the gap once after it, and none between.
    void quickChangesJoined() {
        Recital r;
        QSignalSpy said(&r.parts->announcements(), &VerseAnnouncements::said);
        r.open(2);
        QTRY_COMPARE(said.size(), 1);
        said.clear();
        QTest::qWait(VerseAnnouncements::kGapMs);
        r.model().setCurrentEntry(3);
        QTRY_COMPARE(said.size(), 1);
        for (int entry = 4; entry <= 7; ++entry) r.model().setCurrentEntry(entry);
        QTRY_COMPARE(said.size(), 2);
        QTest::qWait(VerseAnnouncements::kGapMs);
        QCOMPARE(said.size(), 2);
        QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("Verse 3"));
        QCOMPARE(said.at(1).at(0).toString(), QStringLiteral("Verse 7"));
    }

    // A verse chosen in a dialog is said once the dialog has closed, not while it is up.
    void afterTheDialog() {
        Recital r;
        QSignalSpy said(&r.parts->announcements(), &VerseAnnouncements::said);
        r.open(2);
        QTRY_COMPARE(said.size(), 1);
        said.clear();
        r.dialogs.duringModal = [&](QDialog& dialog) {
            dialog.setModal(true);
            dialog.show();
            r.model().setCurrentEntry(5);
            QTest::qWait(2 * VerseAnnouncements::kGapMs);
            QVERIFY(said.isEmpty());
            dialog.hide();
        };
        r.parts->commands().trigger("moveToVerse");
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("Verse 5"));
    }

    // The results of the commands nothing else tells a screen reader: the pause toggle, the mode
    // and the volume (not when the focused Volume slider tells it); Stop is no "Resumed".
    void commandResults() {
        Recital r;
        QSignalSpy said(&r.parts->announcements(), &VerseAnnouncements::said);
        r.open(2);
        QTRY_COMPARE(said.size(), 1);
        r.range(0, 5);
        r.player().play();
        Commands& commands = r.parts->commands();
        for (const auto& [command, result] : {std::pair{"pause", "Paused"},
                                              {"pause", "Resumed"},
                                              {"reciteVerse", "Recite Verse"},
                                              {"volumeUp", "Volume 60 %"}}) {
            said.clear();
            QTest::qWait(VerseAnnouncements::kGapMs);
            QVERIFY(commands.trigger(command));
            QTRY_COMPARE(said.size(), 1);
            QCOMPARE(said.at(0).at(0).toString(), QString::fromLatin1(result));
        }
        QVERIFY(commands.trigger("pause"));
        QTRY_VERIFY(said.size() == 2);
        QVERIFY(commands.trigger("stop"));
        QTest::qWait(2 * VerseAnnouncements::kGapMs);
        QCOMPARE(said.size(), 2);  // no "Resumed" for Stop

        r.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(r.window->windowHandle()));
        r.window->volumeSlider->setFocus();
        QTest::keyClick(r.window->volumeSlider, Qt::Key_Up);
        QTest::qWait(2 * VerseAnnouncements::kGapMs);
        QCOMPARE(r.model().volume(), 650);
        QCOMPARE(said.size(), 2);  // the focused slider says its value itself
    }

    // What a command tells and nothing shows: a bookmark saved; and a sura opened whose
    // recording is not in the MP3 folder says so after its name (a recording spelt 001.MP3 is
    // one, and plays).
    void toldResults() {
        QTemporaryDir config;
        QTemporaryDir mp3;
        QVERIFY(QFile::copy(kDemo + "/mp3/001.mp3", mp3.filePath("001.MP3")));
        {
            SettingsStore store(config.path());
            writeMp3Folder(store, mp3.path() + "/");
        }
        Recital r(config.path());
        QSignalSpy said(&r.parts->announcements(), &VerseAnnouncements::said);
        r.open(1);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.takeFirst().at(0).toString(), QStringLiteral("Sura 1, Al-Fatiha, verse 1"));
        r.player().play();
        QVERIFY(r.model().reciting());
        r.clock.advance(500);
        QVERIFY(r.position() > 0);
        QTest::qWait(VerseAnnouncements::kGapMs);
        r.open(2);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.takeFirst().at(0).toString(), QStringLiteral("Sura 2, Al-Baqara, the invocation. No recording"));

        r.dialogs.duringModal = [](QDialog& d) {
            auto* dialog = qobject_cast<AddBookmarkDialog*>(&d);
            QVERIFY(dialog);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTest::keyClick(dialog->nameEdit, Qt::Key_Return);
        };
        QVERIFY(r.parts->commands().trigger("addBookmark"));
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.takeFirst().at(0).toString(), QStringLiteral("Bookmark saved"));
    }

    // "Announce Verses" in the main menu switches them off, and the choice outlives a restart.
    void switchedOff() {
        QTemporaryDir config;
        {
            Recital r(config.path());
            QVERIFY(r.parts->announcements().isOn());
            QVERIFY(r.parts->commands().trigger("announceVerses"));
            QSignalSpy said(&r.parts->announcements(), &VerseAnnouncements::said);
            r.open(2);
            QTest::qWait(2 * VerseAnnouncements::kGapMs);
            QVERIFY(said.isEmpty());
        }
        QCOMPARE(readAnnouncements(SettingsStore(config.path())), false);
        Recital again(config.path());
        QVERIFY(!again.parts->announcements().isOn());
    }
};

QTEST_MAIN(TestVerseAnnouncements)
#include "tst_verse_announcements.moc"
