// The panel operations, the pop-up menus with their colour commands, and every key of the
// window's keyboard handler, on the real window.

#include "controls/AnimatedGifView.h"
#include "controls/PictureBox.h"
#include "core/SettingsTable.h"
#include "engine/Mp3Decoder.h"
#include "window/commands/Commands.h"
#include "window/commands/KeyboardShortcuts.h"
#include "window/commands/PanelColours.h"
#include "window/commands/PanelLayout.h"
#include "window/commands/PopupMenus.h"
#include "window/commands/ReciterMenu.h"
#include "shell/AboutDialog.h"
#include "shell/Mp3FolderDialog.h"
#include "shell/TitleWindow.h"
#include "support/RecitalFixture.h"
#include "window/commands/ReciterMenu.h"
#include "views/SuraViews.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace sarovend;

namespace {

// Order tags of the four content panels, "h" for closed.
QStringList tags(const MainWindow& w) {
    QStringList out;
    for (int i = 1; i <= 4; ++i) out << w.panelBoxes[static_cast<std::size_t>(i)]->property("Tag").toString();
    return out;
}

void setTags(MainWindow& w, const QStringList& t) {
    for (int i = 1; i <= 4; ++i) w.panelBoxes[static_cast<std::size_t>(i)]->setProperty("Tag", t[i - 1]);
    w.setOrder();
}

QStringList texts(const std::vector<MenuItem>& items) {
    QStringList out;
    for (const MenuItem& item : items) out << (item.isSeparator() ? QStringLiteral("-") : item.text);
    return out;
}

const MenuItem& byCommand(const std::vector<MenuItem>& items, const QString& name) {
    return *std::find_if(items.begin(), items.end(),
                         [&name](const MenuItem& item) { return item.command.name == name; });
}

void key(Recital& r, QKeyCombination key) { r.window->keyPressed(key); }

// Sura 114's range 1 to 6 recited from entry 1 until entry 3 is reached.
void reciteRangeToEntry3(Recital& r) {
    r.range(1, 6);
    r.model().setCurrentEntry(1);
    r.player().reciteFromCurrent();
    r.tickAt(r.endOf(1));
    r.tickAt(r.endOf(2));
}

}  // namespace

class TestShellCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(kDemo + "/data/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
    }

    // Closing moves the panels below up and shrinks the window; reopening puts the panel at the
    // bottom; the boxes mirror the tags.
    void closeAndReopen() {
        Recital r;
        MainWindow& w = *r.window;
        PanelLayout& panels = r.parts->panels();
        const int height = w.height();
        const int arabic = w.panelBoxes[1]->height();
        panels.closePanel(1);
        QCOMPARE(tags(w), QStringList({"h", "2", "3", "4"}));
        QCOMPARE(w.height(), height - arabic);
        QCOMPARE(w.panelBoxes[2]->y(), w.panelBoxes[0]->height());
        QVERIFY(!w.paneCheckBoxes[1]->isChecked());
        panels.closePanel(1);  // already closed: nothing moves
        QCOMPARE(tags(w), QStringList({"h", "2", "3", "4"}));

        panels.togglePanel(1);
        QCOMPARE(tags(w), QStringList({"5", "2", "3", "4"}));
        QVERIFY(w.paneCheckBoxes[1]->isChecked());
        QCOMPARE(w.height(), height);

        for (int i = 1; i <= 4; ++i) panels.closePanel(i);
        QCOMPARE(w.height(), 125);
        panels.toggleShade();
        QCOMPARE(w.height(), 16);
        QVERIFY(w.isShadeMode());
        panels.toggleShade();
        QCOMPARE(w.height(), 125);
    }

    // Move Up under the control panel and Move Down on the lowest panel change nothing.
    void moveUpAndDown_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("up from 3") << QStringList{"2", "3", "4", "5"} << 2 << true << QStringList{"3", "2", "4", "5"};
        QTest::newRow("up under the control panel")
            << QStringList{"2", "3", "4", "5"} << 1 << true << QStringList{"2", "3", "4", "5"};
        QTest::newRow("down from 2") << QStringList{"2", "3", "4", "5"} << 1 << false
                                     << QStringList{"3", "2", "4", "5"};
        QTest::newRow("down at the bottom")
            << QStringList{"2", "3", "4", "5"} << 4 << false << QStringList{"2", "3", "4", "5"};
        QTest::newRow("down, lowest of three")
            << QStringList{"2", "h", "3", "h"} << 3 << false << QStringList{"2", "h", "3", "h"};
        QTest::newRow("closed panel") << QStringList{"2", "h", "3", "4"} << 2 << true
                                      << QStringList{"2", "h", "3", "4"};
    }
    void moveUpAndDown() {
        QFETCH(QStringList, before);
        QFETCH(int, panel);
        QFETCH(bool, up);
        QFETCH(QStringList, after);
        Recital r;
        setTags(*r.window, before);
        if (up)
            r.parts->panels().moveUp(panel);
        else
            r.parts->panels().moveDown(panel);
        QCOMPARE(tags(*r.window), after);
        QCOMPARE(r.window->panelBoxes[0]->property("Tag").toString(), QStringLiteral("1"));
    }

    // A border drag follows the cursor strictly inside the limits; outside them the panel keeps
    // the last height it took.
    void borderDragLimits_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<int>("height");
        QTest::newRow("translation shrinks to 66") << 2 << QList<int>{-10, -200} << 66;  // 66 - 10 = 56 refused
        QTest::newRow("translation grows") << 3 << QList<int>{100, 463, 464} << 529;
        QTest::newRow("Arabic stays above 125") << 1 << QList<int>{10, -10} << 135;
        QTest::newRow("Arabic grows") << 1 << QList<int>{200} << 325;
    }
    void borderDragLimits() {
        QFETCH(int, panel);
        QFETCH(QList<int>, moves);
        QFETCH(int, height);
        Recital r;
        MainWindow& w = *r.window;
        PanelLayout& panels = r.parts->panels();
        w.panelBoxes[static_cast<std::size_t>(panel)]->resize(548, panel == 1 ? 125 : 66);
        panels.startBorderDrag(panel, 1000);
        for (int dy : moves) panels.dragBorderTo(1000 + dy);
        panels.endBorderDrag();
        QCOMPARE(w.panelBoxes[static_cast<std::size_t>(panel)]->height(), height);
        int total = 0;
        for (PictureBox* p : w.panelBoxes) total += p->isVisibleTo(&w) ? p->height() : 0;
        QCOMPARE(w.height(), total);
    }

    // Window shade: the title names the open sura, and is left alone without one.
    void shadeTitle() {
        Recital r;
        MainWindow& w = *r.window;
        const QString title = w.captionLabels[0]->text();
        r.parts->panels().toggleShade();
        QCOMPARE(w.captionLabels[0]->text(), title);
        r.parts->panels().toggleShade();
        r.open(1);
        r.parts->panels().toggleShade();
        QVERIFY(w.captionLabels[0]->text().startsWith(QStringLiteral("S a r o v e n d  3.1 - S u r a 1 . ")));
        r.parts->panels().toggleShade();
        QCOMPARE(w.captionLabels[0]->text(), QStringLiteral("S a r o v e n d  3.1"));
    }

    // Minimising hides the window behind its task-bar entry; restoring the entry shows it.
    void minimiseAndRestore() {
        Recital r;
        MainWindow& w = *r.window;
        w.show();
        r.parts->panels().minimise();
        QVERIFY(!w.isVisible());
        QVERIFY(w.titleWindow()->isMinimized());
        w.titleWindow()->showNormal();
        QVERIFY(w.isVisible());
    }

    // Every access key of a menu is its own: a later item that repeats one takes the first free
    // letter of its text; the items before it keep theirs, and so do submenus' own.
    void distinctAccessKeys_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("distinct");
        QTest::newRow("no clash") << QStringList{"&Open", "&Close"} << QStringList{"&Open", "&Close"};
        QTest::newRow("a later clash moves")
            << QStringList{"&Arabic", "&Always on Top"} << QStringList{"&Arabic", "A&lways on Top"};
        QTest::newRow("never onto another item's key")
            << QStringList{"&Set", "&Save", "&About"} << QStringList{"&Set", "Sa&ve", "&About"};
        QTest::newRow("an escaped & is no key") << QStringList{"&Q", "&Q&&A"} << QStringList{"&Q", "Q&&&A"};
        QTest::newRow("no free letter: no key") << QStringList{"&ab", "&b", "&ab"} << QStringList{"&ab", "&b", "ab"};
        QTest::newRow("case does not count") << QStringList{"&Range", "&reciter"} << QStringList{"&Range", "r&eciter"};
    }
    void distinctAccessKeys() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, distinct);
        std::vector<MenuItem> items;
        for (const QString& text : texts) items.push_back(menuItem({}, text));
        items.push_back(submenu("&Sub", {menuItem({}, "&One"), menuItem({}, "&Other")}));
        makeAccessKeysDistinct(items);
        QStringList out;
        for (std::size_t i = 0; i + 1 < items.size(); ++i) out << items[i].text;
        QCOMPARE(out, distinct);
        QCOMPARE(items.back().submenu[1].text, QStringLiteral("O&ther"));
    }

    void mainMenuItems() {
        Recital r;
        PopupMenus& menus = r.parts->menus();
        QCOMPARE(texts(menus.mainMenuItems(false)),
                 QStringList({"&Range Mode Settings    Ctrl+R", "Recitation Spee&d", "&Open MP3 Folder",
                              "&Set MP3 Folder", "Rec&iter", "-", "&Find Verse...    Ctrl+F", "Boo&kmarks", "-",
                              "&WindowShade Mode", "&Always on Top", "Announce &Verses"}));
        setTags(*r.window, {"2", "h", "h", "h"});
        const auto full = menus.mainMenuItems(true);
        QCOMPARE(texts(full), QStringList({"A&bout",
                                           "-",
                                           "&Arabic",
                                           "&English",
                                           "&Urdu",
                                           "&Transliteration",
                                           "-",
                                           "&Range Mode Settings    Ctrl+R",
                                           "Recitation Spee&d",
                                           "&Open MP3 Folder",
                                           "&Set MP3 Folder",
                                           "Rec&iter",
                                           "-",
                                           "&Find Verse...    Ctrl+F",
                                           "Boo&kmarks",
                                           "-",
                                           "&Minimize",
                                           "&WindowShade Mode",
                                           "A&lways on Top",
                                           "Announce &Verses",
                                           "-",
                                           "&Close"}));
        QVERIFY(byCommand(full, "toggleArabic").checked);
        QVERIFY(!byCommand(full, "togglePickthal").checked && !byCommand(full, "toggleShakir").checked &&
                !byCommand(full, "toggleYusuf").checked);

        // Choosing a translation reopens it at the bottom; the window-shade item follows the state.
        r.menus.next = {{"toggleShakir"}, {"windowShade"}};
        menus.mainMenu(true);
        QCOMPARE(tags(*r.window), QStringList({"2", "h", "h", "3"}));
        menus.mainMenu(true);
        QVERIFY(byCommand(menus.mainMenuItems(false), "windowShade").checked);
    }

    // Move Up is grayed right under the control panel, Move Down on the lowest shown panel.
    void panelMenuGrayed_data() {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("upGrayed");
        QTest::addColumn<bool>("downGrayed");
        QTest::newRow("top") << QStringList{"2", "3", "4", "5"} << 1 << true << false;
        QTest::newRow("middle") << QStringList{"2", "3", "4", "5"} << 2 << false << false;
        QTest::newRow("bottom") << QStringList{"2", "3", "4", "5"} << 4 << false << true;
        QTest::newRow("alone") << QStringList{"h", "h", "2", "h"} << 3 << true << true;
    }
    void panelMenuGrayed() {
        QFETCH(QStringList, order);
        QFETCH(int, panel);
        QFETCH(bool, upGrayed);
        QFETCH(bool, downGrayed);
        Recital r;
        setTags(*r.window, order);
        const auto items = r.parts->menus().panelMenuItems(panel);
        QCOMPARE(texts(items),
                 QStringList({"&Text Color", "&Background Color", "-", "Move &Up", "Move &Down", "-", "&Close"}));
        QCOMPARE(texts(items[0].submenu), QStringList({"&Set", "&Reset"}));
        QCOMPARE(byCommand(items, "movePanelUp").grayed, upGrayed);
        QCOMPARE(byCommand(items, "movePanelDown").grayed, downGrayed);
    }

    // Each colour command on its target and companions; the same colour again, or a cancelled
    // chooser, changes nothing; Reset always applies.
    void colours_data() {
        QTest::addColumn<int>("panel");
        QTest::newRow("Arabic") << 1;
        QTest::newRow("Pickthal") << 2;
        QTest::newRow("Yusuf Ali") << 3;
        QTest::newRow("Shakir") << 4;
    }
    void colours() {
        QFETCH(int, panel);
        Recital r;
        r.open(2);
        MainWindow& w = *r.window;
        Commands& commands = r.parts->commands();
        PanelColours& colours = r.parts->colours();
        const std::vector<AnimatedGifView*> arrows = {w.paneUpArrow(panel), w.paneDownArrow(panel)};
        const ColorValue red = rgbValue(200, 0, 0), blue = rgbValue(0, 0, 160);

        r.dialogs.nextColors = {QColor(200, 0, 0), QColor(0, 0, 160)};
        commands.trigger("setTextColour", panel);
        commands.trigger("setBackColour", panel);
        QCOMPARE(colours.textColor(panel), red);
        QCOMPARE(colours.backColor(panel), blue);
        for (AnimatedGifView* arrow : arrows) {
            QCOMPARE(arrow->foreColor(), red);
            QCOMPARE(arrow->backColor(), blue);
        }
        if (panel == 1) {
            QCOMPARE(MainWindow::textForeColor(w.notInstalledNotice), red);
            QCOMPARE(w.upArrowBacking->backColor(), toQColor(blue));
            QCOMPARE(w.downArrowBacking->backColor(), toQColor(blue));
        }

        // Cancelled, then the same colour chosen: both stay.
        r.dialogs.nextColors = {std::nullopt, QColor(0, 0, 160)};
        commands.trigger("setTextColour", panel);
        commands.trigger("setBackColour", panel);
        QCOMPARE(colours.textColor(panel), red);
        QCOMPARE(colours.backColor(panel), blue);

        commands.trigger("resetTextColour", panel);
        commands.trigger("resetBackColour", panel);
        QCOMPARE(colours.textColor(panel), ColorValue(0));
        QCOMPARE(colours.backColor(panel), ColorValue(12171520));
        for (AnimatedGifView* arrow : arrows) QCOMPARE(arrow->backColor(), ColorValue(12171520));
    }

    // A dialog gives the keyboard back to the control of the main window that had it, not to the
    // title window; a control hidden meanwhile leaves it to Play.
    void focusAfterDialogs() {
        Recital r;
        r.open(1);
        MainWindow& w = *r.window;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        r.dialogs.duringModal = [](QDialog& dialog) {
            dialog.show();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
        };
        w.volumeSlider->setFocus();
        r.parts->commands().trigger("about");
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.volumeSlider);
        QVERIFY(!w.titleWindow()->isActiveWindow());

        r.dialogs.duringModal = [&w](QDialog& dialog) {
            dialog.show();
            w.volumeSlider->hide();
        };
        r.parts->commands().trigger("rangeModeSettings");
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.playButton);
    }

    // Always on Top is saved at once; twice leaves store and window as they were. Open MP3
    // Folder hands the folder to the file browser.
    void alwaysOnTopAndFolder() {
        Recital r;
        Commands& commands = r.parts->commands();
        const bool before = r.state().alwaysOnTop;
        commands.trigger("alwaysOnTop");
        QCOMPARE(r.state().alwaysOnTop, !before);
        QCOMPARE(r.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), !before);
        SettingsStore reread(r.config.path());
        QCOMPARE(reread.readText(kAppSV, "AlwaysOnTop", "Value", {}),
                 before ? QStringLiteral("False") : QStringLiteral("True"));
        commands.trigger("alwaysOnTop");
        QCOMPARE(r.state().alwaysOnTop, before);
        QCOMPARE(r.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), before);

        commands.trigger("openMp3Folder");
        QCOMPARE(r.shell.opened, QStringList{r.model().reciterFolder()});
        commands.trigger("rangeModeSettings");
        commands.trigger("about");
        QCOMPARE(r.dialogs.modalDialogs, QStringList({"RangeModeDialog", "AboutDialog"}));
    }

    // Set MP3 Folder: the missing marks follow the new folder at once and the folder is saved;
    // a save that fails is told, and the folder still serves this session. Add Reciter Folder
    // opens the same dialog under its own title.
    void setMp3Folder_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("saved") << "setMp3Folder"
                               << "Set Sarovend MP3 Folder" << false;
        QTest::newRow("the save fails") << "setMp3Folder"
                                        << "Set Sarovend MP3 Folder" << true;
        QTest::newRow("Add Reciter Folder") << "addReciterFolder"
                                            << "Add Sarovend Reciter Folder" << false;
    }
    void setMp3Folder() {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(bool, saveFails);
        QTemporaryDir folder;
        QFile recording(folder.filePath("114.mp3"));
        QVERIFY(recording.open(QIODevice::WriteOnly));
        recording.write("ID3");
        recording.close();
        Recital r;
        SuraSelector* list = r.window->suraSelector;
        QVERIFY(!list->itemText(0).contains("missing"));
        if (saveFails) {
            // The settings file cannot be written where a folder stands in its place.
            QVERIFY(r.store.sync());
            QVERIFY(QFile::remove(r.store.filePath(kAppSV)));
            QVERIFY(QDir().mkpath(r.store.filePath(kAppSV)));
        }
        r.dialogs.nextFolders = {folder.path()};
        QString shownTitle;
        r.dialogs.duringModal = [&](QDialog& dialog) {
            shownTitle = dialog.windowTitle();
            QTest::mouseClick(static_cast<Mp3FolderDialog&>(dialog).changeButton, Qt::LeftButton);
        };
        r.parts->commands().trigger(command);
        QCOMPARE(shownTitle, title);
        QCOMPARE(r.dialogs.modalDialogs, QStringList{"Mp3FolderDialog"});
        QVERIFY(list->itemText(0).endsWith(" (mp3 missing)"));
        QVERIFY(!list->itemText(113).contains("missing"));
        QCOMPARE(r.model().reciterFolder(), folder.path() + "/");
        if (saveFails) {
            QCOMPARE(r.dialogs.messages.size(), 1);
            QCOMPARE(r.dialogs.messages[0].text,
                     "The MP3 folder could not be saved in " + r.store.filePath(kAppSV) + ".");
        } else {
            QVERIFY(r.dialogs.messages.isEmpty());
            QCOMPARE(SettingsStore(r.config.path()).readText(kAppSV, "Main", "MP3Folder", {}), folder.path() + "/");
        }
    }

    // The Reciter submenu lists the folders used, newest first, by their reciters' names, the one
    // in use checked. Choosing another in the middle of a range goes on from the current verse
    // in the new voice; the list is there again after a restart.
    void reciterSwitchMidRange() {
        QTemporaryDir second;
        QVERIFY(QFile::link(kDemo + "/mp3/114.mp3", second.filePath("114.mp3")));
        QFile name(second.filePath("reciter.txt"));
        QVERIFY(name.open(QIODevice::WriteOnly));
        name.write("\xEF\xBB\xBF  Second voice & co \r\n");
        name.close();
        const QString first = kDemo + "/mp3/";
        const QString other = second.path() + "/";

        Recital r;
        r.open(114);
        reciteRangeToEntry3(r);
        QCOMPARE(r.current(), 3);
        r.audio.commands.clear();
        r.parts->reciters().use(other);
        QCOMPARE(r.audio.commands.mid(0, 3), (QStringList{"close all", "open \"" + other + "114.mp3\" type MPEGVideo",
                                                          "set \"" + other + "114.mp3\" time format milliseconds"}));
        QCOMPARE(r.audio.plays(), QStringList{r.span(3, 6)});
        QVERIFY(r.audio.commands.filter("play ").first().contains(other));
        QVERIFY(r.player().trackingOn());
        r.tickAt(r.endOf(3));
        QCOMPARE(r.current(), 4);  // the verses follow the new recording

        const auto reciterItems = [](const std::vector<MenuItem>& items) {
            QStringList out;
            for (const MenuItem& item : items)
                if (item.text == "Rec&iter")
                    for (const MenuItem& sub : item.submenu) out << (sub.checked ? "* " : "") + sub.text;
            return out;
        };
        const QStringList listed = {"* &1 Second voice && co", "&2 Demo voice 1", "&3 Demo voice 2 (verse by verse)",
                                    "", "&Add Reciter Folder..."};
        QCOMPARE(reciterItems(r.parts->menus().mainMenuItems(true)), listed);
        QCOMPARE(reciterItems(r.parts->menus().mainMenuItems(false)), listed);

        // A restart reads the list back; choosing the second folder switches back to it.
        Recital again(r.config.path());
        QCOMPARE(again.model().reciterFolder(), other);
        QCOMPARE(reciterItems(again.parts->menus().mainMenuItems(true)), listed);
        again.open(114);
        again.parts->commands().trigger("useReciter", 1);
        QCOMPARE(again.model().reciterFolder(), first);
        QCOMPARE(again.state().mp3Device, ("\"" + first + "114.mp3\"").toStdString());
        QVERIFY(again.audio.plays().isEmpty());  // nothing was being recited
        QCOMPARE(SettingsStore(r.config.path()).readText(kAppSV, "Reciters", "1", {}), first);
        QCOMPARE(SettingsStore(r.config.path()).readText(kAppSV, "Reciters", "2", {}), other);
    }

    // A folder kept one verse a file times the verses by its files, also when it is chosen in the
    // middle of a range. One that lacks a verse file of the open sura is told; the sura stays open
    // on the data set's timings, the sura list marks it, and the other suras play from it.
    void perVerseReciter() {
        const QString verses = kDemo + "/verses/";
        // The entries' bounds in frames as the files give them: sura 1's first verse is the
        // opening entry, then 114001 to 114006.
        std::vector<std::int64_t> bounds{0};
        std::int64_t rate = 0;
        for (const char* name : {"001001", "114001", "114002", "114003", "114004", "114005", "114006"}) {
            const auto file = Mp3Decoder::open((verses + QLatin1String(name) + ".mp3").toStdString(), nullptr);
            QVERIFY(file);
            rate = file->format().rate;
            bounds.push_back(bounds.back() + file->lengthFrames());
        }
        const auto startMs = [&](int entry) { return (bounds[entry] * 1000 + rate - 1) / rate; };
        const auto endMs = [&](int entry) { return bounds[entry + 1] * 1000 / rate; };

        Recital r;
        // A first start offers the reciters installed beside the data folder.
        QCOMPARE(r.parts->reciters().folders(), (QStringList{kDemo + "/mp3/", verses}));
        r.open(114);
        const std::vector<VerseEntry> dataSetTimes = r.state().verses;
        reciteRangeToEntry3(r);
        QCOMPARE(r.current(), 3);
        r.audio.commands.clear();
        r.parts->reciters().use(verses);
        for (int entry = 0; entry <= 6; ++entry) {
            QCOMPARE(r.state().verses[entry].startMs, startMs(entry));
            QCOMPARE(r.state().verses[entry].endMs, endMs(entry));
        }
        QCOMPARE(r.audio.plays(), QStringList{QStringLiteral("%1-%2").arg(startMs(3)).arg(endMs(6))});
        r.tickAt(endMs(3) + 1);
        QCOMPARE(r.current(), 4);
        QVERIFY(r.dialogs.messages.isEmpty());

        QTemporaryDir lacking;
        for (const QFileInfo& file : QDir(verses).entryInfoList(QDir::Files))
            if (file.fileName() != "114005.mp3")
                QVERIFY(QFile::link(file.filePath(), lacking.filePath(file.fileName())));
        const QString other = lacking.path() + "/";
        r.parts->reciters().use(other);
        QCOMPARE(r.dialogs.messages.size(), 1);
        QCOMPARE(r.dialogs.messages[0].icon, QMessageBox::Warning);
        QCOMPARE(r.dialogs.messages[0].text,
                 "Sura 114 (AN-NAS) cannot be recited from " + other + ": the verse file 114005.mp3 is missing.");
        QCOMPARE(r.state().verses[3].startMs, dataSetTimes[3].startMs);
        QVERIFY(r.window->suraSelector->itemText(113).endsWith(" (mp3 missing)"));
        QVERIFY(!r.window->suraSelector->itemText(0).endsWith(" (mp3 missing)"));

        r.open(1);
        QCOMPARE(r.dialogs.messages.size(), 1);
        r.range(1, 2);
        r.model().setCurrentEntry(1);
        r.audio.commands.clear();
        r.player().reciteFromCurrent();
        QCOMPARE(r.audio.plays(), QStringList{r.span(1, 2)});
        QVERIFY(r.player().trackingOn());
        r.tickAt(r.endOf(1) + 1);
        QCOMPARE(r.current(), 2);
    }

    // About, from the menu or by F1, keeps the choice of its check box as About/Show3.
    void aboutSavesItsChoice() {
        Recital r;
        r.open(1);  // F1 needs an open sura
        r.dialogs.duringModal = [](QDialog& dialog) {
            static_cast<AboutDialog&>(dialog).dontShowOnStartupCheck->setChecked(false);
        };
        r.parts->commands().trigger("about");
        QCOMPARE(r.store.readText(kAppSV, "About", "Show3", {}), QStringLiteral("1"));
        r.dialogs.duringModal = [](QDialog& dialog) {
            static_cast<AboutDialog&>(dialog).dontShowOnStartupCheck->setChecked(true);
        };
        key(r, Qt::Key_F1);
        QCOMPARE(r.store.readText(kAppSV, "About", "Show3", {}), QStringLiteral("0"));
        QCOMPARE(r.dialogs.modalDialogs, QStringList({"AboutDialog", "AboutDialog"}));
    }

    // Without a sura only Ctrl+R, S and L act.
    void keysWithoutSura() {
        Recital r;
        const int volume = r.window->volumeSlider->curPosition();
        for (const QKeyCombination code :
             {QKeyCombination(Qt::Key_P), QKeyCombination(Qt::Key_F1), Qt::KeypadModifier | Qt::Key_Plus,
              Qt::KeypadModifier | Qt::Key_Minus, QKeyCombination(Qt::Key_1), QKeyCombination(Qt::Key_Home),
              QKeyCombination(Qt::Key_PageDown), QKeyCombination(Qt::Key_M), QKeyCombination(Qt::Key_C),
              QKeyCombination(Qt::Key_X)})
            key(r, code);
        QCOMPARE(r.dialogs.modalDialogs, QStringList());
        QCOMPARE(r.window->volumeSlider->curPosition(), volume);
        QVERIFY(r.audio.commands.filter("play").isEmpty());
        key(r, Qt::CTRL | Qt::Key_R);
        key(r, Qt::Key_S);
        key(r, Qt::ALT | Qt::Key_S);  // Alt+S needs a sura
        QCOMPARE(r.dialogs.modalDialogs, QStringList({"RangeModeDialog", "QuickSuraDialog"}));
        QVERIFY(r.window->paneCheckBoxes[4]->isChecked());
    }

    // The verse, range and sura keys with an open sura.
    void rangeKeys() {
        Recital r;
        r.open(2);
        r.range(10, 20);
        key(r, Qt::Key_5);  // "5"
        QCOMPARE(r.slider(1)->curPosition(), 14);
        QCOMPARE(r.audio.plays().last(), r.span(10, 14));
        key(r, Qt::KeypadModifier | Qt::Key_3);  // keypad 3
        QCOMPARE(r.slider(1)->curPosition(), 12);
        key(r, Qt::Key_M);  // M: the next range of the same length
        QCOMPARE(r.slider(0)->curPosition(), 13);
        QCOMPARE(r.slider(1)->curPosition(), 15);
        key(r, Qt::Key_N);  // N: back
        QCOMPARE(r.slider(0)->curPosition(), 10);
        key(r, Qt::Key_Home);  // Home: the whole sura
        QCOMPARE(r.slider(0)->curPosition(), 0);
        QCOMPARE(r.slider(1)->curPosition(), r.slider(1)->max());
        QCOMPARE(r.audio.plays().last(), r.span(0, r.slider(1)->max()));
        key(r, Qt::Key_P);  // P pauses
        QVERIFY(r.model().paused());
        key(r, Qt::Key_P);
        QVERIFY(!r.model().paused());
        r.open(1);
        key(r, Qt::Key_PageDown);  // Page Down: the next sura of the list
        QCOMPARE(r.window->suraSelector->selectedSura(), 2);
        key(r, Qt::Key_PageUp);
        QCOMPARE(r.window->suraSelector->selectedSura(), 1);
        key(r, Qt::Key_V);  // V: Move to Verse
        QCOMPARE(r.dialogs.modalDialogs, QStringList{"QuickVerseDialog"});
    }

    // Recite Verse's keys wrap within the range; Alt+R and Alt+V choose the modes.
    void verseKeys() {
        Recital r;
        r.open(2);
        r.range(4, 6);
        key(r, Qt::ALT | Qt::Key_V);
        QVERIFY(r.window->reciteModeOptions[1]->value());
        QCOMPARE(r.window->playButton->toolTip(), QStringLiteral("Recite Verse"));
        QVERIFY(r.dialogs.modalDialogs.isEmpty());
        r.model().setCurrentEntry(6);
        key(r, Qt::Key_C);  // C at the end wraps to Begin
        QCOMPARE(r.current(), 4);
        QCOMPARE(r.audio.plays().last(), r.span(4, 4));
        key(r, Qt::Key_Z);  // Z at Begin wraps to End
        QCOMPARE(r.current(), 6);
        key(r, Qt::Key_X);  // X replays it
        QCOMPARE(r.audio.plays().last(), r.span(6, 6));
        key(r, Qt::ALT | Qt::Key_R);
        QVERIFY(r.window->reciteModeOptions[0]->value());
        QCOMPARE(r.window->playButton->toolTip(), QStringLiteral("Recite Range"));
        key(r, Qt::Key_C);  // C is Recite Verse's only
        QCOMPARE(r.current(), r.slider(0)->curPosition());
    }

    // Alt toggles the panels; keypad plus and minus move the volume within 0..1000.
    void panelAndVolumeKeys() {
        Recital r;
        r.open(1);
        key(r, Qt::ALT | Qt::Key_A);
        key(r, Qt::ALT | Qt::Key_P);
        QCOMPARE(tags(*r.window), QStringList({"h", "h", "2", "3"}));
        key(r, Qt::ALT | Qt::Key_Y);
        key(r, Qt::ALT | Qt::Key_S);
        key(r, Qt::ALT | Qt::Key_A);
        QCOMPARE(tags(*r.window), QStringList({"2", "h", "h", "h"}));
        QVERIFY(!r.model().paused());  // Alt+P is the panel, not the pause

        r.model().setVolume(950);
        key(r, Qt::KeypadModifier | Qt::Key_Plus);
        QCOMPARE(r.window->volumeSlider->curPosition(), 1000);
        QVERIFY(r.audio.commands.last().endsWith("volume to 1000"));
        r.model().setVolume(50);
        key(r, Qt::KeypadModifier | Qt::Key_Minus);
        QCOMPARE(r.window->volumeSlider->curPosition(), 0);
    }

    // The volume without a keypad: = (+) and - of the main block; the focused Volume slider
    // moves 5 % an arrow, up and right on, down and left back, and the page does not scroll.
    void volumeFromAnyKeyboard() {
        Recital r;
        r.open(2);
        MainWindow& w = *r.window;
        r.model().setVolume(500);
        key(r, Qt::Key_Equal);
        QCOMPARE(r.model().volume(), 600);
        key(r, Qt::SHIFT | Qt::Key_Plus);
        QCOMPARE(r.model().volume(), 700);
        key(r, Qt::Key_Minus);
        QCOMPARE(r.model().volume(), 600);
        QVERIFY(r.audio.commands.last().endsWith("volume to 600"));

        // On a verse taller than the page, where Down would scroll the page.
        const auto& heights = r.state().verseHeights;
        r.player().moveToVerse(
            static_cast<int>(std::max_element(heights.begin() + 1, heights.end()) - heights.begin()));
        QVERIFY(!w.arabicDownArrow->isHidden());
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.windowHandle()));
        w.volumeSlider->setFocus();
        for (const auto& [arrow, volume] :
             {std::pair{Qt::Key_Up, 650}, {Qt::Key_Right, 700}, {Qt::Key_Down, 650}, {Qt::Key_Left, 600}}) {
            QTest::keyClick(w.volumeSlider, arrow);
            QCOMPARE(r.model().volume(), volume);
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(w.volumeSlider)->text(QAccessible::Value),
                 QStringLiteral("60 %"));
        QCOMPARE(r.parts->views().page().topTwips(), 0);  // the Arabic page stayed where it was
    }

    // Alt+Down opens the sura list from anywhere; the Menu key and Shift+F10 open the menu of the
    // panel that has the focus (the main menu from the control panel).
    void listAndMenuKeys() {
        Recital r;
        r.open(2);
        MainWindow& w = *r.window;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.windowHandle()));
        w.volumeSlider->setFocus();
        key(r, Qt::ALT | Qt::Key_Down);
        QVERIFY(w.suraSelector->isListDropped());
        w.suraSelector->hidePopup();
        QCOMPARE(QApplication::focusWidget(), w.suraSelector);

        w.yusufText->setFocus();
        key(r, Qt::Key_Menu);
        QCOMPARE(r.menus.shown.back()[0].submenu[0].command, (MenuCommand{"setTextColour", 3}));
        w.pickthalText->setFocus();
        key(r, Qt::SHIFT | Qt::Key_F10);
        QCOMPARE(r.menus.shown.back()[0].submenu[0].command, (MenuCommand{"setTextColour", 2}));
        w.volumeSlider->setFocus();
        key(r, Qt::Key_Menu);
        QCOMPARE(texts(r.menus.shown.back()).first(), QStringLiteral("A&bout"));
    }

    // The up and down keys scroll the page of suras 2 to 77 in steps of 100 twips, down only
    // while the verse is taller than what shows; the panes' text boxes keep the keys.
    void pageKeys() {
        Recital r;
        r.open(2);
        MainWindow& w = *r.window;
        // The tallest verse of the sura.
        const auto& heights = r.state().verseHeights;
        const auto tallest = std::max_element(heights.begin() + 1, heights.end()) - heights.begin();
        r.player().moveToVerse(static_cast<int>(tallest));
        QVERIFY2(!w.arabicDownArrow->isHidden(), "the demo's tallest verse of sura 2 overflows the page view");
        SuraViews& views = r.parts->views();
        key(r, Qt::Key_Up);  // up at the top: nothing
        QCOMPARE(views.page().topTwips(), 0);
        int steps = 0;
        while (!w.arabicDownArrow->isHidden() && steps < 1000) {
            key(r, Qt::Key_Down);
            ++steps;
        }
        const int bottom = views.page().topTwips();
        QVERIFY(bottom < 0);
        QCOMPARE(bottom % 100, 0);
        QVERIFY(std::abs(bottom) + w.arabicViewport->height() * 15 > heights[std::size_t(tallest)]);
        key(r, Qt::Key_Down);
        QCOMPARE(views.page().topTwips(), bottom);
        QVERIFY(!w.arabicUpArrow->isHidden());
        key(r, Qt::Key_Up);
        QCOMPARE(views.page().topTwips(), bottom + 100);
        QVERIFY(!w.arabicDownArrow->isHidden());

        // With the focus in a translation the page stays.
        w.show();
        w.pickthalText->setFocus();
        QApplication::setActiveWindow(&w);
        if (QApplication::focusWidget() == w.pickthalText) {
            key(r, Qt::Key_Up);
            QCOMPARE(views.page().topTwips(), bottom + 100);
        }
    }

    void noPageKeysOutsideSuras2To77_data() {
        QTest::addColumn<int>("sura");
        QTest::newRow("1") << 1;
        QTest::newRow("78") << 78;
    }
    void noPageKeysOutsideSuras2To77() {
        QFETCH(int, sura);
        Recital r;
        r.window->suraSelector->setCurrentIndex(sura - 1);
        key(r, Qt::Key_Down);
        key(r, Qt::Key_Down);
        QCOMPARE(r.parts->views().page().topTwips(), 0);
    }

    // "L" brings back what shut-down saved; with no sura saved nothing is selected.
    void restoreKey() {
        Recital r;
        r.open(2);
        r.range(5, 9);
        r.model().setCurrentEntry(7);
        r.window->close();  // shut-down saves the position

        Recital again(r.store.folder());
        key(again, Qt::Key_L);
        QCOMPARE(again.window->suraSelector->selectedSura(), 2);
        QCOMPARE(again.slider(0)->curPosition(), 5);
        QCOMPARE(again.slider(1)->curPosition(), 9);
        QCOMPARE(again.current(), 7);
        QCOMPARE(again.model().currentEntry(), 7);
        QVERIFY(again.audio.plays().isEmpty());

        Recital fresh;
        key(fresh, Qt::Key_L);
        QCOMPARE(fresh.window->suraSelector->currentIndex(), -1);
    }

    // Keys pressed in the window reach the handler before the control with the focus.
    void keyPreview() {
        Recital r;
        r.open(2);
        r.window->show();
        QApplication::setActiveWindow(r.window.get());
        r.slider(2)->setFocus();
        QTest::keyClick(r.slider(2), Qt::Key_3);
        QCOMPARE(r.slider(1)->curPosition(), r.slider(0)->curPosition() + 2);
        // A dialog that takes the focus away does not make the key act twice as it travels on to
        // the parents of the slider.
        r.dialogs.duringModal = [](QDialog&) {
            if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        };
        QTest::keyClick(r.slider(2), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(r.dialogs.modalDialogs, QStringList{"RangeModeDialog"});
    }

    // The speed chosen from the menu: the next play goes at it, the one being heard changes at
    // once, the timer sleeps by the pace of the recording, the verse still changes at its end,
    // and the choice outlives a restart.
    void speedFromTheMenu() {
        QTemporaryDir config;
        const auto speedItems = [](Recital& r) {
            const auto items = r.parts->menus().mainMenuItems(false);
            return std::find_if(items.begin(), items.end(),
                                [](const MenuItem& i) { return i.text == "Recitation Spee&d"; })
                ->submenu;
        };
        {
            Recital r(config.path());
            QStringList texts;
            for (const MenuItem& item : speedItems(r)) texts << item.text + (item.checked ? "*" : "");
            QCOMPARE(texts, QStringList({"50 %", "75 %", "90 %", "100 %*", "110 %", "125 %", "150 %"}));
            r.open(2);
            r.range(0, 10);
            r.menus.next = {{"recitationSpeed", 150}};
            r.parts->menus().mainMenu(false);
            r.player().play();
            const QString device = QString::fromStdString(r.state().mp3Device);
            const qsizetype play = r.audio.commands.indexOf(QRegularExpression("play .*"));
            QVERIFY2(play > 0, qPrintable(r.audio.commands.join(" | ")));
            QCOMPARE(r.audio.commands[play - 1], "set " + device + " speed 150");
            const long start = r.position();
            r.clock.advance(100);
            QCOMPARE(r.position(), start + 150);
            // 30 ms of the recording before the verse's end: 20 ms away at 150 %.
            r.clock.advance((r.endOf(0) - 30 - r.position()) * 100 / 150);
            r.player().trackingTick();
            QCOMPARE(long(r.window->trackingTimer->interval()), (r.endOf(0) - r.position()) * 100 / 150 - 3);
            r.clock.advance((r.endOf(0) - r.position()) * 100 / 150 + 1);
            r.player().trackingTick();
            QCOMPARE(r.current(), 1);

            r.menus.next = {{"recitationSpeed", 50}};
            r.parts->menus().mainMenu(true);
            QCOMPARE(r.audio.commands.last(), "set " + device + " speed 50");
            const long changed = r.position();
            r.clock.advance(100);
            QCOMPARE(r.position(), changed + 50);
        }
        Recital again(config.path());
        QCOMPARE(again.player().speed(), 50);
        QVERIFY(speedItems(again)[0].checked);
    }

    // The keys' commands have names, texts and their keys; run by name they do what the key does,
    // and a disabled or unknown one does nothing.
    void commandsByName() {
        Recital r;
        Commands& commands = r.parts->commands();
        const QStringList names = commands.names();
        for (const char* name : {"play",
                                 "stop",
                                 "pause",
                                 "replay",
                                 "nextVerse",
                                 "previousVerse",
                                 "nextRange",
                                 "previousRange",
                                 "nextSura",
                                 "previousSura",
                                 "wholeSura",
                                 "range1",
                                 "range9",
                                 "reciteRange",
                                 "reciteVerse",
                                 "volumeUp",
                                 "volumeDown",
                                 "quickSuraSelect",
                                 "moveToVerse",
                                 "rangeModeSettings",
                                 "restorePosition",
                                 "about",
                                 "findVerse",
                                 "addBookmark",
                                 "toggleArabic",
                                 "togglePickthal",
                                 "toggleYusuf",
                                 "toggleShakir",
                                 "quit"})
            QVERIFY2(names.contains(QString::fromLatin1(name)), name);
        QCOMPARE(commands.action("moveToVerse")->shortcut(), QKeySequence(Qt::Key_V));
        QCOMPARE(commands.action("reciteVerse")->text(), QStringLiteral("Recite Verse"));
        QVERIFY(!commands.trigger("noSuchCommand"));
        r.open(1);
        QVERIFY(commands.trigger("range3"));
        QCOMPARE(r.model().rangeEnd(), r.model().rangeBegin() + 2);
        QCOMPARE(r.audio.plays().last(), r.span(r.model().rangeBegin(), r.model().rangeBegin() + 2));
        QVERIFY(commands.trigger("nextSura"));
        QCOMPARE(r.window->suraSelector->selectedSura(), 2);
        commands.action("pause")->setEnabled(false);
        QVERIFY(!commands.trigger("pause"));
        QVERIFY(!r.model().paused());
    }
};

QTEST_MAIN(TestShellCommands)
#include "tst_shell_commands.moc"
