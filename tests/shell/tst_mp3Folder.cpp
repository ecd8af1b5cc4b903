// The Set MP3 Folder dialog: which chosen folders it takes (one readable recording named by the
// three-digit sura number is enough), the message for the others, the folder it reports, and
// that a cancelled chooser or a failing save changes nothing.

#include "shell/Mp3FolderDialog.h"

#include "fakes/FakeDialogs.h"
#include "support/AccessibleNames.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <numeric>
#include <stdexcept>

using namespace sarovend;

namespace {

// The folder the dialog opens with, holding a blank and ending in "/"; every refused or cancelled
// row expects the line edit to still show it, and the chooser must be started from it.
const QString kOldFolder = QStringLiteral("/srv/old recordings/");
const QString kChooserTitle = QStringLiteral("Choose the MP3 Folder for Sarovend");
// The chosen path is appended to this unchanged, so a refused "mp3" row expects this text followed
// by the temporary folder's full path.
const QString kRefused = QStringLiteral("No Mp3 Files readable by Sarovend found in ");

// Fills 1..114 with iota; since every sura is offered, a folder with only 114.mp3 is enough to be
// taken.
std::vector<int> allSuras() {
    std::vector<int> suras(114);
    std::iota(suras.begin(), suras.end(), 1);
    return suras;
}

// Makes the entries of a folder: "name" a small file, "name/" a folder, "name->target" a link,
// "name|" a named pipe (which blocks whoever opens it for reading).
void makeEntries(const QString& folder, const QStringList& entries) {
    // mkpath makes every missing parent, so a row folder such as "my recordings/sura two" needs no
    // separate steps.
    QVERIFY(QDir().mkpath(folder));
    for (const QString& entry : entries) {
        // section keeps only the part before "->", which for other entries is the whole entry, so
        // the "|" and "/" markers are still on the path here.
        const QString path = folder + QLatin1Char('/') + entry.section(QStringLiteral("->"), 0, 0);
        if (entry.endsWith(QLatin1Char('|'))) {
            // chopped(1) drops the "|" marker; mkfifo returns 0 on success.
            QCOMPARE(::mkfifo(QFile::encodeName(path.chopped(1)).constData(), 0644), 0);
        } else if (entry.contains(QStringLiteral("->"))) {
            // QFile::link(target, linkName) makes a symbolic link at path; with a target that does
            // not exist the link dangles.
            QVERIFY(QFile::link(entry.section(QStringLiteral("->"), 1), path));
        } else if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A three-byte file starting like an ID3 tag, so the entry is a readable, non-empty
            // regular file.
            file.write("ID3");
        }
    }
}

// For example numbered(1, 3, "%03d.mp3") gives 001.mp3, 002.mp3 and 003.mp3.
QStringList numbered(int from, int to, const char* pattern) {
    QStringList names;
    for (int n = from; n <= to; ++n) names << QString::asprintf(pattern, n);
    return names;
}

struct Fixture {
    // onChange runs before the folder is recorded, so when it throws (failingSave) reported stays
    // empty.
    explicit Fixture(std::function<void(const QString&)> onChange = {}) {
        // The callback captures this, so a Fixture must stay where it was built; dialogs is
        // declared before dialog and so is already constructed here.
        dialog = std::make_unique<Mp3FolderDialog>(kOldFolder, allSuras(), dialogs, [this, onChange](const QString& f) {
            if (onChange) onChange(f);
            reported << f;
        });
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // The answer is queued on the fake before the click, because clicking Change is what asks the
    // chooser for a folder.
    void change(const QString& answer) {
        dialogs.nextFolders.push_back(answer);
        QTest::mouseClick(dialog->changeButton, Qt::LeftButton);
    }
    FakeDialogs dialogs;
    QStringList reported;
    // Declared last so the dialog is destroyed before the fake dialogs and the list its callback
    // writes to.
    std::unique_ptr<Mp3FolderDialog> dialog;
};

}  // namespace

class TestMp3Folder : public QObject {
    Q_OBJECT

private slots:
    void changeFolder_data() {
        QTest::addColumn<QString>("folder");       // under a temporary folder
        QTest::addColumn<QStringList>("entries");  // see makeEntries
        // An empty answer stands for a cancelled chooser.
        QTest::addColumn<QString>("answer");       // the chooser's answer; "." the folder, "./" with a "/"
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty folder") << "mp3" << QStringList{} << "." << false;
        QTest::newRow("only 114.mp3") << "mp3" << QStringList{"114.mp3"} << "." << true;
        QTest::newRow("1.mp3 to 99.mp3, no leading zeros") << "mp3" << numbered(1, 99, "%d.mp3") << "." << false;
        QTest::newRow("001.mp3 to 114.mp3") << "mp3" << numbered(1, 114, "%03d.mp3") << "." << true;
        QTest::newRow("blanks in the path") << "my recordings/sura two" << QStringList{"002.mp3"} << "." << true;
        QTest::newRow("path ending in /") << "mp3" << QStringList{"001.mp3"} << "./" << true;
        QTest::newRow("001.mp3 a folder") << "mp3" << QStringList{"001.mp3/"} << "." << false;
        QTest::newRow("001.mp3 a dangling link")
            << "mp3" << QStringList{"001.mp3->/nonexistent/001.mp3"} << "." << false;
        QTest::newRow("001.mp3 a named pipe") << "mp3" << QStringList{"001.mp3|"} << "." << false;
        QTest::newRow("other names only")
            << "mp3" << QStringList{"001.Mp3", "0001.mp3", "001.mp3.part", "abc.mp3"} << "." << false;
        QTest::newRow("a sura file spelt 001.MP3") << "mp3" << QStringList{"001.MP3"} << "." << true;
        QTest::newRow("verse files only") << "verses" << QStringList{"114001.mp3", "114002.mp3"} << "." << true;
        QTest::newRow("verse files spelt .MP3") << "verses" << QStringList{"114001.MP3"} << "." << true;
        QTest::newRow("verse names that are no verse files")
            << "verses" << QStringList{"114001.mp3/", "115001.mp3", "11400a.mp3", "1140010.mp3"} << "." << false;
        QTest::newRow("chooser cancelled") << "mp3" << QStringList{"001.mp3"} << "" << false;
    }
    void changeFolder() {
        QFETCH(QString, folder);
        QFETCH(QStringList, entries);
        QFETCH(QString, answer);
        QFETCH(bool, taken);
        QTemporaryDir tmp;
        const QString path = tmp.path() + QLatin1Char('/') + folder;
        makeEntries(path, entries);
        // For the folder "mp3", "." gives <tmp>/mp3 and "./" gives <tmp>/mp3/; any other answer,
        // here only the empty one, is passed as it is.
        const QString chosen = answer == QLatin1String(".")    ? path
                               : answer == QLatin1String("./") ? path + QLatin1Char('/')
                                                               : answer;
        Fixture f;
        f.change(chosen);

        QCOMPARE(f.dialogs.folderRequests.size(), 1);
        QCOMPARE(f.dialogs.folderRequests[0].title, kChooserTitle);
        QCOMPARE(f.dialogs.folderRequests[0].startFolder, kOldFolder);
        // The reported folder ends in exactly one "/", both when the answer had none and in the
        // "./" row, where it already ended in one.
        const QString newFolder = path + QLatin1Char('/');
        QCOMPARE(f.reported, taken ? QStringList{newFolder} : QStringList{});
        QCOMPARE(f.dialog->folderEdit->text(), taken ? newFolder : kOldFolder);
        // A taken folder closes the dialog as Accepted; otherwise it stays up and its result is
        // still Rejected.
        QCOMPARE(f.dialog->isVisible(), !taken);
        QCOMPARE(f.dialog->result(), taken ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // A cancelled chooser gives no message at all, unlike a refused folder.
        if (taken || chosen.isEmpty()) {
            QCOMPARE(f.dialogs.messages.size(), 0);
        } else {
            QCOMPARE(f.dialogs.messages.size(), 1);
            const auto& m = f.dialogs.messages[0];
            QCOMPARE(m.text, kRefused + chosen);
            QCOMPARE(m.title, QStringLiteral("Sarovend"));
            QCOMPARE(m.icon, QMessageBox::NoIcon);
            QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        // The picture is kept only for this row, in which the dialog is still shown after refusing
        // the folder.
        if (QTest::currentDataTag() == QLatin1String("empty folder")) {
            QDir().mkpath(QStringLiteral(SAROVEND_BINARY_DIR "/screenshots"));
            QVERIFY(f.dialog->grab().save(QStringLiteral(SAROVEND_BINARY_DIR "/screenshots/Mp3FolderDialog.png")));
        }
    }

    // A save that fails is told with its description; the old folder stays and the dialog up.
    void failingSave() {
        QTemporaryDir tmp;
        makeEntries(tmp.path(), {"001.mp3"});
        // A throwing callback stands for a save that fails; the message expected is the
        // exception's what() text.
        Fixture f([](const QString&) { throw std::runtime_error("The settings file is read-only"); });
        f.change(tmp.path());
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("The settings file is read-only"));
        QCOMPARE(f.dialog->folderEdit->text(), kOldFolder);
        QVERIFY(f.dialog->isVisible());
    }

    // A screen reader speaks the folder with its label.
    void everyControlNamed() {
        Fixture f;
        // Each problem found is joined into the failure text, so an empty list means every control
        // is named.
        const QStringList problems = testing::namingProblems(*f.dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestMp3Folder)
#include "tst_mp3Folder.moc"
