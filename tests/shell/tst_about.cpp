// The About dialog: its three pages filled from main.dat (Windows-1252 text, decoded in memory),
// one message for whatever could not be read, the pages turned by mouse and by keys and named for
// a screen reader, Enter moving the focus instead of closing, and the start-up box against the
// stored choice.

#include "content/Archive.h"
#include "content/Compress.h"
#include "shell/AboutDialog.h"

#include "content/TestBytes.h"
#include "fakes/FakeDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;

namespace {

// The members' bytes: Windows-1252 with CR LF line ends, and what the pages show of them.
const std::string kAboutBytes = "Sarovend\r\nRecitations \x93with\x94 the caf\xE9 texts\r\n";
// Each text constant is its bytes constant as the dialog is expected to show it: decoded from
// Windows-1252, with CR LF turned into LF.
const QString kAboutText = QString::fromUtf8("Sarovend\nRecitations \u201cwith\u201d the caf\u00e9 texts\n");
const std::string kKeyboardBytes =
    "Ctrl+R    Range mode settings\r\nPage Down    Next sura\r\nPage Up    Previous sura\r\n"
    "Keypad +    Louder\r\nKeypad -    Softer\r\nF1    Help\r\n";
const QString kKeyboardText = QStringLiteral(
    "Ctrl+R    Range mode settings\nPage Down    Next sura\nPage Up    Previous sura\n"
    "Keypad +    Louder\nKeypad -    Softer\nF1    Help\n");
const std::string kVersionBytes = "3.1\tThe About dialog reads its texts in memory.\r\n";
const QString kVersionText = QStringLiteral("3.1\tThe About dialog reads its texts in memory.\n");

// Members are stored in encodeStream's form, so the dialog has to decode each one. The damaged row
// relies on that stored form carrying a check byte.
ByteVector stream(const std::string& text) { return encodeStream(bytesOf(text)); }

// The data folders the dialog may meet.
enum class Data { Whole, NoArchive, NotAnArchive, ArchiveIsFolder, VersionMissing, KeyboardDamaged };

// Each case differs from the whole three-member archive in one way. There may be no file, a file
// that is not an archive, or a folder named main.dat. Otherwise the last member, version.txt, is
// dropped, or one byte inside keyboard.txt's stored stream is changed. The first three cases
// return before any archive is built from the members.
void makeData(const QString& folder, Data data) {
    const std::filesystem::path archive = QDir(folder).filePath(QStringLiteral("main.dat")).toStdString();
    std::vector<PackInput> members = {{"About.txt", stream(kAboutBytes)},
                                      {"keyboard.txt", stream(kKeyboardBytes)},
                                      {"version.txt", stream(kVersionBytes)}};
    switch (data) {
        case Data::Whole:
            break;
        case Data::NoArchive:
            return;
        case Data::NotAnArchive:
            replaceFile(archive, bytesOf("not an archive at all"), "test");
            return;
        case Data::ArchiveIsFolder:
            QDir(folder).mkdir(QStringLiteral("main.dat"));
            return;
        case Data::VersionMissing:
            members.pop_back();
            break;
        case Data::KeyboardDamaged: {
            ByteVector& bytes = members[1].stored;
            QVERIFY(std::string(bytes.begin(), bytes.begin() + 4) == "SV \r");  // compressed, so it has a check byte
            // XOR with a nonzero value always changes the byte, and size/2 lies inside the stream,
            // which holds at least the four checked bytes.
            bytes[bytes.size() / 2] ^= 0x5A;
            break;
        }
    }
    replaceFile(archive, buildArchive(members), "test");
}

// Hidden entries are listed and "." and ".." are left out, so any file the dialog leaves in the
// folder, even a hidden one, changes the list.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Saves a PNG into the build folder's screenshots folder, which is made if needed; a failed save
// fails the test.
void screenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(SAROVEND_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    QVERIFY(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QPoint tabCentre(const AboutDialog& d, int tab) { return d.tabs->tabRect(tab).center(); }

// A dialog up on the screen over a data folder.
struct Shown {
    // Falls back to setActiveWindow when the dialog is not activated in time, since the focus and
    // key tests need an active window.
    explicit Shown(Data data = Data::Whole, bool showAtStartup = true) {
        makeData(dir.path(), data);
        about = std::make_unique<AboutDialog>(showAtStartup, nullptr, dir.path(), &dialogs);
        about->show();
        if (!QTest::qWaitForWindowActive(about.get())) QApplication::setActiveWindow(about.get());
    }
    QTemporaryDir dir;
    FakeDialogs dialogs;
    // Declared last, so it is destroyed first, while the fake dialogs it was given and the data
    // folder still exist.
    std::unique_ptr<AboutDialog> about;
};

}  // namespace

// Lets the Data enum be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Data)

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    // A failure of the archive itself empties all three pages and names all three members. A
    // missing or damaged member empties only its own page, and the message names only that member.
    void pagesFromMainDat_data() {
        QTest::addColumn<Data>("data");
        QTest::addColumn<QStringList>("pages");       // About, Keyboard Shortcuts, Version History
        QTest::addColumn<QStringList>("unreadable");  // the members the one message names; none: no message
        const QStringList all = {"About.txt", "keyboard.txt", "version.txt"};
        QTest::newRow("whole") << Data::Whole << QStringList{kAboutText, kKeyboardText, kVersionText} << QStringList{};
        QTest::newRow("no main.dat") << Data::NoArchive << QStringList{"", "", ""} << all;
        QTest::newRow("main.dat not an archive") << Data::NotAnArchive << QStringList{"", "", ""} << all;
        QTest::newRow("main.dat a folder") << Data::ArchiveIsFolder << QStringList{"", "", ""} << all;
        QTest::newRow("version.txt missing")
            << Data::VersionMissing << QStringList{kAboutText, kKeyboardText, ""} << QStringList{"version.txt"};
        QTest::newRow("keyboard.txt damaged")
            << Data::KeyboardDamaged << QStringList{kAboutText, "", kVersionText} << QStringList{"keyboard.txt"};
    }
    // The pages are compared before the dialog is shown, so they must be filled during
    // construction. Exactly one message must appear, titled Error with a warning icon and naming
    // main.dat. Each member is named in it if and only if the row lists that member as unreadable.
    void pagesFromMainDat() {
        QFETCH(Data, data);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, unreadable);
        QTemporaryDir dir;
        makeData(dir.path(), data);
        const QStringList before = folderEntries(dir.path());
        FakeDialogs dialogs;
        AboutDialog about(true, nullptr, dir.path(), &dialogs);

        QCOMPARE((QStringList{about.aboutText->toPlainText(), about.shortcutsText->toPlainText(),
                              about.versionText->toPlainText()}),
                 pages);
        QCOMPARE(folderEntries(dir.path()), before);  // nothing written into the data folder
        if (unreadable.isEmpty()) {
            QCOMPARE(dialogs.messages.size(), 0);
        } else {
            QCOMPARE(dialogs.messages.size(), 1);
            const auto& m = dialogs.messages[0];
            QCOMPARE(m.title, QStringLiteral("Error"));
            QCOMPARE(m.icon, QMessageBox::Warning);
            QVERIFY2(m.text.contains(QStringLiteral("main.dat")), qPrintable(m.text));
            for (const QString& member : QStringList{"About.txt", "keyboard.txt", "version.txt"})
                QVERIFY2(m.text.contains(member) == unreadable.contains(member), qPrintable(m.text));
        }
        // Screenshots are taken only of the whole and the no-archive states.
        if (data == Data::Whole || data == Data::NoArchive) {
            about.show();
            QVERIFY(QTest::qWaitForWindowExposed(&about));
            screenshot(about, data == Data::Whole ? "AboutDialog" : "AboutDialog-no-main.dat");
        }
    }

    void tabsByMouse_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::newRow("keyboard") << QList<int>{1};
        QTest::newRow("version") << QList<int>{2};
        QTest::newRow("keyboard, then back") << QList<int>{1, 0};
        QTest::newRow("version, keyboard, version") << QList<int>{2, 1, 2};
    }
    // A press only colours the pressed tab blue. The page changes on release over the same tab,
    // and then every tab is black again and only that tab's page is visible.
    void tabsByMouse() {
        QFETCH(QList<int>, clicks);
        Shown up;
        AboutDialog& d = *up.about;
        auto checkShown = [&](int tab) {
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(d.tabs->tabTextColor(i), QColor(Qt::black));
                QCOMPARE(d.tabPages[i]->isVisible(), i == tab);
            }
            QCOMPARE(d.currentTab(), tab);
        };
        checkShown(0);
        for (int tab : clicks) {
            const int before = d.currentTab();
            QTest::mousePress(d.tabs, Qt::LeftButton, {}, tabCentre(d, tab));
            QCOMPARE(d.tabs->tabTextColor(tab), QColor(Qt::blue));
            QCOMPARE(d.currentTab(), before);  // the page changes on release
            QTest::mouseRelease(d.tabs, Qt::LeftButton, {}, tabCentre(d, tab));
            checkShown(tab);
        }
        // Released elsewhere, a press shows nothing new.
        const int before = d.currentTab();
        // Picks a tab different from the current one within 0 to 2: with before = 2 the press goes
        // to tab 0.
        const int other = (before + 1) % 3;
        QTest::mousePress(d.tabs, Qt::LeftButton, {}, tabCentre(d, other));
        QTest::mouseRelease(d.tabs, Qt::LeftButton, {}, tabCentre(d, before));
        checkShown(before);
        // Every page's text box has the place and size of the first one.
        for (QPlainTextEdit* box : {d.shortcutsText, d.versionText}) QCOMPARE(box->geometry(), d.aboutText->geometry());
        screenshot(d, QStringLiteral("AboutDialog-tab%1").arg(clicks.last()));
    }

    // The keyboard reaches every page: the tab bar has the focus first and Right/Left/End on it
    // turn the pages; Ctrl+Tab and Ctrl+Page Up/Down turn them from the text, round the ends.
    void tabsByKeys_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QList<int>>("pages");  // the page shown after each key
        // Right moves one page on, Left one page back, and End jumps to the last page.
        QTest::newRow("arrows on the tabs")
            << "tabs" << QList<QKeyCombination>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_End}
            << QList<int>{1, 2, 1, 2};
        // From the last page, Ctrl+Tab wraps round to page 0.
        QTest::newRow("Ctrl+Tab from the text")
            << "aboutText"
            << QList<QKeyCombination>{Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_Tab}
            << QList<int>{1, 2, 0};
        // From page 0, Ctrl+Page Up wraps round to the last page, 2.
        QTest::newRow("Ctrl+Page Up/Down from Close")
            << "closeButton"
            << QList<QKeyCombination>{Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::Key_PageDown}
            << QList<int>{2, 1, 2};
    }
    // First waits for the tab bar to get the focus as the dialog opens, then moves the focus to
    // the row's widget. Every key goes to the widget that has the focus. After the keys the focus
    // must still be on the starting widget, so turning pages never moves it.
    void tabsByKeys() {
        QFETCH(QString, from);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QList<int>, pages);
        Shown up;
        AboutDialog& d = *up.about;
        QTRY_COMPARE(QApplication::focusWidget(), d.tabs);
        auto* start = d.findChild<QWidget*>(from);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), keys[i].key(), keys[i].keyboardModifiers());
            QCOMPARE(d.currentTab(), pages[i]);
            QVERIFY(d.tabPages[pages[i]]->isVisible());
        }
        QVERIFY(start->hasFocus());
    }

    // What a screen reader finds: a page tab list whose tabs are the captions, and each page's
    // text named after its tab.
    void namedForScreenReader() {
        // The tabs' names are read through the accessibility interface, so the captions compared
        // are what a screen reader gets. Each text box's accessible name must equal its tab's
        // caption.
        Shown up;
        AboutDialog& d = *up.about;
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(d.tabs);
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::PageTabList);
        QStringList captions;
        for (int i = 0; i < d.tabs->count(); ++i) {
            QAccessibleInterface* tab = bar->child(i);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            captions << tab->text(QAccessible::Name);
        }
        QCOMPARE(captions, (QStringList{"Sarovend", "Keyboard Shortcuts", "Version History"}));
        const std::array<QPlainTextEdit*, 3> boxes = {d.aboutText, d.shortcutsText, d.versionText};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            QCOMPARE(QAccessible::queryAccessibleInterface(boxes[i])->text(QAccessible::Name), captions[int(i)]);
    }

    // Return and keypad Enter move the focus along text box, check box, Close and back round to
    // the tab bar.
    void enterMovesFocus_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("text box") << "aboutText" << int(Qt::Key_Return) << "dontShowOnStartupCheck";
        QTest::newRow("check box") << "dontShowOnStartupCheck" << int(Qt::Key_Return) << "closeButton";
        QTest::newRow("Close") << "closeButton" << int(Qt::Key_Return) << "tabs";
        QTest::newRow("Close, keypad Enter") << "closeButton" << int(Qt::Key_Enter) << "tabs";
    }
    // The finished spy stays at zero, so Enter neither accepted nor rejected the dialog. It must
    // still be visible, with the check box unticked.
    void enterMovesFocus() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Shown up;
        AboutDialog& d = *up.about;
        QSignalSpy finished(&d, &QDialog::finished);
        auto* start = d.findChild<QWidget*>(from);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key(key));
        QVERIFY(d.isVisible());
        QCOMPARE(finished.count(), 0);
        QVERIFY(!d.dontShowOnStartupCheck->isChecked());  // Enter did not tick the box either
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    void startupBox_data() {
        QTest::addColumn<bool>("showAtStartup");
        QTest::newRow("shown at start-up") << true;
        QTest::newRow("not shown at start-up") << false;
    }
    // The check box shows the opposite of showAtStartup. A click 8 pixels in from its left edge,
    // at half its height, toggles it, and after Close hides the dialog showAtStartup reports the
    // new choice.
    void startupBox() {
        QFETCH(bool, showAtStartup);
        Shown up(Data::Whole, showAtStartup);
        AboutDialog& d = *up.about;
        QCOMPARE(d.dontShowOnStartupCheck->isChecked(), !showAtStartup);
        QCOMPARE(d.showAtStartup(), showAtStartup);
        QTest::mouseClick(d.dontShowOnStartupCheck, Qt::LeftButton, {},
                          QPoint(8, d.dontShowOnStartupCheck->height() / 2));
        QTest::mouseClick(d.closeButton, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.showAtStartup(), !showAtStartup);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
