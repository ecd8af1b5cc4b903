// Opening a folder in the file browser or a file with its program: the path reaches the desktop
// as a file URL of the absolute path, whatever characters its name holds, and an empty path
// opens nothing.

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

    void opensAsFileUrl_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("opened");  // the local path the desktop is given; none: nothing opened
        QTest::newRow("plain") << "/srv/mp3/"
                               << "/srv/mp3/";
        QTest::newRow("blanks, # and %") << "/srv/my mp3 #2 100%/"
                                         << "/srv/my mp3 #2 100%/";
        QTest::newRow("query-like name") << "/srv/a?b=c/"
                                         << "/srv/a?b=c/";
        QTest::newRow("relative") << "mp3/" << QDir::current().absoluteFilePath(QStringLiteral("mp3/"));
        QTest::newRow("index file") << "/srv/sv/Ayalist.chm"
                                    << "/srv/sv/Ayalist.chm";
        QTest::newRow("empty") << ""
                               << "";
    }
    void opensAsFileUrl() {
        QFETCH(QString, folder);
        QFETCH(QString, opened);
        DesktopShell shell;
        shell.openFolder(folder);
        shell.openFile(folder);  // a file's path goes the same way
        if (opened.isEmpty()) {
            QCOMPARE(urls.size(), 0);
        } else {
            QCOMPARE(urls.size(), 2);
            for (const QUrl& url : urls) {
                QVERIFY(url.isLocalFile());
                QCOMPARE(url.toLocalFile(), opened);
            }
        }
    }

private:
    QList<QUrl> urls;
};

QTEST_MAIN(TestDesktopShell)
#include "tst_desktopShell.moc"
