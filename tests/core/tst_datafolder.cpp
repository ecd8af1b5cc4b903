// Start-up's look at the data folder: which required archives are missing, and the one message
// that names the folder, the missing archives and how to choose another folder.

#include "core/DataFolderCheck.h"
#include "shell/DataFolderReport.h"

#include "../fakes/FakeDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;

class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void missingArchivesAreTold_data() {
        QTest::addColumn<QString>("made");       // what the path is: "nothing", "file" or "folder"
        QTest::addColumn<QStringList>("files");  // made in the folder; a name ending in "/" is a folder
        QTest::addColumn<QStringList>("missing");
        const QStringList all = requiredDataArchives();
        QTest::newRow("no such folder") << "nothing" << QStringList{} << all;
        QTest::newRow("a file, not a folder") << "file" << QStringList{} << all;
        QTest::newRow("empty") << "folder" << QStringList{} << all;
        QTest::newRow("partial") << "folder"
                                 << QStringList{"p.dat", "y.dat", "s.dat", "pos.dat", "com.dat", "wm.dat/", "a.dat"}
                                 << QStringList{"hgt.dat", "wm.dat"};
        QTest::newRow("complete without page archives") << "folder" << all << QStringList{};
    }
    void missingArchivesAreTold() {
        QFETCH(QString, made);
        QFETCH(QStringList, files);
        QFETCH(QStringList, missing);
        QTemporaryDir tmp;
        const QString path = QDir(tmp.path()).filePath("data");
        if (made == "file") QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        if (made == "folder") QVERIFY(QDir().mkpath(path));
        for (const QString& name : files) {
            const QString file = QDir(path).filePath(name);
            QVERIFY(name.endsWith('/') ? QDir().mkpath(file) : QFile(file).open(QIODevice::WriteOnly));
        }

        QCOMPARE(missingDataArchives(path), missing);
        FakeDialogs dialogs;
        QCOMPARE(reportDataFolderProblem(dialogs, path), !missing.isEmpty());
        QCOMPARE(dialogs.messages.size(), missing.isEmpty() ? 0 : 1);
        if (missing.isEmpty()) return;
        const QString text = dialogs.messages[0].text;
        QVERIFY2(text.contains(QDir::cleanPath(path)), qPrintable(text));
        QVERIFY2(text.contains("Missing: " + missing.join(", ")), qPrintable(text));
        QVERIFY(text.contains("--data-dir DIR") && text.contains("SAROVEND_DATA_DIR"));
    }
};

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
