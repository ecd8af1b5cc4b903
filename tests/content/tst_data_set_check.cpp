// The data-set check (sarovend-pack check): the small demo set checks clean, and each kind of
// damage made to a copy of it is found and named on a line of its own.

#include "CheckCommand.h"
#include "TestBytes.h"
#include "content/Archive.h"
#include "content/Compress.h"
#include "controls/GifFile.h"
#include "support/WavBytes.h"

#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace sarovend;

// Damages the copy of the data set: its data folder and its recordings folder.
using Damage = std::function<void(const fs::path& data, const fs::path& mp3)>;
// Registers Damage with Qt's meta-type system, so that a std::function can sit in a QTest data
// column and be fetched with QFETCH in damageIsFound.
Q_DECLARE_METATYPE(Damage)

namespace {

// The demo set sits under the build tree; initTestCase stops every test unless the set's
// ".complete" marker is present.
fs::path demoSet() { return fs::path(SAROVEND_BINARY_DIR) / "demo-small"; }

// The clean demo set holds 5 suras (1, 2, 9, 78, 114), and the ranges add up to the other 109: 6 +
// 68 + 35 = 109, which makes 114 in all.
const char kDemoSummary[] =
    "5 suras and 5 recordings checked, no problems; 109 suras are not in this data set (3-8, 10-77, 79-113)";

// Reads each member's bytes as stored (compressed or raw), by the entry's offset and size and in
// listing order. A rebuild from this list therefore keeps untouched members byte for byte.
std::vector<PackInput> storedMembers(const fs::path& archive) {
    const auto file = openFileSource(archive, "test");
    std::vector<PackInput> members;
    for (const ArchiveEntry& entry : listMembers(*file, "test")) {
        ByteVector stored(entry.size);
        file->read(entry.offset, stored);
        members.push_back({entry.name, std::move(stored)});
    }
    return members;
}

// Builds the archive again with the project's writer after `change` has had its members.
void rewriteArchive(const fs::path& archive, const std::function<void(std::vector<PackInput>&)>& change) {
    std::vector<PackInput> members = storedMembers(archive);
    change(members);
    // The whole archive is built in memory from the changed list before it is written over the old
    // path. Dropping, adding and editing members all go through this one rebuild.
    replaceFile(archive, buildArchive(members), "test");
}

// Removes every member with that name. A name that is not there leaves the list as it was, and the
// archive is still rebuilt.
void dropMember(const fs::path& archive, const std::string& name) {
    rewriteArchive(archive, [&](std::vector<PackInput>& members) {
        std::erase_if(members, [&](const PackInput& m) { return m.name == name; });
    });
}

// Changes a member's stored bytes.
void changeStored(const fs::path& archive, const std::string& name, const std::function<void(ByteVector&)>& change) {
    rewriteArchive(archive, [&](std::vector<PackInput>& members) {
        // Changes every member with that name. If none matches, the archive is rebuilt with its
        // content unchanged.
        for (PackInput& m : members)
            if (m.name == name) change(m.stored);
    });
}

// Changes a member's content: decoded first and encoded again when the archive is compressed.
void changeContent(const fs::path& archive, const std::string& name, MemberKind kind,
                   const std::function<void(ByteVector&)>& change) {
    changeStored(archive, name, [&](ByteVector& stored) {
        // Compressed members are decoded, changed and encoded again, so the check meets a valid
        // stream around damaged content. Rows that must damage the stream itself use changeStored
        // instead.
        ByteVector content = kind == MemberKind::Compressed ? decodeStream(stored) : stored;
        change(content);
        stored = kind == MemberKind::Compressed ? encodeStream(content) : content;
    });
}

// The caller keeps `at` inside the buffer, with room for the 4 or 2 bytes that are read or
// written.
std::int32_t int32At(const ByteVector& b, std::size_t at) { return readInt32LE(&b[at]); }
void setInt32(ByteVector& b, std::size_t at, std::int32_t v) {
    ByteVector le;
    appendInt32LE(le, v);
    // Overwrites in place rather than inserting, so the member keeps its size.
    std::copy(le.begin(), le.end(), b.begin() + static_cast<long>(at));
}
void setInt16(ByteVector& b, std::size_t at, std::int32_t v) {
    ByteVector le;
    appendInt16LE(le, v);
    std::copy(le.begin(), le.end(), b.begin() + static_cast<long>(at));
}

// Timing records are 8 bytes: start, end.
std::size_t startOf(int entry) { return 8 * static_cast<std::size_t>(entry); }
// Entries count from 0. For example, endOf(5) = 8 * 5 + 4 = 44, the end field of the sixth record.
std::size_t endOf(int entry) { return startOf(entry) + 4; }

// The GIF without its last frame: the frame's blocks, from its control extension to its image
// data's terminator, are cut out.
void dropLastFrame(ByteVector& gifBytes) {
    // The parse gives each frame's byte range within these bytes; the erase below treats `end` as
    // the index of the terminator byte itself.
    GifFile gif;
    gif.parse(QByteArray(reinterpret_cast<const char*>(gifBytes.data()), static_cast<qsizetype>(gifBytes.size())), 0,
              false);
    // A failed QVERIFY here returns only from this helper; damageIsFound looks at
    // currentTestFailed after the damage for that reason.
    QVERIFY(gif.frames.size() > 1);
    const GifFrame& last = gif.frames.back();
    // The erase takes [begin, end + 1), so the terminator byte goes with the frame.
    gifBytes.erase(gifBytes.begin() + last.begin, gifBytes.begin() + last.end + 1);
}

// A recording of the copy is a link to the demo set's; it is removed before anything is put
// in its place, so that the demo set itself is never written.
void replaceRecording(const fs::path& mp3, const std::string& name, const std::string& content) {
    // fs::remove returns false and does not throw when the name is absent, so a name with no link
    // also works.
    fs::remove(mp3 / name);
    replaceFile(mp3 / name, ByteVector(content.begin(), content.end()), "test");
}

// One in-process run of the check: its exit status, its standard output as lines, and its standard
// error as one text. status stays -1 until a run sets it.
struct CheckRun {
    int status = -1;
    QStringList lines;  // the problems, then the summary
    QString err;
};

CheckRun checkInProcess(const fs::path& data, const std::optional<std::string>& mp3) {
    std::ostringstream out, err;
    CheckRun run;
    run.status = runCheckCommand(data.string(), mp3, out, err);
    // SkipEmptyParts drops the empty piece after the final newline, so a clean run gives exactly
    // one line, the summary.
    run.lines = QString::fromStdString(out.str()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromStdString(err.str());
    return run;
}

}  // namespace

class TestDataSetCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void demoSetChecksClean();
    void commandLine_data();
    void commandLine();
    void damageIsFound_data();
    void damageIsFound();
    void verseFolder_data();
    void verseFolder();

private:
    // The demo set's own folders, set once in initTestCase. Tests only read them; damage is always
    // made on copies.
    fs::path data_, mp3_;
};

void TestDataSetCheck::initTestCase() {
    data_ = demoSet() / "data";
    mp3_ = demoSet() / "mp3";
    // A failure in initTestCase skips every test of the class, so no test runs against a set that
    // was never made.
    QVERIFY2(fs::exists(demoSet() / ".complete"), "the small demo set is not made (tst_mkdata makes it)");
}

void TestDataSetCheck::demoSetChecksClean() {
    // Passing a recordings folder makes the check cover recordings as well; the "data alone" row
    // shows the summary without them.
    const CheckRun run = checkInProcess(data_, mp3_.string());
    QCOMPARE(run.lines, QStringList{kDemoSummary});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
}

// As a user runs the tool: exit status and what it says.
void TestDataSetCheck::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");  // on standard output for 0 and 1, on standard error for 2
    const QString data = QString::fromStdString(data_.string());
    const QString mp3 = QString::fromStdString(mp3_.string());
    // Expected text is matched as a substring, so the summary here carries the newline the tool
    // prints after it.
    QTest::newRow("data and recordings") << QStringList{"check", data, mp3} << 0 << QString(kDemoSummary) + "\n";
    QTest::newRow("data alone") << QStringList{"check", data} << 0
                                << "5 suras checked, no problems; 109 suras are not in this data set (3-8, 10-77, "
                                   "79-113)\n";
    // An empty folder is no data set: every archive is missing.
    QTest::newRow("empty folder") << QStringList{"check", "."} << 1 << "p.dat: archive missing\n";
    // "absent" resolves inside the empty working folder made in commandLine, so it never exists
    // there.
    QTest::newRow("no data folder") << QStringList{"check", "absent"} << 2
                                    << "sarovend-pack check: absent is not a folder\n";
    // A mistyped recordings folder would pass every recording over as absent.
    QTest::newRow("no recordings folder")
        << QStringList{"check", data, "absent"} << 2 << "sarovend-pack check: absent is not a folder\n";
    QTest::newRow("no arguments") << QStringList{"check"} << 2 << "sarovend-pack check DATA_DIR [MP3_DIR]\n";
    // Only the start of the usage text is pinned for this row.
    QTest::newRow("three arguments") << QStringList{"check", data, mp3, mp3} << 2 << "usage:";
}

void TestDataSetCheck::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, said);
    // The tool runs in a new empty folder, so "." in the "empty folder" row is a folder with no
    // archives, and relative names cannot pick up stray files.
    QTemporaryDir empty;
    QProcess p;
    p.setWorkingDirectory(empty.path());
    p.start(QStringLiteral(SAROVEND_PACK_TOOL), args);
    // -1 means no timeout: a tool that never exits holds the test.
    QVERIFY(p.waitForFinished(-1));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // `said` is looked for on standard error for status 2 and on standard output otherwise. On
    // failure both streams are printed.
    QVERIFY2((status == 2 ? err : out).contains(said), qPrintable(out + err));
    QCOMPARE(p.exitCode(), status);
}

// One damaged copy of the demo set a row; `line` is how the problem's line begins (or the
// summary, for damage that is no problem), and `problems` how many lines the check reports.
void TestDataSetCheck::damageIsFound_data() {
    // Each Damage gets the paths of the copy's data and recordings folders, and it may fail
    // through QVERIFY inside a helper.
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("problems");

    QTest::newRow("member dropped") << Damage([](const fs::path& d, const fs::path&) {
        dropMember(d / "y.dat", "002.txt");
    }) << "y.dat 002.txt: sura 2: member missing"
                                    << 1;
    QTest::newRow("archive missing") << Damage([](const fs::path& d, const fs::path&) { fs::remove(d / "com.dat"); })
                                     << "com.dat: archive missing" << 1;
    QTest::newRow("page archive missing")
        << Damage([](const fs::path& d, const fs::path&) { fs::remove(d / "009.dat"); })
        << "009.dat: sura 9: archive missing" << 1;
    QTest::newRow("archive's trailer unreadable") << Damage([](const fs::path& d, const fs::path&) {
        ByteVector bytes = readWholeFile(d / "hgt.dat", "test");
        // The last 10 bytes become 'x'. The trailer is unreadable, so the problem line names
        // hgt.dat alone, with no member.
        std::fill(bytes.end() - 10, bytes.end(), static_cast<std::uint8_t>('x'));
        replaceFile(d / "hgt.dat", bytes, "test");
    }) << "hgt.dat: damaged archive: The archive's trailer holds no directory length"
                                                  << 1;
    QTest::newRow("stream header unknown") << Damage([](const fs::path& d, const fs::path&) {
        // Only the 4 characters are copied, not the literal's terminating zero, so the rest of the
        // stored stream is untouched.
        changeStored(d / "s.dat", "114.txt", [](ByteVector& s) { std::copy_n("HE9\r", 4, s.begin()); });
    }) << "s.dat 114.txt: sura 114: damaged member: The data either was not compressed with HE3"
                                           << 1;
    QTest::newRow("compressed stream corrupt") << Damage([](const fs::path& d, const fs::path&) {
        changeStored(d / "p.dat", "078.txt", [](ByteVector& s) {
            // Inverts the middle byte, which leaves the stream's header readable. The fault then
            // shows in decoding, not in identification.
            s[s.size() / 2] = static_cast<std::uint8_t>(~s[s.size() / 2]);  // inside the data bits
        });
    }) << "p.dat 078.txt: sura 78: damaged member: The data might be corrupted"
                                               << 1;
    QTest::newRow("translation in UTF-8: no problem") << Damage([](const fs::path& d, const fs::path&) {
        changeContent(d / "s.dat", "114.txt", MemberKind::Compressed, [](ByteVector& c) {
            // The new content is the byte order mark followed by six CRLF lines. Six is the count
            // sura 114 takes (see "lines to spare"), so the expected report is the clean summary.
            c.assign({0xEF, 0xBB, 0xBF});  // then six lines of Urdu
            for (int line = 1; line <= 6; ++line)
                for (unsigned char b : std::string("\xDA\xA9\xDB\x81\xD9\x88\r\n")) c.push_back(b);
        });
    }) << QString(kDemoSummary) << 0;
    QTest::newRow("translation marked UTF-8 but not")
        << Damage([](const fs::path& d, const fs::path&) {
               changeContent(d / "s.dat", "114.txt", MemberKind::Compressed, [](ByteVector& c) {
                   // The content becomes the mark at 0 to 2, 'a' at 3, then 0xE9 at 4. That byte
                   // cannot start a valid sequence there, which gives "byte offset 4".
                   c.insert(c.begin(), {0xEF, 0xBB, 0xBF, 'a', 0xE9});
               });
           })
        << "s.dat 114.txt: sura 114: The translation member 114.txt is marked as UTF-8 but is not valid UTF-8 at byte "
           "offset 4"
        << 1;
    QTest::newRow("UTF-8 text without the mark") << Damage([](const fs::path& d, const fs::path&) {
        changeContent(d / "p.dat", "114.txt", MemberKind::Compressed, [](ByteVector& c) {
            // Six lines, each with a two-byte UTF-8 sequence and no mark. The line count fits, so
            // the only problem reported is the missing mark.
            c.clear();
            for (int line = 1; line <= 6; ++line)
                for (unsigned char b : std::string("creaci\xC3\xB3n\r\n")) c.push_back(b);
        });
    }) << "p.dat 114.txt: sura 114: looks like UTF-8 without the byte order mark"
                                                 << 1;
    QTest::newRow("lines to spare") << Damage([](const fs::path& d, const fs::path&) {
        changeContent(d / "y.dat", "114.txt", MemberKind::Compressed, [](ByteVector& c) {
            // One more line makes 7, where sura 114's entries take 6.
            for (unsigned char b : std::string("one more\r\n")) c.push_back(b);
        });
    }) << "y.dat 114.txt: sura 114: holds 7 lines where the sura's 7 verse entries take 6"
                                    << 1;
    QTest::newRow("timing member short") << Damage([](const fs::path& d, const fs::path&) {
        // Sura 1 takes 7 records of 8 bytes, 56 in all. Cutting 4 leaves 52, which ends half way
        // through a record.
        changeContent(d / "pos.dat", "001.pos", MemberKind::Raw, [](ByteVector& c) { c.resize(c.size() - 4); });
    }) << "pos.dat 001.pos: sura 1: wrong size: 52 bytes, the 7 verse entries take 56"
                                         << 1;
    QTest::newRow("verse ends before it starts") << Damage([](const fs::path& d, const fs::path&) {
        // Entry 5's end is set 10 below its own start.
        changeContent(d / "pos.dat", "009.pos", MemberKind::Raw,
                      [](ByteVector& c) { setInt32(c, endOf(5), int32At(c, startOf(5)) - 10); });
    }) << "pos.dat 009.pos: sura 9, verse 6: goes backwards: ends at"
                                                 << 1;
    QTest::newRow("verse starts before the one before") << Damage([](const fs::path& d, const fs::path&) {
        changeContent(d / "pos.dat", "078.pos", MemberKind::Raw,
                      [](ByteVector& c) { setInt32(c, startOf(3), int32At(c, startOf(2)) - 1); });
    }) << "pos.dat 078.pos: sura 78, verse 3: goes backwards: starts at"
                                                        << 1;
    QTest::newRow("verses overlap") << Damage([](const fs::path& d, const fs::path&) {
        // Entry 10 now starts 100 before entry 9 ends.
        changeContent(d / "pos.dat", "002.pos", MemberKind::Raw,
                      [](ByteVector& c) { setInt32(c, startOf(10), int32At(c, endOf(9)) - 100); });
    }) << "pos.dat 002.pos: sura 2, verse 10: overlaps verse 9: starts at"
                                    << 1;
    QTest::newRow("last verse past the recording's end") << Damage([](const fs::path& d, const fs::path&) {
        // Pushes entry 6's end 5000 further. The expected line stops at "ends at" because the
        // numbers that follow come from the recording.
        changeContent(d / "pos.dat", "114.pos", MemberKind::Raw,
                      [](ByteVector& c) { setInt32(c, endOf(6), int32At(c, endOf(6)) + 5000); });
    }) << "pos.dat 114.pos: sura 114, verse 6: ends at" << 1;
    QTest::newRow("recording undecodable")
        << Damage([](const fs::path&, const fs::path& m) { replaceRecording(m, "078.mp3", "not a recording\n"); })
        << "078.mp3: sura 78: cannot be decoded: " << 1;
    // A recording that is simply absent is no problem: the summary counts 4 recordings, and the
    // expected problem count is 0.
    QTest::newRow("recording absent") << Damage([](const fs::path&, const fs::path& m) { fs::remove(m / "001.mp3"); })
                                      << "5 suras and 4 recordings checked, no problems" << 0;
    QTest::newRow("height taller than its frame") << Damage([](const fs::path& d, const fs::path&) {
        // Height values are 2 bytes each, so byte 2 * 6 is the member's seventh value, raised here
        // by 300.
        changeContent(d / "hgt.dat", "002.hgt", MemberKind::Raw,
                      [](ByteVector& c) { setInt16(c, 2 * 6, readInt16LE(&c[2 * 6]) + 300); });
    }) << "hgt.dat 002.hgt: sura 2, verse 7: height "
                                                  << 1;
    QTest::newRow("height two pixels short") << Damage([](const fs::path& d, const fs::path&) {
        changeContent(d / "hgt.dat", "009.hgt", MemberKind::Raw,
                      [](ByteVector& c) { setInt16(c, 2 * 0, readInt16LE(&c[0]) - 30); });
    }) << "hgt.dat 009.hgt: sura 9, verse 1: height "
                                             << 1;
    QTest::newRow("word box wider than its frame") << Damage([](const fs::path& d, const fs::path&) {
        // Byte 6 is the first record's fourth 16-bit field, which readWordMap gives as `right` in
        // the wordMap test of tst_sura_content.cpp.
        changeContent(d / "wm.dat", "078.qwf", MemberKind::Compressed, [](ByteVector& c) { setInt16(c, 6, 2000); });
    }) << "wm.dat 078.qwf: sura 78, the opening invocation: word box 1 ("
                                                   << 1;
    QTest::newRow("word map cut inside a record") << Damage([](const fs::path& d, const fs::path&) {
        // Removing 3 bytes leaves the member ending inside a record.
        changeContent(d / "wm.dat", "114.qwf", MemberKind::Compressed, [](ByteVector& c) { c.resize(c.size() - 3); });
    }) << "wm.dat 114.qwf: sura 114: wrong size: " << 1;
    QTest::newRow("frame removed from a page") << Damage([](const fs::path& d, const fs::path&) {
        // dropLastFrame has the shape of the change callback, so it is passed as it is. It works
        // on the decoded picture.
        changeContent(d / "002.dat", "002c.svf", MemberKind::Compressed, dropLastFrame);
    }) << "002.dat 002c.svf: sura 2: 29 frames, the page table gives it 30 (verse 80 to verse 109)"
                                               << 1;
    QTest::newRow("page picture cut short") << Damage([](const fs::path& d, const fs::path&) {
        // Keeps the first half of the decoded picture.
        changeContent(d / "a.dat", "114.svf", MemberKind::Compressed, [](ByteVector& c) { c.resize(c.size() / 2); });
    }) << "a.dat 114.svf: sura 114: damaged picture: the file ends inside"
                                            << 1;
    QTest::newRow("arrow picture cut short")
        << Damage([](const fs::path& d, const fs::path&) { replaceFile(d / "u.dat", bytesOf("GIF89a"), "test"); })
        << "u.dat: damaged picture: the file ends inside its header" << 1;
    QTest::newRow("About text missing") << Damage([](const fs::path& d, const fs::path&) {
        dropMember(d / "main.dat", "keyboard.txt");
    }) << "main.dat keyboard.txt: member missing"
                                        << 1;
    QTest::newRow("pane names not UTF-8") << Damage([](const fs::path& d, const fs::path&) {
        // panes.txt is replaced by a compressed member with no mark. "English\r\n" takes bytes 0
        // to 8 and "Fran" 9 to 12, so 0xE7 lands at offset 13.
        rewriteArchive(d / "main.dat", [](std::vector<PackInput>& members) {
            std::erase_if(members, [](const PackInput& m) { return m.name == "panes.txt"; });
            members.push_back({"panes.txt", encodeStream(bytesOf("English\r\nFran\xE7"
                                                                 "ais\r\n"))});
        });
    }) << "main.dat panes.txt: damaged member: The pane names member panes.txt is not valid UTF-8 at byte offset 13"
                                          << 1;
}

void TestDataSetCheck::damageIsFound() {
    QFETCH(Damage, damage);
    QFETCH(QString, line);
    QFETCH(int, problems);
    QTemporaryDir copy;
    const fs::path data = fs::path(copy.path().toStdString()) / "data";
    const fs::path mp3 = fs::path(copy.path().toStdString()) / "mp3";
    // The data folder is copied, so damage never touches the demo set's data.
    fs::copy(data_, data);
    fs::create_directory(mp3);
    // Recordings are linked rather than copied. Damage to them must remove or replace a link,
    // never write through it.
    for (const auto& recording : fs::directory_iterator(mp3_))
        fs::create_symlink(recording.path(), mp3 / recording.path().filename());
    damage(data, mp3);
    // Stops the row if a helper's check failed, so an undamaged copy is never checked as if it
    // were damaged.
    if (QTest::currentTestFailed()) return;

    const CheckRun run = checkInProcess(data, mp3.string());
    const QString report = run.lines.join(u'\n');
    // Some line must start with `line`, wherever it falls among the reported lines.
    QVERIFY2(std::any_of(run.lines.begin(), run.lines.end(), [&](const QString& l) { return l.startsWith(line); }),
             qPrintable(report));
    // The reported lines are one per problem, plus the summary.
    QCOMPARE(run.lines.size(), problems + 1);
    QCOMPARE(run.status, problems ? 1 : 0);
    // Only the summary's tail is pinned, because the counts at its start vary by row (see
    // "recording absent").
    QVERIFY2(run.lines.last().endsWith(problems == 1 ? "checked, 1 problem; 109 suras are not in this data set (3-8, "
                                                       "10-77, 79-113)"
                                                     : "checked, no problems; 109 suras are not in this data set (3-8, "
                                                       "10-77, 79-113)"),
             qPrintable(report));
}

void TestDataSetCheck::verseFolder_data() {
    QTest::addColumn<QStringList>("removed");  // the verse files whose names begin so are taken out
    QTest::addColumn<QString>("undecodable");  // a verse file replaced by another kind of file
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QStringList>("lines");  // what the check reports

    const QString notInSet = "; 109 suras are not in this data set (3-8, 10-77, 79-113)";
    // The demo's timings were made for the other voice: a sura timed by its own files is not
    // held against them.
    QTest::newRow("every verse file there") << QStringList{} << QString() << QByteArray() << QStringList{kDemoSummary};
    QTest::newRow("two verse files missing")
        << QStringList{"114003.mp3", "114006.mp3"} << QString() << QByteArray()
        << QStringList{"114VVV.mp3: sura 114: the verse files 114003.mp3 and 114006.mp3 are missing",
                       "5 suras and 4 recordings checked, 1 problem" + notInSet};
    QTest::newRow("a verse file undecodable")
        << QStringList{} << QString("078002.mp3") << QByteArray("not a recording\n")
        << QStringList{"078002.mp3: sura 78: cannot be decoded: not an MP3 recording",
                       "5 suras and 4 recordings checked, 1 problem" + notInSet};
    // Quiet PCM holds look-alikes of MP3 frames: the file must not pass for a long recording.
    QTest::newRow("a WAV file named as a verse file")
        << QStringList{} << QString("114002.mp3") << test::wavBytes(44100, 2, 11025)
        << QStringList{"114002.mp3: sura 114: cannot be decoded: not an MP3 recording: it is a WAV recording",
                       "5 suras and 4 recordings checked, 1 problem" + notInSet};
    // Every file whose name starts with "009" is removed. A sura with no verse files left counts
    // as unrecorded, not as one with files missing.
    QTest::newRow("a sura's own files all gone")
        << QStringList{"009"} << QString() << QByteArray()
        << QStringList{"5 suras and 4 recordings checked, no problems" + notInSet};
}

// The recordings folder may hold the suras one verse a file: a sura counts as recorded when all
// its verse files are there, and the check names those that are not.
void TestDataSetCheck::verseFolder() {
    QFETCH(QStringList, removed);
    QFETCH(QString, undecodable);
    QFETCH(QByteArray, replacement);
    QFETCH(QStringList, lines);
    QTemporaryDir copy;
    const fs::path verses = fs::path(copy.path().toStdString()) / "verses";
    fs::create_directory(verses);
    // Links every demo verse file except those whose names start with a removed prefix.
    for (const auto& file : fs::directory_iterator(demoSet() / "verses"))
        if (std::none_of(removed.begin(), removed.end(), [&](const QString& start) {
                return QString::fromStdString(file.path().filename().string()).startsWith(start);
            }))
            fs::create_symlink(file.path(), verses / file.path().filename());
    // Puts a real file in place of one link, holding the row's replacement bytes.
    if (!undecodable.isEmpty()) replaceRecording(verses, undecodable.toStdString(), replacement.toStdString());

    const CheckRun run = checkInProcess(data_, verses.string());
    QCOMPARE(run.lines, lines);
    // Status 1 is expected exactly when the report has a problem line before the summary.
    QCOMPARE(run.status, lines.size() > 1 ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestDataSetCheck)
#include "tst_data_set_check.moc"
