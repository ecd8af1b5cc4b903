// The main window's start-up and shut-down, offscreen: a first start with an empty store, a
// restart that restores the layout, colours and volume, and the rules around them.

#include "window/MainWindow.h"
#include "shell/WindowPlacement.h"

#include "../controls/FakeDialogs.h"
#include "../controls/GifBuilder.h"
#include "../fakes/FakeDialogs.h"
#include "../fakes/RecordingAudio.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;

namespace {

// One program run against a settings folder.
struct Run {
    // Each run points the window at its own store, fake dialogs and recording audio; the data
    // folder is the settings folder's "data" subfolder, so a test puts data files there before
    // building the Run.
    explicit Run(const QString& configFolder, QStringList words = {}) : store(configFolder) {
        MainWindowServices services;
        services.store = &store;
        services.dialogs = &dialogs;
        services.audio = &audio;
        services.dataFolder = QDir(configFolder).filePath("data");
        services.applicationFolder = configFolder;
        services.commandWords = std::move(words);
        // Shut-down calls endProgram last. Checking for the settings file at that moment shows
        // whether the save happened before the end: "end (saved)" if the file is already there,
        // "end" if not.
        services.endProgram = [this] { events << (QFile::exists(store.filePath(kAppSV)) ? "end (saved)" : "end"); };
        // The window is built in the body, after every member it points to, and is the last
        // declared member. It is therefore destroyed first, while the store, dialogs and audio it
        // uses still exist.
        window = std::make_unique<MainWindow>(std::move(services));
    }
    SettingsStore store;
    sarovend::FakeDialogs dialogs;
    RecordingAudio audio;
    QStringList events;
    std::unique_ptr<MainWindow> window;
};

// A one-frame arrow picture of the given size.
QByteArray arrowGif(int width, int height) {
    // Builds a one-frame picture whose pixels all use index 1 of a two-entry table. Since width *
    // height pixels are set, for example 14 * 13 = 182, the frame is fully covered and the only
    // thing that differs between pictures is their size.
    gifbuild::Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(std::size_t(width * height), 1);
    gifbuild::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.globalTable = {{0, 0, 0}, {255, 255, 255}};
    picture.frames = {frame};
    return gifbuild::build(picture);
}

// Gives the y of each panel box in panel order, with -1 for a box hidden inside the window, so one
// list shows both the order and which panes are closed. On a first start this is {0, 125, 250,
// 316, 382}: panel heights 125, 125, 66, 66 and 66, adding up to the 448-px window.
QList<int> tops(const MainWindow& w) {
    QList<int> out;
    for (PictureBox* panel : w.panelBoxes) out << (panel->isVisibleTo(const_cast<MainWindow*>(&w)) ? panel->y() : -1);
    return out;
}

// Records every key combination handed to the window's handler. It reports a key as taken only
// when it equals swallow, and since the default Key_unknown matches no typed key, nothing is taken
// unless a test says so.
class RecordingKeyboard final : public KeyboardCommands {
public:
    QList<QKeyCombination> keys;
    Qt::Key swallow = Qt::Key_unknown;
    bool keyPressed(QKeyCombination key) override {
        keys << key;
        return key.key() == swallow;
    }
};

// Keeps one entry per call, in order, so a test can check both how many menus opened and which
// kind.
class RecordingMenus final : public MenuCommands {
public:
    QList<bool> menus;
    QList<int> panelMenus;
    void mainMenu(bool calledFromSystemMenu) override { menus << calledFromSystemMenu; }
    void panelMenu(int index) override { panelMenus << index; }
};

// Records the selected sura at the moment each opening is asked for. Set window before any
// selection changes, because openSelectedSura reads it.
class RecordingOpening final : public SuraOpening {
public:
    QList<int> opened;
    MainWindow* window = nullptr;
    void openSelectedSura() override { opened << window->suraSelector->selectedSura(); }
};

}  // namespace

// Every slot makes its own temporary folder and Run, so no test sees settings or windows left by
// another.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void firstStartWithEmptyStore() {
        QTemporaryDir dir;
        Run run(dir.path());
        MainWindow& w = *run.window;
        w.startUp();

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // On a 1280x800 screen this is (366, 176): the 548x448 window centred.
        QCOMPARE(w.pos(), QPoint((screen.width() - 548) / 2, (screen.height() - 448) / 2));
        QCOMPARE(w.size(), QSize(548, 448));
        QCOMPARE(tops(w), (QList<int>{0, 125, 250, 316, 382}));
        // Index 0 is skipped; indices 1 to 4 are the four panes, all open on a first start.
        for (int i = 1; i <= 4; ++i) QVERIFY(w.paneCheckBoxes[static_cast<std::size_t>(i)]->isChecked());

        // The Arabic page and the three text panes share one default background and a foreground
        // of 0.
        QCOMPARE(w.arabicPage->backColor(), ColorValue(12171520));
        QCOMPARE(w.arabicPage->foreColor(), ColorValue(0));
        for (QTextEdit* box : {w.pickthalText, w.yusufText, w.shakirText}) {
            QCOMPARE(MainWindow::textBackColor(box), ColorValue(12171520));
            QCOMPARE(MainWindow::textForeColor(box), ColorValue(0));
        }
        QCOMPARE(w.volumeSlider->curPosition(), 500);
        const RecitationState& s = w.state();
        QCOMPARE(s.repeatCount, 1);
        QCOMPARE(s.pauseSeconds, 1);
        QVERIFY(s.nextRangeFollows && s.nextSuraFollows && !s.restartSura && !s.stopRecitation);
        QVERIFY(s.loaded);
        QVERIFY(!s.noArabic);
        QVERIFY(s.companionPath.empty());
        QCOMPARE(s.catalogue.verseCount[2], std::int16_t(287));

        // The About dialog is the only modal dialog a first start shows.
        QCOMPARE(run.dialogs.modalDialogs, QStringList{"AboutDialog"});
        QVERIFY(w.isVisible());
        // An ordinary window without a frame: the desktop's task bar and window switcher list it.
        QCOMPARE(w.windowType(), Qt::Window);
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Start-up alone never reaches endProgram.
        QVERIFY(run.events.isEmpty());

        // The selector: all 114 suras, none chosen, every recording missing.
        QCOMPARE(w.suraSelector->count(), 114);
        // -1 means no sura is selected. Item data holds the sura number, so the last index, 113,
        // carries 114.
        QCOMPARE(w.suraSelector->currentIndex(), -1);
        // The temporary folder has no mp3 files, so every item carries the missing mark.
        QCOMPARE(w.suraSelector->itemText(0), QStringLiteral("1. AL-FATIHA (mp3 missing)"));
        QCOMPARE(w.suraSelector->itemData(113).toInt(), 114);
    }

    void restartRestoresLayoutColoursAndVolume() {
        QTemporaryDir dir;
        {
            // This block ends the first run, destroying its window and store, before the second
            // run reads the same folder.
            Run run(dir.path());
            MainWindow& w = *run.window;
            w.startUp();
            // The arguments are back then fore colour, as the restored values below show: Shakir
            // comes back with back 255 and fore 65280.
            MainWindow::setTextColors(w.shakirText, 255, 65280);
            MainWindow::setTextColors(w.pickthalText, 16711680, 16777215);
            w.arabicPage->setBackColor(rgbValue(10, 20, 30));
            w.arabicPage->setForeColor(rgbValue(200, 0, 0));
            // The tags decide the order at setOrder: "h" closes the Arabic pane, and the digits
            // rank the others. Ranks 2, 3, 4 go to panels 3, 4, 2, so they stack at 125,
            // 125+200=325 and 325+66=391.
            w.panelBoxes[1]->setProperty("Tag", "h");
            w.panelBoxes[2]->setProperty("Tag", "4");
            w.panelBoxes[3]->setProperty("Tag", "2");
            w.panelBoxes[4]->setProperty("Tag", "3");
            // The resizes come before setOrder so that the stacking uses the new heights.
            w.panelBoxes[3]->resize(548, 200);
            w.panelBoxes[1]->resize(548, 300);
            w.setOrder();
            w.model().setVolume(730);
            w.move(100, 50);
            // close succeeds. The audio gets exactly one "close all", and endProgram finds the
            // file already written.
            QVERIFY(w.close());
            QCOMPARE(run.audio.commands, QStringList{"close all"});
            QCOMPARE(run.events, (QStringList{"end (saved)"}));
            QVERIFY(!w.isVisible());
        }
        Run run(dir.path());
        MainWindow& w = *run.window;
        w.startUp();
        QCOMPARE(w.pos(), QPoint(100, 50));
        QCOMPARE(MainWindow::textBackColor(w.shakirText), ColorValue(255));
        QCOMPARE(MainWindow::textForeColor(w.shakirText), ColorValue(65280));
        QCOMPARE(MainWindow::textBackColor(w.pickthalText), ColorValue(16711680));
        QCOMPARE(MainWindow::textBackColor(w.yusufText), ColorValue(12171520));
        // The Shakir pane's arrows follow the Shakir colours, not the Pickthal ones.
        QCOMPARE(w.shakirUpArrow->backColor(), ColorValue(255));
        QCOMPARE(w.shakirDownArrow->foreColor(), ColorValue(65280));
        QCOMPARE(w.pickthalUpArrow->backColor(), ColorValue(16711680));
        QCOMPARE(w.arabicPage->backColor(), rgbValue(10, 20, 30));
        QCOMPARE(w.arabicPage->foreColor(), rgbValue(200, 0, 0));
        QCOMPARE(w.arabicDownArrow->foreColor(), rgbValue(200, 0, 0));
        // The viewport reports a QColor, so the stored value is converted before comparing.
        QCOMPARE(w.arabicViewport->backColor(), toQColor(rgbValue(10, 20, 30)));
        // Order: control panel, Yusuf Ali (200 px), Shakir, Pickthal; Arabic closed.
        QCOMPARE(tops(w), (QList<int>{0, -1, 391, 125, 325}));
        QCOMPARE(w.panelBoxes[1]->height(), 300);
        // Only visible panes count towards the height: 125 + 200 + 66 + 66 = 457. The closed
        // Arabic pane's 300 px is left out.
        QCOMPARE(w.size(), QSize(548, 125 + 200 + 66 + 66));
        QVERIFY(!w.paneCheckBoxes[1]->isChecked());
        QVERIFY(w.paneCheckBoxes[2]->isChecked());
        QCOMPARE(w.volumeSlider->curPosition(), 730);
        // The inside of a restored pane follows its height.
        QCOMPARE(w.yusufText->height(), 180);
        QCOMPARE(w.resizeGrips[3]->y(), 189);
        QCOMPARE(w.arabicViewport->height(), 280);
    }

    void topWithoutLeftPutsWindowAtLeftEdge() {
        QTemporaryDir dir;
        Run run(dir.path());
        // Stored places are multiples of the pixel value by 15, as the e2e save check shows: Top
        // 1500 gives y 100. With no Left stored, x comes out as 0.
        run.store.writeText(kAppSV, "Main", "Top", "1500");
        run.window->startUp();
        QCOMPARE(run.window->pos(), QPoint(0, 100));
    }

    // A stored place where no screen shows the caption strip opens inside the nearest screen;
    // a place partly off the screen that still shows enough of the strip stays.
    void lostWindowPlacedInView_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("on the first screen") << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("half off the left edge") << QPoint(-300, 100) << QPoint(-300, 100);
        // Beyond every screen, the window is put at the bottom-right of the second screen:
        // 2304-548=1756 and 768-448=320.
        QTest::newRow("far to the right: the second screen") << QPoint(100000, 100000) << QPoint(1756, 320);
        // Only the part above the top is corrected; x stays at 200.
        QTest::newRow("above the top") << QPoint(200, -100) << QPoint(200, 0);
        // Too little of the strip shows, so the window moves fully inside the first screen's
        // bottom: 800-448=352.
        QTest::newRow("4 px of the strip above the bottom") << QPoint(200, 796) << QPoint(200, 352);
    }
    void lostWindowPlacedInView() {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, placed);
        const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
        QCOMPARE(reachablePlace(stored, QSize(548, 448), 16, screens), placed);
    }

    // At start-up, on the desktop's own screen; the stored place is kept until shut-down.
    void lostWindowAtStartUp() {
        QTemporaryDir dir;
        Run run(dir.path());
        // 1500000 / 15 = 100000 px, far off any screen.
        run.store.writeText(kAppSV, "Main", "Left", "1500000");
        run.store.writeText(kAppSV, "Main", "Top", "1500000");
        run.window->startUp();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(run.window->pos()),
                 qPrintable(QStringLiteral("%1,%2").arg(run.window->x()).arg(run.window->y())));
        // Start-up moves the window but writes nothing back; the stored place changes only at
        // shut-down.
        QCOMPARE(run.store.readText(kAppSV, "Main", "Left", {}), QStringLiteral("1500000"));
    }

    void aboutSwitchedOffAndAlwaysOnTop() {
        QTemporaryDir dir;
        Run run(dir.path());
        // Show3 "0" suppresses the About dialog, and "True" asks for the top layer.
        run.store.writeText(kAppSV, "About", "Show3", "0");
        run.store.writeText(kAppSV, "AlwaysOnTop", "Value", "True");
        run.window->startUp();
        QVERIFY(run.dialogs.modalDialogs.isEmpty());
        QVERIFY(run.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(run.window->isVisible());

        // The bracket of a modal dialog: off the top layer while it is up.
        bool topDuring = true;
        QDialog dialog;
        // This runs while the dialog is up, so it sees the flags as they are in the middle of the
        // bracket.
        run.dialogs.duringModal = [&](QDialog&) {
            topDuring = run.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        };
        // The bracket must be called with true before and false after the dialog. The checks below
        // show the top hint is dropped in between, restored afterwards, and that the window is
        // still visible once its flags change again.
        run.window->modalDialogShown(true);
        run.dialogs.execModal(dialog);
        run.window->modalDialogShown(false);
        QVERIFY(!topDuring);
        QVERIFY(run.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(run.window->isVisible());
    }

    void noArabicWord_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("noArabic");
        // Only a single word, exactly "NOARABIC" in upper case, turns the Arabic text off; lower
        // case or an extra word leaves it on.
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("NOARABIC") << QStringList{"NOARABIC"} << true;
        QTest::newRow("lower case") << QStringList{"noarabic"} << false;
        QTest::newRow("with more") << QStringList{"NOARABIC", "x"} << false;
    }
    void noArabicWord() {
        QFETCH(QStringList, words);
        QFETCH(bool, noArabic);
        QTemporaryDir dir;
        Run run(dir.path(), words);
        run.window->startUp();
        QCOMPARE(run.window->state().noArabic, noArabic);
    }

    void closingWithNoSuraWritesMinusOne() {
        QTemporaryDir dir;
        {
            Run run(dir.path());
            run.window->startUp();
            // Emitting the signal directly acts as a left click on the control panel's close
            // image, with no mouse needed.
            emit run.window->closeIcons[0]->linkActivated({});  // the control panel's close image
            QCOMPARE(run.events.last(), QStringLiteral("end (saved)"));
        }
        SettingsStore store(dir.path());
        // With no sura chosen, -1 is saved, and reading the saved position back also gives -1.
        QCOMPARE(store.readText(kAppSV, "Main", "Sura", {}), QStringLiteral("-1"));
        QCOMPARE(readSavedPosition(store).sura, -1);
        // Show3 is saved as "1" even though it was never written.
        QCOMPARE(store.readText(kAppSV, "About", "Show3", {}), QStringLiteral("1"));
    }

    void damagedStoreStartsWithDefaults() {
        QTemporaryDir dir;
        QFile file(QDir(dir.path()).filePath("SV.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Every value is one the reader cannot use. The checks show that the volume, the pane
        // layout and the Arabic background each fall back to their first-start defaults.
        file.write("[Vol]\nPos=loud\n[Arabic]\np=9\nh=-4\nBack=red\n[Main]\nTop=\x01\x02\n");
        file.close();
        Run run(dir.path());
        run.window->startUp();
        QCOMPARE(run.window->volumeSlider->curPosition(), 500);
        QCOMPARE(tops(*run.window), (QList<int>{0, 125, 250, 316, 382}));
        QCOMPARE(run.window->arabicPage->backColor(), ColorValue(12171520));
    }

    // Eight arrows show two pictures: damaged ones are told in one message that names each
    // damaged file once, and start-up goes on.
    void damagedArrowPicturesToldOnce_data() {
        QTest::addColumn<QByteArray>("up");
        QTest::addColumn<QByteArray>("down");
        QTest::addColumn<QStringList>("damaged");
        // The two sizes differ, 14x13 up and 16x13 down, so a down arrow's size shows which
        // picture it got. Cutting the bytes in half damages a picture that would otherwise read
        // correctly.
        const QByteArray up = arrowGif(14, 13), down = arrowGif(16, 13);
        QTest::newRow("both sound") << up << down << QStringList{};
        QTest::newRow("up cut short") << up.left(up.size() / 2) << down << QStringList{"u.dat"};
        QTest::newRow("both damaged") << QByteArray("not a picture") << down.left(down.size() / 2)
                                      << QStringList{"u.dat", "d.dat"};
    }
    void damagedArrowPicturesToldOnce() {
        QFETCH(QByteArray, up);
        QFETCH(QByteArray, down);
        QFETCH(QStringList, damaged);
        QTemporaryDir dir;
        const QDir data(dir.filePath("data"));
        QVERIFY(data.mkpath("."));
        // Both files are written each time, so each row changes only the bytes it damages.
        for (const auto& [name, bytes] : {std::pair{"u.dat", up}, std::pair{"d.dat", down}}) {
            QFile file(data.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        ::FakeDialogs controlBoxes;  // where the controls' own boxes would go
        ControlDialogs::setCurrent(&controlBoxes);
        Run run(dir.path());
        run.store.writeText(kAppSV, "About", "Show3", "0");  // no About dialog (and no texts) at start
        MainWindow& w = *run.window;
        w.startUp();
        // The current pointer is cleared before controlBoxes, a local, goes out of scope.
        ControlDialogs::setCurrent(nullptr);

        QVERIFY(controlBoxes.messages.isEmpty());
        QVERIFY(w.isVisible());
        // There is one warning whatever the number of damaged files, and none when both pictures
        // read correctly.
        QCOMPARE(run.dialogs.messages.size(), damaged.isEmpty() ? 0 : 1);
        if (!damaged.isEmpty()) {
            const QString text = run.dialogs.messages[0].text;
            QCOMPARE(run.dialogs.messages[0].icon, QMessageBox::Warning);
            // Each file's full path appears in the text exactly when that file is damaged.
            for (const QString name : {"u.dat", "d.dat"})
                QCOMPARE(text.count(data.filePath(name)) > 0, damaged.contains(name));
        }
        if (!damaged.contains("d.dat")) {
            // When the down picture reads correctly, all four down arrows take its 16x13 size.
            for (AnimatedGifView* arrow : {w.arabicDownArrow, w.pickthalDownArrow, w.yusufDownArrow, w.shakirDownArrow})
                QCOMPARE(arrow->size(), QSize(16, 13));
        }
    }

    // The window's key handler sees each key first, once, and may take it; a change of the
    // selection reaches the opening.
    void keysAndOpeningReachTheirParts() {
        QTemporaryDir dir;
        Run run(dir.path());
        MainWindow& w = *run.window;
        RecordingKeyboard keyboard;
        RecordingOpening opening;
        RecordingMenus menus;
        // The opening needs the window before wire and startUp, because any selection change calls
        // it.
        opening.window = &w;
        // Parts left null are simply not connected. This test connects opening, keyboard and
        // menus.
        w.wire({&opening, nullptr, nullptr, &keyboard, &menus});
        w.startUp();
        w.activateWindow();
        // The window must be active so that focus on the selector takes effect before keys are
        // sent.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.suraSelector->setFocus();
        QTest::keyClick(w.suraSelector, Qt::Key_L, Qt::ShiftModifier);
        QTest::keyClick(w.suraSelector, Qt::Key_Down);
        // Shift itself, then Shift+L, then Down.
        QCOMPARE(keyboard.keys,
                 (QList<QKeyCombination>{Qt::SHIFT | Qt::Key_Shift, Qt::SHIFT | Qt::Key_L, Qt::Key_Down}));
        // End selects the last item unless the window's handler takes the key.
        keyboard.swallow = Qt::Key_End;
        QTest::keyClick(w.suraSelector, Qt::Key_End);
        // The swallowed End selects nothing, and no opening is asked for.
        QCOMPARE(w.suraSelector->currentIndex(), -1);
        keyboard.swallow = Qt::Key_unknown;
        QTest::keyClick(w.suraSelector, Qt::Key_End);
        QCOMPARE(w.suraSelector->currentIndex(), 113);
        // The unswallowed End selects index 113, and the opening reads sura 114.
        QCOMPARE(opening.opened, QList<int>{114});
        // A selection made by code reaches the opening too: index 1 gives sura 2.
        w.suraSelector->setCurrentIndex(1);
        QCOMPARE(opening.opened, (QList<int>{114, 2}));
        // Keys typed in a dialog are the dialog's own.
        {
            // The dialog is a child of the window, yet its field keeps every key, and the
            // handler's list is unchanged.
            QDialog dialog(&w);
            auto* field = new QLineEdit(&dialog);
            dialog.show();
            field->setFocus();
            const QList<QKeyCombination> before = keyboard.keys;
            QTest::keyClicks(field, "P5");
            QCOMPARE(field->text(), QStringLiteral("P5"));
            QCOMPARE(keyboard.keys, before);
        }
        // The full main menu from the menu image, the short one from "S e t t i n g s".
        emit w.menuIcons[0]->linkActivated({});
        // The menu image asks for the full menu (true); the settings button asks for the short one
        // (false).
        QTest::mouseClick(w.settingsButton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(menus.menus, (QList<bool>{true, false}));
    }

    // The strip images act on the left button only: a right or middle click near the strip's
    // end closes nothing.
    void stripImagesTakeTheLeftButton() {
        QTemporaryDir dir;
        Run run(dir.path());
        MainWindow& w = *run.window;
        w.startUp();
        // Two close images and one menu image are checked with right and middle clicks, then with
        // a left click where that is harmless.
        for (QLabel* image : {w.closeIcons[0], w.closeIcons[2], w.menuIcons[1]}) {
            QSignalSpy clicks(image, &QLabel::linkActivated);
            QTest::mouseClick(image, Qt::RightButton, {}, QPoint(5, 5));
            QTest::mouseClick(image, Qt::MiddleButton, {}, QPoint(5, 5));
            QCOMPARE(clicks.size(), 0);
            if (image == w.closeIcons[0]) continue;  // the left button would end the program
            QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(clicks.size(), 1);
        }
        // The right and middle clicks on the control panel's close image did not unload the
        // window.
        QVERIFY(!w.isUnloaded());
    }

    // A left press on a caption label or a panel's background drags the frameless window; other
    // buttons open the main menu (labels, control panel) or the panel's own menu.
    void dragAndBackgroundMenus() {
        QTemporaryDir dir;
        Run run(dir.path());
        MainWindow& w = *run.window;
        RecordingMenus menus;
        w.wire({nullptr, nullptr, nullptr, nullptr, &menus});
        w.startUp();
        w.move(200, 100);
        // The event carries both local and global positions and is delivered at once, so the
        // window's state can be checked straight after each call.
        const auto send = [&](QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                              Qt::MouseButtons held) {
            const QPoint global = target->mapToGlobal(local);
            QMouseEvent event(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        QLabel* caption = w.captionLabels[0];
        send(caption, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        // A left press on a caption label starts the move.
        QVERIFY(w.moving);
        // The window follows the cursor: a move of (30, 20) from where the press was.
        const QPoint pressGlobal = caption->mapToGlobal(QPoint(5, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(pressGlobal + QPoint(30, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caption, &move);
        // The new place is the start plus how far the cursor moved from the press: (200, 100) +
        // (30, 20) = (230, 120).
        QCOMPARE(w.pos(), QPoint(230, 120));
        send(caption, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
        // Releasing the button ends the move.
        QVERIFY(!w.moving);
        // Presses on controls do not drag.
        send(w.playButton, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
        send(w.playButton, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!w.moving);
        // Right button: labels and the control panel open the main menu, a pane its own menu.
        send(w.fieldLabels[1], QEvent::MouseButtonPress, {2, 2}, Qt::RightButton, Qt::RightButton);
        send(w.panelBoxes[0], QEvent::MouseButtonPress, {300, 122}, Qt::RightButton, Qt::RightButton);
        send(w.panelBoxes[3], QEvent::MouseButtonPress, {3, 30}, Qt::RightButton, Qt::RightButton);
        // Both main-menu requests come from these presses, not from the system menu, and each
        // records true.
        QCOMPARE(menus.menus, (QList<bool>{true, true}));
        QCOMPARE(menus.panelMenus, QList<int>{3});
        QVERIFY(!w.moving);
    }

    void selectorMarksAndKeys() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("mp3");
        for (const char* name : {"002.mp3", "082.mp3"}) {
            // Empty files are enough for a recording to count as present: suras 2 and 82 carry no
            // mark.
            QFile f(QDir(dir.path()).filePath(QStringLiteral("mp3/") + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Run run(dir.path());
        MainWindow& w = *run.window;
        w.startUp();
        QSignalSpy clicks(&w, &MainWindow::suraSelected);
        QCOMPARE(w.suraSelector->itemText(1), QStringLiteral("2. AL-BAQARA"));
        // Item texts are compared exactly, spaces included.
        QCOMPARE(w.suraSelector->itemText(81), QStringLiteral("82. AL-INFITAR "));
        QCOMPARE(w.suraSelector->itemText(90), QStringLiteral("91. ASH-SHAMS  (mp3 missing)"));
        // Refreshing the marks with nothing selected emits no suraSelected.
        w.checkMp3();
        QCOMPARE(w.suraSelector->itemText(0), QStringLiteral("1. AL-FATIHA (mp3 missing)"));
        QCOMPARE(clicks.count(), 0);

        // Arrows and digits never move the closed list.
        w.suraSelector->setFocus();
        // With the list closed, arrows and digits change nothing; the index stays -1.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_1, Qt::Key_9})
            QTest::keyClick(w.suraSelector, key);
        QCOMPARE(w.suraSelector->currentIndex(), -1);
        // Only this selection, made by code, emits suraSelected, once. selectedSura is the index
        // plus one.
        w.suraSelector->setCurrentIndex(4);
        QCOMPARE(clicks.count(), 1);
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_2, Qt::Key_5}) QTest::keyClick(w.suraSelector, key);
        QCOMPARE(w.suraSelector->currentIndex(), 4);
        QCOMPARE(w.suraSelector->selectedSura(), 5);
        QCOMPARE(clicks.count(), 1);
        // Marks are refreshed without changing the selection.
        w.checkMp3();
        QCOMPARE(w.suraSelector->currentIndex(), 4);
        QCOMPARE(clicks.count(), 1);
    }
};

// The moc include compiles the meta-object code for the test class defined in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
