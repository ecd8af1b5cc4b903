// Opening a folder in the file browser: the folder reaches the desktop as a file URL of the
// absolute path, whatever characters its name holds, and an empty folder opens nothing.

#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QtTest>

using namespace sarovend;

class TestDesktopShell : public QObject {
    Q_OBJECT

public slots:
    void opened(const QUrl& url) { urls << url; }

private slots:
    void init() {
        urls.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "opened");
    }
    void cleanup() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void openFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("opened");  // the local path the desktop is given; none: nothing opened
        QTest::newRow("plain") << "/srv/mp3/" << "/srv/mp3/";
        QTest::newRow("blanks, # and %") << "/srv/my mp3 #2 100%/" << "/srv/my mp3 #2 100%/";
        QTest::newRow("query-like name") << "/srv/a?b=c/" << "/srv/a?b=c/";
        QTest::newRow("relative") << "mp3/" << QDir::current().absoluteFilePath(QStringLiteral("mp3/"));
        QTest::newRow("empty") << "" << "";
    }
    void openFolder() {
        QFETCH(QString, folder);
        QFETCH(QString, opened);
        DesktopShell shell;
        shell.openFolder(folder);
        if (opened.isEmpty()) {
            QCOMPARE(urls.size(), 0);
        } else {
            QCOMPARE(urls.size(), 1);
            QVERIFY(urls[0].isLocalFile());
            QCOMPARE(urls[0].toLocalFile(), opened);
        }
    }

private:
    QList<QUrl> urls;
};

QTEST_MAIN(TestDesktopShell)
#include "tst_desktopShell.moc"
