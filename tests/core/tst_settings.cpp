// The settings table: defaults on an empty store, conversions, damaged values and files, and
// the atomic write of shut-down.

#include "core/ReciterList.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;

// The slots run under the hand-written main at the end of the file, which also starts this binary
// as a child writer for the kill check.
class TestSettings : public QObject {
    Q_OBJECT

    static void writeFile(const QString& path, const QByteArray& bytes) {
        // Truncate replaces any earlier content, so each row's bytes are the whole file.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    // The reciter list: the newest folder goes first and the list keeps ten; a folder names its
    // reciter in reciter.txt, else by its own name.
    void reciterList() {
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        QVERIFY(readReciterFolders(store).isEmpty());
        // Twelve folders are written r1 first, then r5 again with a trailing slash: it counts as
        // the same folder and moves to the front in its new form, and the oldest, r1 and r2, drop
        // off to keep ten; every folder reads back ending in a slash.
        for (int i = 1; i <= 12; ++i) writeNewestReciter(store, QStringLiteral("/r%1").arg(i));
        writeNewestReciter(store, "/r5/");
        QCOMPARE(readReciterFolders(store),
                 (QStringList{"/r5/", "/r12/", "/r11/", "/r10/", "/r9/", "/r8/", "/r7/", "/r6/", "/r4/", "/r3/"}));

        QTemporaryDir folder;
        // With no reciter.txt the folder's own directory name is the reciter, whether or not the
        // path ends in a slash.
        const QString own = QDir(folder.path()).dirName();
        QCOMPARE(reciterName(folder.path() + "/"), own);
        // Each call rewrites reciter.txt from scratch and asks by the path without a slash.
        const auto named = [&](const QByteArray& text) {
            QFile file(folder.filePath("reciter.txt"));
            file.open(QIODevice::WriteOnly);
            file.write(text);
            file.close();
            return reciterName(folder.path());
        };
        // The byte order mark and the surrounding blanks are dropped, and only the first line is
        // used.
        QCOMPARE(named("\xEF\xBB\xBF Qari One \nsecond line"), "Qari One");
        QCOMPARE(named(QString::fromUtf8("قاری").toUtf8()), QString::fromUtf8("قاری"));
        // A byte that is not valid UTF-8 makes the whole text unusable, giving the folder name
        // rather than a partly decoded one.
        QCOMPARE(named("Fran\xE7ois"), own);  // not UTF-8
        // Whitespace alone also counts as no name.
        QCOMPARE(named("  \n"), own);
    }

    void emptyStoreGivesDefaults() {
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        // The second argument is the install folder; the default mp3 folder is built from it,
        // ending in a slash.
        const StartupSettings s = readStartupSettings(store, QStringLiteral("/opt/sv"));
        QCOMPARE(s.mp3Folder, QStringLiteral("/opt/sv/mp3/"));
        // With no Top saved there is no saved vertical position at all.
        QVERIFY(!s.topTwips.has_value());
        QCOMPARE(s.alwaysOnTop, false);
        QCOMPARE(s.orderSaved, false);
        for (int i = 0; i < kContentPanes; ++i) {
            const auto& pane = s.panes[static_cast<std::size_t>(i)];
            QCOMPARE(pane.backColor, 12171520);
            QCOMPARE(pane.foreColor, 0);
            // Content panes take tags 2 upwards in index order; tag 1 is refused in order_data as
            // the control panel's place.
            QCOMPARE(pane.tag, QString::number(i + 2));
            QCOMPARE(pane.heightPx, kPaneDesignHeightPx[static_cast<std::size_t>(i)]);
        }
        QCOMPARE(s.volume, 500);
        QCOMPARE(s.repeatCount, 1);
        QCOMPARE(s.pauseSeconds, 1);
        QVERIFY(s.nextRangeFollows && s.nextSuraFollows && !s.restartSura && !s.stopRecitation);
        QVERIFY(s.showAboutAtStart);
        QCOMPARE(s.companionPath, defaultCompanionPath());
        const SavedPosition p = readSavedPosition(store);
        // With no saved position, sura is -1, the three optionals are empty and curVerse is 0.
        QCOMPARE(p.sura, -1);
        QVERIFY(!p.rangeBegin && !p.rangeEnd && !p.currentPos);
        QCOMPARE(p.curVerse, 0);
        // Reading creates no file.
        QVERIFY(!QFile::exists(store.filePath(kAppSV)));
    }

    // One stored value and what start-up makes of it: malformed values take the default.
    void storedValue_data() {
        // Each row writes one text under section and key in an otherwise empty store, then reads
        // the named field as decimal text; getting the default means the text was rejected.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("flag True") << "AlwaysOnTop"
                                   << "Value"
                                   << "True"
                                   << "top"
                                   << "1";
        QTest::newRow("flag true lower") << "AlwaysOnTop"
                                         << "Value"
                                         << "true"
                                         << "top"
                                         << "1";
        QTest::newRow("flag 1") << "AlwaysOnTop"
                                << "Value"
                                << "1"
                                << "top"
                                << "1";
        // AlwaysOnTop defaults to false, so this row alone cannot tell a rejected text from a
        // false one; the NextRange and NextSura rows, whose default is true, show that 0 and False
        // read as false.
        QTest::newRow("flag garbage") << "AlwaysOnTop"
                                      << "Value"
                                      << "yes please"
                                      << "top"
                                      << "0";
        QTest::newRow("flag 0 next range") << "RangeModeSetup"
                                           << "NextRange"
                                           << "0"
                                           << "nextRange"
                                           << "0";
        QTest::newRow("flag False next sura") << "RangeModeSetup"
                                              << "NextSura"
                                              << "False"
                                              << "nextSura"
                                              << "0";
        QTest::newRow("volume") << "Vol"
                                << "Pos"
                                << "730"
                                << "volume"
                                << "730";
        QTest::newRow("volume NO") << "Vol"
                                   << "Pos"
                                   << "NO"
                                   << "volume"
                                   << "500";
        // 5000 falls back to 500, so it lies outside the accepted volume range, while 730 here and
        // 0 in shutdownRoundTrip are kept.
        QTest::newRow("volume too big") << "Vol"
                                        << "Pos"
                                        << "5000"
                                        << "volume"
                                        << "500";
        QTest::newRow("volume text") << "Vol"
                                     << "Pos"
                                     << "loud"
                                     << "volume"
                                     << "500";
        // A repeat count of 0 is kept rather than replaced, while -3 and a number too large for an
        // int fall back to 1.
        QTest::newRow("times unlimited") << "RangeModeSetup"
                                         << "NoofTimes"
                                         << "0"
                                         << "times"
                                         << "0";
        QTest::newRow("times negative") << "RangeModeSetup"
                                        << "NoofTimes"
                                        << "-3"
                                        << "times"
                                        << "1";
        QTest::newRow("times overflow") << "RangeModeSetup"
                                        << "NoofTimes"
                                        << "99999999999"
                                        << "times"
                                        << "1";
        QTest::newRow("pause") << "RangeModeSetup"
                               << "Pause"
                               << " 4 "
                               << "pause"
                               << "4";
        // The range mode dialog stores counts and pauses as typed; they read as it used them.
        QTest::newRow("times typed 2.5") << "RangeModeSetup"
                                         << "NoofTimes"
                                         << "2.5"
                                         << "times"
                                         << "2";
        // Exponent notation is accepted: 1e3 gives 1000 repeats.
        QTest::newRow("times typed 1e3") << "RangeModeSetup"
                                         << "NoofTimes"
                                         << "1e3"
                                         << "times"
                                         << "1000";
        // Halves are pinned both ways: 2.5 gives 2 repeats while 3.5 gives a 4-second pause, so
        // plain truncation would fail one row and rounding half up the other.
        QTest::newRow("pause typed 3.5") << "RangeModeSetup"
                                         << "Pause"
                                         << "3.5"
                                         << "pause"
                                         << "4";
        // A negative pause is kept as -1, not replaced by the default 1 that unreadable text gets.
        QTest::newRow("pause typed negative") << "RangeModeSetup"
                                              << "Pause"
                                              << "-1"
                                              << "pause"
                                              << "-1";
        QTest::newRow("pause text") << "RangeModeSetup"
                                    << "Pause"
                                    << "soon"
                                    << "pause"
                                    << "1";
        QTest::newRow("colour") << "S"
                                << "Back"
                                << "255"
                                << "shakirBack"
                                << "255";
        // 16777216 is one above 0xFFFFFF, so a colour must fit in 24 bits; negative and fractional
        // texts also fall back to the default.
        QTest::newRow("colour too big") << "S"
                                        << "Back"
                                        << "16777216"
                                        << "shakirBack"
                                        << "12171520";
        QTest::newRow("colour system") << "S"
                                       << "Back"
                                       << "-2147483633"
                                       << "shakirBack"
                                       << "12171520";
        QTest::newRow("colour float") << "S"
                                      << "Back"
                                      << "1.5"
                                      << "shakirBack"
                                      << "12171520";
        QTest::newRow("height") << "Y"
                                << "h"
                                << "200"
                                << "yusufHeight"
                                << "200";
        // Y keeps a height of 200 but falls back to its design 66 for 20 below and 530 above the
        // accepted range.
        QTest::newRow("height too small") << "Y"
                                          << "h"
                                          << "20"
                                          << "yusufHeight"
                                          << "66";
        QTest::newRow("height too big") << "Y"
                                        << "h"
                                        << "530"
                                        << "yusufHeight"
                                        << "66";
        // The Arabic pane's design height of 125 is itself accepted.
        QTest::newRow("arabic height design") << "Arabic"
                                              << "h"
                                              << "125"
                                              << "arabicHeight"
                                              << "125";
        QTest::newRow("show about 0") << "About"
                                      << "Show3"
                                      << "0"
                                      << "about"
                                      << "0";
        QTest::newRow("show about junk") << "About"
                                         << "Show3"
                                         << "maybe"
                                         << "about"
                                         << "1";
        // A separator is appended when missing; a comma stays part of the path rather than
        // splitting it.
        QTest::newRow("folder gets separator") << "Main"
                                               << "MP3Folder"
                                               << "/music/q"
                                               << "folder"
                                               << "/music/q/";
        QTest::newRow("folder with comma") << "Main"
                                           << "MP3Folder"
                                           << "/music/a, b"
                                           << "folder"
                                           << "/music/a, b/";
        // An empty folder falls back to the one built from the install folder.
        QTest::newRow("folder empty") << "Main"
                                      << "MP3Folder"
                                      << ""
                                      << "folder"
                                      << "/opt/sv/mp3/";
        QTest::newRow("top") << "Main"
                             << "Top"
                             << "1500"
                             << "top twips"
                             << "1500";
        // Top has no default: NO and unreadable text both leave topTwips empty.
        QTest::newRow("top NO") << "Main"
                                << "Top"
                                << "NO"
                                << "top twips"
                                << "none";
        QTest::newRow("top junk") << "Main"
                                  << "Top"
                                  << "x12"
                                  << "top twips"
                                  << "none";
        QTest::newRow("speed") << "Speed"
                               << "Percent"
                               << "75"
                               << "speed"
                               << "75";
        // 200 and 75 are kept while 49 and 201 fall back to 100, so the accepted speed range ends
        // at 200 and starts somewhere from 50 to 75.
        QTest::newRow("speed outside the menu") << "Speed"
                                                << "Percent"
                                                << "200"
                                                << "speed"
                                                << "200";
        QTest::newRow("speed too slow") << "Speed"
                                        << "Percent"
                                        << "49"
                                        << "speed"
                                        << "100";
        QTest::newRow("speed too fast") << "Speed"
                                        << "Percent"
                                        << "201"
                                        << "speed"
                                        << "100";
        QTest::newRow("speed text") << "Speed"
                                    << "Percent"
                                    << "slow"
                                    << "speed"
                                    << "100";
    }
    void storedValue() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        // A fresh temporary folder for each row, so this is the only value stored.
        store.writeText(kAppSV, section, key, text);
        const StartupSettings s = readStartupSettings(store, QStringLiteral("/opt/sv"));
        // Every field is held as text so that one comparison serves all rows; speed is read
        // through readRecitationSpeed from the same store.
        const QMap<QString, QString> fields{
            {"top", QString::number(s.alwaysOnTop)},
            {"nextRange", QString::number(s.nextRangeFollows)},
            {"nextSura", QString::number(s.nextSuraFollows)},
            {"volume", QString::number(s.volume)},
            {"times", QString::number(s.repeatCount)},
            {"pause", QString::number(s.pauseSeconds)},
            {"shakirBack", QString::number(s.panes[3].backColor)},
            {"yusufHeight", QString::number(s.panes[2].heightPx)},
            {"arabicHeight", QString::number(s.panes[0].heightPx)},
            {"about", QString::number(s.showAboutAtStart)},
            {"folder", s.mp3Folder},
            {"top twips", s.topTwips ? QString::number(*s.topTwips) : QStringLiteral("none")},
            {"speed", QString::number(readRecitationSpeed(store))},
        };
        // Guards against a misspelt field column, which value() would turn into an empty string.
        QVERIFY(fields.contains(field));
        QCOMPARE(fields.value(field), expected);
    }

    void topWithoutLeftGivesLeftZero() {
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        store.writeText(kAppSV, "Main", "Top", "3000");
        const StartupSettings s = readStartupSettings(store, {});
        QCOMPARE(s.topTwips.value_or(-1), 3000);
        // A saved Top with no Left still gives a position, with left at 0.
        QCOMPARE(s.leftTwips, 0);
    }

    // Arabic, P, Y, S order tags as stored ("-" = absent) and whether they are applied.
    void order_data() {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("applied");
        QTest::newRow("design") << QStringList{"2", "3", "4", "5"} << true;
        // Tags 2, 3 and 4 plus one h: a closed pane leaves no gap to fill.
        QTest::newRow("reordered, one closed") << QStringList{"4", "h", "2", "3"} << true;
        QTest::newRow("all closed") << QStringList{"h", "h", "h", "h"} << true;
        QTest::newRow("Arabic absent") << QStringList{"-", "3", "2", "4"} << false;
        QTest::newRow("Arabic NO") << QStringList{"NO", "3", "2", "4"} << false;
        // Open panes must take tags 2 upwards without a gap, so 2 and 4 with 3 missing is
        // rejected.
        QTest::newRow("gap") << QStringList{"2", "4", "h", "h"} << false;
        QTest::newRow("double") << QStringList{"2", "2", "3", "4"} << false;
        // Tag 1 is the control panel's, so a content pane may not take it.
        QTest::newRow("control panel's place") << QStringList{"1", "2", "3", "4"} << false;
        QTest::newRow("beyond") << QStringList{"2", "3", "4", "9"} << false;
        QTest::newRow("P absent") << QStringList{"2", "-", "3", "4"} << false;
        QTest::newRow("garbage") << QStringList{"2", "x", "3", "4"} << false;
    }
    void order() {
        QFETCH(QStringList, tags);
        QFETCH(bool, applied);
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        // A - in the row writes nothing, leaving that pane's key absent.
        for (int i = 0; i < kContentPanes; ++i)
            if (tags[i] != "-") store.writeText(kAppSV, QString::fromLatin1(kPaneSections[i]), "p", tags[i]);
        const StartupSettings s = readStartupSettings(store, {});
        QCOMPARE(s.orderSaved, applied);
        for (int i = 0; i < kContentPanes; ++i)
            QCOMPARE(s.panes[static_cast<std::size_t>(i)].tag, applied ? tags[i] : QString::number(i + 2));
    }

    void shutdownRoundTrip() {
        QTemporaryDir dir;
        ShutdownSettings out;
        // Pane fields run back colour, fore colour, tag, height, as compared below; the tags 3, h,
        // 2, 4 form an order that is read back as saved.
        out.panes[0] = {255, 65280, "3", 300};
        out.panes[1] = {12171520, 0, "h", 66};
        out.panes[2] = {16711680, 16777215, "2", 120};
        out.panes[3] = {0, 8421376, "4", 529};
        // A negative left and a zero volume must survive the round trip rather than read as
        // missing.
        out.leftTwips = -150;
        out.topTwips = 4500;
        out.volume = 0;
        // Read back below as sura 1, range 3 to 17, current position 5 and curVerse 5.
        out.position = {1, 3, 17, 5, 5};
        {
            // The writing store is destroyed before a second one opens the same folder, so the
            // reads below come from the file.
            SettingsStore store(dir.path());
            writeShutdownSettings(store, out);
            QVERIFY(store.sync());
        }
        SettingsStore store(dir.path());
        const StartupSettings s = readStartupSettings(store, {});
        QCOMPARE(s.topTwips.value_or(0), 4500);
        QCOMPARE(s.leftTwips, -150);
        QCOMPARE(s.volume, 0);
        QVERIFY(s.orderSaved);
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(s.panes[i].backColor, out.panes[i].backColor);
            QCOMPARE(s.panes[i].foreColor, out.panes[i].foreColor);
            QCOMPARE(s.panes[i].tag, out.panes[i].tag);
            QCOMPARE(s.panes[i].heightPx, out.panes[i].heightPx);
        }
        const SavedPosition p = readSavedPosition(store);
        QCOMPARE(p.sura, 1);
        QCOMPARE(p.rangeBegin.value_or(-1), 3);
        QCOMPARE(p.rangeEnd.value_or(-1), 17);
        QCOMPARE(p.currentPos.value_or(-1), 5);
        QCOMPARE(p.curVerse, 5);
        // Stored as plain decimal text, readable by any INI reader.
        QFile f(store.filePath(kAppSV));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // 16711680 is pane 2's back colour, found in the file as plain decimal.
        QVERIFY(text.contains("Back=16711680"));
        QVERIFY(text.contains("Top=4500"));
    }

    // What the dialogs write at once reads back at the next start.
    void dialogValuesRoundTrip() {
        QTemporaryDir dir;
        {
            SettingsStore store(dir.path());
            writeMp3Folder(store, "/srv/recitations/");
            writeShowAboutAtStart(store, false);
            // Read back as repeat count 0, pause 7, next range and next sura off, restart sura on
            // and stop off.
            writeRangeModeSettings(store, {0, 7, false, false, true, false});
            writeCompanionPath(store, "/opt/companion");
            QVERIFY(store.sync());
        }
        SettingsStore store(dir.path());
        const StartupSettings s = readStartupSettings(store, {});
        QCOMPARE(s.mp3Folder, QStringLiteral("/srv/recitations/"));
        QVERIFY(!s.showAboutAtStart);
        QCOMPARE(s.repeatCount, 0);
        QCOMPARE(s.pauseSeconds, 7);
        QVERIFY(!s.nextRangeFollows && !s.nextSuraFollows && s.restartSura && !s.stopRecitation);
        QCOMPARE(s.companionPath, QStringLiteral("/opt/companion"));
        // The companion path goes to its own file, kAppCompanion, apart from kAppSV.
        QVERIFY(QFile::exists(store.filePath(kAppCompanion)));
    }

    void alwaysOnTopWrittenAsWords() {
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        writeAlwaysOnTop(store, true);
        // The flag is stored as the word True or False rather than a number, and the word reads
        // back as set.
        QCOMPARE(store.readText(kAppSV, "AlwaysOnTop", "Value", {}), QStringLiteral("True"));
        QVERIFY(readStartupSettings(store, {}).alwaysOnTop);
        writeAlwaysOnTop(store, false);
        QCOMPARE(store.readText(kAppSV, "AlwaysOnTop", "Value", {}), QStringLiteral("False"));
    }

    // A damaged file: a copy kept aside byte for byte, its readable values kept and the rest
    // at their defaults, and after the next write a clean file that is not damaged again.
    void damagedFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("volume");
        QByteArray noise;
        for (int i = 0; i < 512; ++i) noise.append(char((i * 73 + 11) & 0xFF));
        QTest::newRow("binary noise") << noise << 500;
        // The length is given because the bytes hold NUL, where a QByteArray built from the C
        // string alone would stop; Pos=3 would be a valid volume, so 500 shows the damaged line
        // was not read.
        QTest::newRow("nul bytes") << QByteArray("[Vol]\nPos=3\0\0\0\n", 15) << 500;
        // A NUL in a later line costs only that line: Pos=300 before it is still read.
        QTest::newRow("nul byte in another line") << QByteArray("[Vol]\nPos=300\n[S]\nBack=1\0\n", 26) << 300;
        QTest::newRow("control byte") << QByteArray("[Vol]\nPos=300\x07\n") << 500;
        QTest::newRow("lone carriage return") << QByteArray("[Vol]\rPos=300\n") << 500;
        // Invalid UTF-8 under [Main] leaves the value under [Vol] readable.
        QTest::newRow("invalid UTF-8") << QByteArray("[Vol]\nPos=300\n[Main]\nMP3Folder=/m\xff\xfe/\n") << 300;
        // A section header without its closing bracket leaves Pos under no readable section, so
        // the volume falls back.
        QTest::newRow("truncated section") << QByteArray("[Vol\nPos=300\n[Main]\nTop=\"12") << 500;
        // An unterminated quote does not run on into the lines after it.
        QTest::newRow("unterminated quote") << QByteArray("[Main]\nTop=\"12\n[Vol]\nPos=300\n") << 300;
        QTest::newRow("neither section nor key") << QByteArray("[Vol]\nPos=300\nthis is no setting\n") << 300;
        QTest::newRow("no key") << QByteArray("[Vol]\n=5\nPos=300\n") << 300;
    }
    void damagedFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, volume);
        QTemporaryDir dir;
        const QString path = dir.filePath("SV.ini");
        const QString aside = path + ".damaged";
        writeFile(path, bytes);
        {
            SettingsStore store(dir.path());
            const StartupSettings s = readStartupSettings(store, {});
            QCOMPARE(s.volume, volume);
            // Reading the damaged file sets it aside at once, before any write.
            QVERIFY(QFile::exists(aside));
            ShutdownSettings out;
            out.volume = 640;
            for (int i = 0; i < 4; ++i)
                out.panes[static_cast<std::size_t>(i)] = {12171520, 0, QString::number(i + 2), 66 + 59 * (i == 0)};
            writeShutdownSettings(store, out);
            QVERIFY(store.sync());
        }
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy holds the damaged bytes exactly, NUL bytes included.
        QCOMPARE(kept.readAll(), bytes);
        kept.close();
        // Removed so that the check below shows the rewritten file is not set aside again.
        QVERIFY(QFile::remove(aside));
        SettingsStore store(dir.path());
        QCOMPARE(readStartupSettings(store, {}).volume, 640);
        QVERIFY(!QFile::exists(aside));
    }

    // Files an editor or the store itself writes are read whole and never taken as damaged.
    void readableFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("folder");
        QTest::newRow("comments and blank lines")
            << QByteArray("; settings\n\n# more\n[Main]\n\tMP3Folder = /m/\n") << "/m/";
        // A byte order mark and CRLF line ends are both accepted.
        QTest::newRow("byte order mark, CRLF") << QByteArray("\xEF\xBB\xBF[Main]\r\nMP3Folder=/m/\r\n") << "/m/";
        QTest::newRow("no end of line") << QByteArray("[Main]\nMP3Folder=/m/") << "/m/";
        QTest::newRow("quoted value") << QByteArray("[Main]\nMP3Folder=\"/a, b/\"\n") << "/a, b/";
        QTest::newRow("escaped quote") << QByteArray("[Main]\nMP3Folder=\"/a\\\"b/\"\n") << "/a\"b/";
        // A doubled backslash at the end is one literal backslash, not a line continuation, so the
        // [Vol] below stays a section.
        QTest::newRow("escaped backslash at the end")
            << QByteArray("[Main]\nMP3Folder=/m\\\\\n[Vol]\nPos=3\n") << "/m\\";
        // A backslash at the end of a line joins the next line to the value.
        QTest::newRow("continued line") << QByteArray("[Main]\nMP3Folder=/mu\\\nsic/\n") << "/music/";
        // Unquoted commas make a list, read back joined by a comma and a blank with each item
        // trimmed: ",/a,b , c/" gives the items "", "/a", "b" and "c/", so ", /a, b, c/".
        QTest::newRow("commas outside quotes") << QByteArray("[Main]\nMP3Folder=,/a,b , c/\n") << ", /a, b, c/";
        QTest::newRow("commas outside quotes, an item with @")
            << QByteArray("[Main]\nMP3Folder=,@000,@x\n") << ", @000, @x";
        // The escape \xdddd5 takes all five hex digits and, as a lone half of a UTF-16 pair, reads
        // as U+FFFD, while a full escaped pair forms one character.
        QTest::newRow("escape of half a UTF-16 pair") << QByteArray("[Main]\nMP3Folder=/r/\\xdddd5/\\xd83d\\xde00\n")
                                                      << QString::fromUtf8("/r/\uFFFD/\U0001F600");
        QTest::newRow("escape of half a pair, at the end")
            << QByteArray("[Main]\nMP3Folder=/r/\\xdddd\n") << QString::fromUtf8("/r/\uFFFD");
        QTest::newRow("Arabic text") << QByteArray("[Main]\nMP3Folder=/\xD8\xB3\xD9\x88\xD8\xB1\xD8\xA9/\n")
                                     << QString::fromUtf8("/\xD8\xB3\xD9\x88\xD8\xB1\xD8\xA9/");
    }
    void readableFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        writeFile(dir.filePath("SV.ini"), bytes);
        {
            SettingsStore store(dir.path());
            QCOMPARE(store.readText(kAppSV, "Main", "MP3Folder", {}), folder);
            // A file in any of these forms is read without being set aside.
            QVERIFY(!QFile::exists(dir.filePath("SV.ini.damaged")));
            // Written back whole (one value changed), it reads the same.
            store.writeText(kAppSV, "Main", "Other", "x");
            QVERIFY(store.sync());
        }
        SettingsStore again(dir.path());
        QCOMPARE(again.readText(kAppSV, "Main", "MP3Folder", {}), folder);
    }
    // A hand-edited line whose key has an empty part ("[]", a slash at either end) names no key
    // the store can read: none is read, the file is kept aside as damaged, and the file the store
    // writes holds no line for it, so that a fresh read finds what the first one did.
    void unreadableKey_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // Section and key are both empty here: the store must not report an entry for the empty
        // name.
        QTest::newRow("slash alone, in a damaged file") << QByteArray("\xff\xffp]\n/=1\n") << ""
                                                        << "";
        QTest::newRow("empty section") << QByteArray("[]\nShow3=0\n") << ""
                                       << "Show3";
        QTest::newRow("blank section") << QByteArray("[ ]\nShow3=0\n") << ""
                                       << "Show3";
        QTest::newRow("section ending in a slash") << QByteArray("[About/]\nShow3=0\n") << "About"
                                                   << "Show3";
        // A leading backslash, a trailing slash or an escaped slash each leave the key with an
        // empty part.
        QTest::newRow("key after a backslash") << QByteArray("[About]\n\\Show3=0\n") << "About"
                                               << "Show3";
        QTest::newRow("key ending in a slash") << QByteArray("[About]\nShow3/=0\n") << "About"
                                               << "Show3";
        QTest::newRow("escaped slash") << QByteArray("[About]\n%2FShow3=0\n") << "About"
                                       << "Show3";
    }
    void unreadableKey() {
        QFETCH(QByteArray, lines);
        QFETCH(QString, section);
        QFETCH(QString, key);
        // A valid [Main] line follows the bad one, so the rest of the file can be shown to be
        // read.
        const QByteArray bytes = lines + "[Main]\nMP3Folder=/m/\n";
        QTemporaryDir dir, fresh;
        writeFile(dir.filePath("SV.ini"), bytes);
        {
            SettingsStore store(dir.path());
            QVERIFY(!store.contains(kAppSV, section, key));
            // The key reads as absent, so the caller's fallback comes back.
            QCOMPARE(store.readText(kAppSV, section, key, "none"), "none");
            QCOMPARE(store.readText(kAppSV, "Main", "MP3Folder", {}), "/m/");
            QFile kept(dir.filePath("SV.ini.damaged"));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), bytes);
            store.writeText(kAppSV, "Main", "Other", "x");
            QVERIFY(store.sync());
        }
        // Copied to a new folder so that a fresh store reads the rewritten file as found; any
        // damage in it would leave an aside copy there.
        QVERIFY(QFile::copy(dir.filePath("SV.ini"), fresh.filePath("SV.ini")));
        SettingsStore again(fresh.path());
        QVERIFY(!again.contains(kAppSV, section, key));
        QCOMPARE(again.readText(kAppSV, "Main", "MP3Folder", {}), "/m/");
        QVERIFY(!QFile::exists(fresh.filePath("SV.ini.damaged")));
    }
    void ownFileIsReadable() {
        QTemporaryDir dir;
        // Values with commas, quotes, backslashes, line breaks, control characters, brackets, =, a
        // leading ;, non-ASCII text, U+0085 and DEL must all come back unchanged.
        const QStringList values{"a, b",
                                 "say \"so\"",
                                 "C:\\mp3\\",
                                 "two\nlines",
                                 "tab\there",
                                 "bell\a",
                                 "[x]",
                                 "=",
                                 "; not a comment",
                                 QString::fromUtf8("\xD8\xB3\xD9\x88\xD8\xB1\xD8\xA9"),
                                 QString::fromUtf8("next line \u0085, delete \x7f")};
        {
            SettingsStore store(dir.path());
            for (int i = 0; i < values.size(); ++i)
                store.writeText(kAppSV, "Main", QString("Key %1=").arg(i), values[i]);
            QVERIFY(store.sync());
        }
        SettingsStore store(dir.path());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(store.readText(kAppSV, "Main", QString("Key %1=").arg(i), {}), values[i]);
        // The store's own output is never taken as damaged.
        QVERIFY(!QFile::exists(dir.filePath("SV.ini.damaged")));
    }

    // A kill at any moment of a write leaves either the old file or the new one: a writer
    // process rewrites every value with a new generation number, again and again, and is
    // killed at varied moments; the file must always hold one generation throughout.
    void killDuringWriteLeavesWholeFile() {
        QTemporaryDir dir;
        for (int round = 0; round < 12; ++round) {
            QProcess writer;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("SAROVEND_SETTINGS_WRITER", dir.path());
            writer.setProcessEnvironment(env);
            // The child is this same test binary; main sees SAROVEND_SETTINGS_WRITER and runs
            // runWriter on the folder instead of the slots.
            writer.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(writer.waitForStarted());
            // Kills fall 30, 47, and so on up to 217 ms after the start, 17 ms apart over the
            // twelve rounds.
            QTest::qWait(30 + 17 * round);
            writer.kill();
            writer.waitForFinished();
            // A new store each round reads the file as the kill left it.
            SettingsStore store(dir.path());
            // Before the first sync every key reads none, which also passes: the check is only
            // that all 400 keys agree.
            const QString first = store.readText(kAppSV, "Main", "Gen0", "none");
            for (int k = 1; k < kWriterKeys; ++k)
                QCOMPARE(store.readText(kAppSV, "Main", QString("Gen%1").arg(k), "none"), first);
        }
    }

public:
    static constexpr int kWriterKeys = 400;
    // Never returns: each pass opens a new store, rewrites all 400 keys with the generation number
    // and forty x characters, and syncs, and the process ends only when it is killed.
    static int runWriter(const QString& folder) {
        for (int generation = 0;; ++generation) {
            SettingsStore store(folder);
            for (int k = 0; k < kWriterKeys; ++k)
                store.writeText(kAppSV, "Main", QString("Gen%1").arg(k),
                                QString("%1-%2").arg(generation).arg(QString(40, 'x')));
            store.sync();
        }
    }
};

// A hand-written main rather than the usual test macro, so the same binary can run as the writer
// process.
int main(int argc, char** argv) {
    const QByteArray writerFolder = qgetenv("SAROVEND_SETTINGS_WRITER");
    if (!writerFolder.isEmpty()) {
        QCoreApplication app(argc, argv);
        return TestSettings::runWriter(QString::fromLocal8Bit(writerFolder));
    }
    // Without the variable the binary runs the test slots as usual.
    QCoreApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings.moc"
