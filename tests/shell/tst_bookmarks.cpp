// Bookmarks: their default names; how they are stored and read back (a damaged entry is left
// out with one message and kept aside); and in the real window: Ctrl+D adds one, the menu lists
// them newest first and recites one, Organise renames, deletes and reorders them, and they
// survive a restart; ranges of suras 1 and 9, whose verse numbers are one above their entries;
// a bookmark whose sura cannot be opened changes nothing.

#include "content/Archive.h"
#include "shell/bookmarks/BookmarkDialogs.h"
#include "shell/bookmarks/BookmarkStore.h"
#include "window/commands/FindAndBookmarks.h"
#include "window/commands/PopupMenus.h"
#include "support/AccessibleNames.h"
#include "support/RecitalFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace sarovend;

namespace {

std::array<std::int16_t, 115> verseCounts() {
    SuraCatalogue catalogue;
    catalogue.fillVerseNo();
    return catalogue.verseCount;
}

QStringList texts(const std::vector<MenuItem>& items) {
    QStringList out;
    for (const MenuItem& item : items) out << (item.isSeparator() ? QStringLiteral("-") : item.text);
    return out;
}

// The Bookmarks submenu of the short main menu.
std::vector<MenuItem> bookmarkMenu(Recital& r) {
    for (const MenuItem& item : r.parts->menus().mainMenuItems(false))
        if (item.text == "Boo&kmarks") return item.submenu;
    return {};
}

QStringList names(const std::vector<Bookmark>& list) {
    QStringList out;
    for (const Bookmark& b : list) out << b.name;
    return out;
}

// Ctrl+D on the range begin..end of the sura, the dialog closed with Enter after name was typed
// (empty: the name proposed kept). The name the dialog proposed.
QString addWithKeys(Recital& r, int sura, int begin, int end, const QString& name = {}) {
    if (r.window->suraSelector->selectedSura() != sura) r.open(sura);
    r.range(begin, end);
    QString proposed;
    r.dialogs.duringModal = [&](QDialog& d) {
        auto* dialog = qobject_cast<AddBookmarkDialog*>(&d);
        QVERIFY(dialog);
        proposed = dialog->nameEdit->text();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        if (!name.isEmpty()) QTest::keyClicks(dialog->nameEdit, name);  // the proposed name is selected
        QTest::keyClick(dialog->nameEdit, Qt::Key_Return);
    };
    r.window->keyPressed(Qt::CTRL | Qt::Key_D);
    r.dialogs.duringModal = {};
    return proposed;
}

}  // namespace

class TestBookmarks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kDemo + "/data/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
    }

    // The other names are those of the ranges recited below.
    void nameOfASuraEndingInABlank() { QCOMPARE(defaultBookmarkName(82, 1, 3), QStringLiteral("82:1-3 AL-INFITAR")); }

    // One stored entry between two good ones: read, or left out and reported.
    void storedEntries_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");  // "": left out
        QTest::newRow("good") << "2"
                              << "2|255|257|Throne"
                              << "Throne";
        QTest::newRow("a name holding bars") << "2"
                                             << "2|1|1|a|b"
                                             << "a|b";
        QTest::newRow("an empty name takes the range's") << "2"
                                                         << "9|0|4| "
                                                         << "9:1-5 AT-TAWBA";
        QTest::newRow("a key that is no place") << "two"
                                                << "2|1|1|n"
                                                << "";
        QTest::newRow("three parts") << "2"
                                     << "2|1|1"
                                     << "";
        QTest::newRow("not a number") << "2"
                                      << "2|one|1|n"
                                      << "";
        QTest::newRow("sura 0") << "2"
                                << "0|1|1|n"
                                << "";
        QTest::newRow("sura 115") << "2"
                                  << "115|1|1|n"
                                  << "";
        QTest::newRow("before the first entry") << "2"
                                                << "2|-1|1|n"
                                                << "";
        QTest::newRow("past the sura's last entry") << "2"
                                                    << "1|0|7|n"
                                                    << "";
        QTest::newRow("backwards") << "2"
                                   << "2|5|3|n"
                                   << "";
        QTest::newRow("empty") << "2"
                               << ""
                               << "";
        QTest::newRow("a key in a section below") << "x/2"
                                                  << "2|1|1|n"
                                                  << "";
    }
    void storedEntries() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, name);
        QTemporaryDir config;
        SettingsStore store(config.path());
        store.writeText(kAppSV, kBookmarkSection, "1", "114|1|3|first");
        store.writeText(kAppSV, kBookmarkSection, key, value);
        store.writeText(kAppSV, kBookmarkSection, "10", "1|0|6|last");  // places sort as numbers
        const StoredBookmarks stored = readBookmarks(store, verseCounts());
        QStringList expected{"first", "last"};
        if (!name.isEmpty()) expected.insert(1, name);
        QCOMPARE(names(stored.list), expected);
        QCOMPARE(stored.damaged, name.isEmpty() ? QStringList{key + "=" + value} : QStringList{});
    }

    // Entries left out join those the damaged section holds already, whatever its keys.
    void damagedSectionKeepsItsEntries() {
        QTemporaryDir config;
        SettingsStore store(config.path());
        store.writeText(kAppSV, kDamagedBookmarkSection, "3", "5=old");
        store.writeText(kAppSV, kDamagedBookmarkSection, "x", "6=older");
        writeBookmarks(store, {}, {"7=new", "8=newer"});
        QStringList kept;
        for (const QString& key : store.keys(kAppSV, kDamagedBookmarkSection))
            kept << store.readText(kAppSV, kDamagedBookmarkSection, key, {});
        kept.sort();
        QCOMPARE(kept, (QStringList{"5=old", "6=older", "7=new", "8=newer"}));
    }

    // A damaged entry: one message when the bookmarks are first needed, the others listed; the
    // next change moves it to a section of its own, and the next start reads the rest quietly.
    void damagedEntryInTheWindow() {
        QTemporaryDir config;
        {
            SettingsStore store(config.path());
            store.writeText(kAppSV, kBookmarkSection, "1", "2|255|257|Throne");
            store.writeText(kAppSV, kBookmarkSection, "2", "garbage");
            store.writeText(kAppSV, kBookmarkSection, "3", "9|0|4|Start");
            QVERIFY(store.sync());
        }
        {
            Recital r(config.path());
            QCOMPARE(texts(bookmarkMenu(r)).mid(3), QStringList({"&1  Throne", "&2  Start"}));
            bookmarkMenu(r);
            QCOMPARE(r.dialogs.messages.size(), 1);
            QCOMPARE(r.dialogs.messages[0].icon, QMessageBox::Warning);
            QVERIFY(r.dialogs.messages[0].text.contains("2=garbage"));
            QVERIFY(r.dialogs.messages[0].text.contains(r.store.filePath(kAppSV)));
            addWithKeys(r, 114, 1, 2);
            QCOMPARE(r.store.readText(kAppSV, kDamagedBookmarkSection, "1", {}), QStringLiteral("2=garbage"));
        }
        Recital again(config.path());
        QCOMPARE(names(again.parts->findAndBookmarks().bookmarks()),
                 QStringList({"114:1-2 AN-NAS", "Throne", "Start"}));
        QVERIFY(again.dialogs.messages.isEmpty());
    }

    // Ctrl+D proposes the range's name; the newest comes first in the menu (the first nine with
    // their digit, "&" kept as text); Organise renames, reorders and deletes with OK, and
    // changes nothing with Cancel; the list survives a restart, and choosing one recites it.
    void addOrganiseAndRestart() {
        QTemporaryDir config;
        {
            Recital r(config.path());
            QCOMPARE(addWithKeys(r, 2, 255, 257), QStringLiteral("2:255-257 AL-BAQARA"));
            QCOMPARE(addWithKeys(r, 114, 1, 3, "Refuge & more"), QStringLiteral("114:1-3 AN-NAS"));
            QCOMPARE(addWithKeys(r, 114, 4, 4), QStringLiteral("114:4 AN-NAS"));
            QCOMPARE(texts(bookmarkMenu(r)),
                     QStringList({"&Add Bookmark    Ctrl+D", "&Organise Bookmarks...", "-", "&1  114:4 AN-NAS",
                                  "&2  Refuge && more", "&3  2:255-257 AL-BAQARA"}));

            // Organise, closed with Cancel after a delete: nothing changes.
            FindAndBookmarks& fb = r.parts->findAndBookmarks();
            r.dialogs.duringModal = [](QDialog& d) { qobject_cast<OrganiseBookmarksDialog*>(&d)->deleteCurrent(); };
            r.menus.next = {{"organiseBookmarks"}};
            r.window->mainMenu(false);
            QCOMPARE(fb.bookmarks().size(), std::size_t(3));

            // With OK: the first renamed (an emptied name takes back its own), moved to the end,
            // the Refuge one deleted.
            r.dialogs.duringModal = [](QDialog& d) {
                auto* dialog = qobject_cast<OrganiseBookmarksDialog*>(&d);
                QTreeWidget* list = dialog->bookmarkTree;
                list->topLevelItem(0)->setText(0, "Whisperer, | the last");
                list->topLevelItem(2)->setText(0, "   ");
                dialog->moveCurrent(1);
                dialog->moveCurrent(1);
                dialog->moveCurrent(1);  // already the last: stays
                list->setCurrentItem(list->topLevelItem(0));
                QVERIFY(!dialog->moveUpButton->isEnabled());
                dialog->deleteCurrent();
                dialog->show();
                QTest::keyClick(dialog, Qt::Key_Return);
            };
            r.menus.next = {{"organiseBookmarks"}};
            r.window->mainMenu(true);
            QCOMPARE(names(fb.bookmarks()), QStringList({"2:255-257 AL-BAQARA", "Whisperer, | the last"}));
        }

        Recital again(config.path());
        const std::vector<Bookmark>& list = again.parts->findAndBookmarks().bookmarks();
        QCOMPARE(list,
                 (std::vector<Bookmark>{{2, 255, 257, "2:255-257 AL-BAQARA"}, {114, 4, 4, "Whisperer, | the last"}}));
        again.open(1);
        again.menus.next = {{"reciteBookmark", 0}};
        again.window->mainMenu(true);
        QCOMPARE(again.window->suraSelector->selectedSura(), 2);
        QCOMPARE(again.slider(0)->curPosition(), 255);
        QCOMPARE(again.slider(1)->curPosition(), 257);
        QCOMPARE(again.audio.plays().last(), again.span(255, 257));
    }

    // Suras 1 and 9 number their verses one above their entries, sura 2 from its opening line
    // (verse 0): the bookmark is named by verses and recites the entries it was made from.
    void versesAndEntries_data() {
        QTest::addColumn<int>("sura");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("name");
        QTest::newRow("sura 9 from its first verse") << 9 << 0 << 4 << "9:1-5 AT-TAWBA";
        QTest::newRow("sura 9, one verse") << 9 << 128 << 128 << "9:129 AT-TAWBA";
        QTest::newRow("sura 1, two verses") << 1 << 2 << 3 << "1:3-4 AL-FATIHA";
        QTest::newRow("sura 1, its first verse") << 1 << 0 << 0 << "1:1 AL-FATIHA";
        QTest::newRow("sura 2 from its opening line") << 2 << 0 << 2 << "2:0-2 AL-BAQARA";
        QTest::newRow("sura 78") << 78 << 1 << 40 << "78:1-40 AN-NABA";
    }
    void versesAndEntries() {
        QFETCH(int, sura);
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(QString, name);
        QTemporaryDir config;
        {
            Recital r(config.path());
            QCOMPARE(addWithKeys(r, sura, begin, end), name);
        }
        Recital again(config.path());
        again.open(sura == 114 ? 1 : 114);
        again.menus.next = {{"reciteBookmark", 0}};
        again.window->mainMenu(false);
        QCOMPARE(again.window->suraSelector->selectedSura(), sura);
        QCOMPARE(again.slider(0)->curPosition(), begin);
        QCOMPARE(again.slider(1)->curPosition(), end);
        QCOMPARE(again.current(), begin);
        QCOMPARE(again.audio.plays().last(), again.span(begin, end));
    }

    // Range sliders crossed: the bookmark runs forwards.
    void crossedSliders() {
        Recital r;
        r.open(2);
        QCOMPARE(addWithKeys(r, 2, 10, 7), QStringLiteral("2:7-10 AL-BAQARA"));
        QCOMPARE(r.parts->findAndBookmarks().bookmarks().front(), (Bookmark{2, 7, 10, "2:7-10 AL-BAQARA"}));
    }

    // Without an open sura Ctrl+D does nothing and the menu grays what needs one.
    void withoutASura() {
        Recital r;
        r.window->keyPressed(Qt::CTRL | Qt::Key_D);
        QVERIFY(r.dialogs.modalDialogs.isEmpty());
        const std::vector<MenuItem> menu = bookmarkMenu(r);
        QCOMPARE(texts(menu),
                 QStringList({"&Add Bookmark    Ctrl+D", "&Organise Bookmarks...", "-", "(no bookmarks yet)"}));
        QVERIFY(menu[0].grayed && menu[1].grayed && menu[3].grayed);
        // A key not pressed with Ctrl is not the bookmark key.
        r.open(1);
        r.window->keyPressed(Qt::Key_D);
        QVERIFY(r.dialogs.modalDialogs.isEmpty());
    }

    // A bookmark whose sura's data is missing: the opening says why, the open sura and its
    // range stay, nothing plays.
    void suraDataMissing() {
        QTemporaryDir data;
        QVERIFY(copyDemoDataWithoutSura9(data.path()));

        QTemporaryDir config;
        {
            SettingsStore store(config.path());
            store.writeText(kAppSV, kBookmarkSection, "1", "9|0|4|Immunity");
            QVERIFY(store.sync());
        }
        Recital r(config.path(), data.path());
        r.open(1);
        r.range(2, 3);
        const QStringList before = r.audio.commands;
        r.menus.next = {{"reciteBookmark", 0}};
        r.window->mainMenu(false);
        QCOMPARE(r.dialogs.messages.size(), 1);
        QVERIFY2(r.dialogs.messages[0].text.contains("009.txt"), qPrintable(r.dialogs.messages[0].text));
        QCOMPARE(r.window->suraSelector->selectedSura(), 1);
        QCOMPARE(r.slider(0)->curPosition(), 2);
        QCOMPARE(r.slider(1)->curPosition(), 3);
        QCOMPARE(r.audio.commands, before);
    }

    // A screen reader speaks the name field and the list of bookmarks with their labels.
    void everyControlNamed_data() {
        QTest::addColumn<bool>("organise");
        QTest::newRow("Add Bookmark") << false;
        QTest::newRow("Organise Bookmarks") << true;
    }
    void everyControlNamed() {
        QFETCH(bool, organise);
        const Bookmark bookmark{2, 255, 257, "2:255-257 AL-BAQARA"};
        std::unique_ptr<QDialog> dialog;
        if (organise)
            dialog = std::make_unique<OrganiseBookmarksDialog>(std::vector<Bookmark>{bookmark}, PaneColours{});
        else
            dialog = std::make_unique<AddBookmarkDialog>(bookmark);
        const QStringList problems = testing::namingProblems(*dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
