/*
 * Qt tests for the archive routines. buildArchive produces small archives in memory, and the tests
 * check that locateMember and listMembers find each member's stored bytes, including an empty
 * member and names that differ only in case. Directories and trailers written by hand must raise a
 * ContentError with a set number. The file routines run in a temporary directory: replaceFile,
 * extractMember, decodeMember and readMember. The helpers in the anonymous namespace produce
 * archive variants: a realigned trailer, a member's raw slice, or a hand-written directory.
 */
#include "TestBytes.h"
#include "content/Archive.h"
#include "content/Compress.h"
#include "content/ContentError.h"

#include <QtTest>

using namespace sarovend;

namespace {

// "A.txt" and "a.txt" hold different bytes, so a lookup that mixed them up would fail the upper
// and lower case rows.
ByteVector sampleArchive() {
    return buildArchive({{"001.txt", bytesOf("first")},
                         {"empty.txt", {}},
                         {"A.txt", bytesOf("upper")},
                         {"a.txt", bytesOf("lower")},
                         {"114.txt", bytesOf("the last member")}});
}

// The archive with its trailer rewritten left-aligned: "123       ".
ByteVector leftAligned(ByteVector archive) {
    // The last 10 bytes are the trailer. For example, "       123" loses its leading spaces to
    // become "123", then gets 7 trailing spaces to become "123       ".
    std::string trailer(archive.end() - 10, archive.end());
    std::string digits = trailer.substr(trailer.find_first_not_of(' '));
    digits.append(10 - digits.size(), ' ');
    std::copy(digits.begin(), digits.end(), archive.end() - 10);
    return archive;
}

// Slices the archive at the offset and size that locateMember reports, so only the location is
// tested and no decoding takes place.
ByteVector memberBytes(const ByteVector& archive, const char* name) {
    MemorySource source(archive);
    MemberLocation at = locateMember(source, name, "test");
    return ByteVector(archive.begin() + static_cast<long>(at.offset),
                      archive.begin() + static_cast<long>(at.offset + at.size));
}

// Replaces the directory (and the trailer) of an archive whose stored bytes are `data`.
ByteVector withDirectory(const std::string& data, const std::string& directory, std::string trailer = {}) {
    // By default the trailer is the directory's byte count, right-aligned in 10 characters. For
    // example, "1:x:0:2:" has 8 bytes, giving "         8". A non-empty trailer is used as it
    // stands, for the malformed rows.
    if (trailer.empty()) {
        trailer = std::to_string(directory.size());
        trailer.insert(0, 10 - trailer.size(), ' ');
    }
    // The layout is stored data, then directory, then trailer.
    return bytesOf(data + directory + trailer);
}

}  // namespace

// Each `_data` slot fills the rows that the slot of the same name reads with QFETCH.
class TestArchive : public QObject {
    Q_OBJECT
private slots:
    void membersAreFound_data();
    void membersAreFound();
    void listingGivesEveryMember();
    void damagedArchivesGiveTypedErrors_data();
    void damagedArchivesGiveTypedErrors();
    void fileRoutinesWriteTheMember();
    void readMemberRefusesDamagedContent();
};

void TestArchive::membersAreFound_data() {
    QTest::addColumn<bool>("leftAlignedTrailer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Every row is added twice, so both trailer alignments must give the same member bytes.
    for (bool left : {false, true}) {
        const char* tag = left ? "left-aligned trailer, " : "right-aligned trailer, ";
        QTest::addRow("%sfirst member", tag) << left << "001.txt" << QByteArray("first");
        QTest::addRow("%slast member", tag) << left << "114.txt" << QByteArray("the last member");
        QTest::addRow("%sempty member", tag) << left << "empty.txt" << QByteArray();
        QTest::addRow("%supper case", tag) << left << "A.txt" << QByteArray("upper");
        QTest::addRow("%slower case", tag) << left << "a.txt" << QByteArray("lower");
    }
}

void TestArchive::membersAreFound() {
    QFETCH(bool, leftAlignedTrailer);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    ByteVector archive = leftAlignedTrailer ? leftAligned(sampleArchive()) : sampleArchive();
    // The temporary std::string lasts until the end of the statement, so the c_str pointer stays
    // valid during memberBytes.
    QCOMPARE(toQt(memberBytes(archive, name.toStdString().c_str())), content);
}

void TestArchive::listingGivesEveryMember() {
    const ByteVector archive = sampleArchive();
    MemorySource source(archive);
    auto entries = listMembers(source, "test");
    QCOMPARE(entries.size(), std::size_t(5));
    QCOMPARE(QString::fromStdString(entries.front().name), QStringLiteral("001.txt"));
    QCOMPARE(entries.front().offset, std::uint64_t(0));
    // The last member ends exactly where the directory begins.
    const std::string text(archive.begin(), archive.end());
    // The directory opens with the count and the first name, "5:001.txt:". No member's content
    // contains that text, so its first match is where the directory starts.
    QCOMPARE(entries.back().offset + entries.back().size, std::uint64_t(text.find("5:001.txt:")));
}

void TestArchive::damagedArchivesGiveTypedErrors_data() {
    QTest::addColumn<ByteVector>("archive");
    QTest::addColumn<int>("number");
    // Five bytes cannot hold the 10-byte trailer.
    QTest::newRow("shorter than the trailer") << bytesOf("12345") << int(kErrInputPastEnd);
    QTest::newRow("trailer without digits") << withDirectory("ab", "1:x:0:2:", "  garbage ") << int(kErrTypeMismatch);
    // With no data, the claimed 9999 directory bytes would start before byte 0.
    QTest::newRow("directory before the file start")
        << withDirectory("", "1:x:0:2:", "      9999") << int(kErrInputPastEnd);
    // The 5000 spaces bring the directory to 5008 bytes, and this row expects that size to be
    // refused.
    QTest::newRow("directory over 5000 bytes")
        << withDirectory("ab", "1:x:0:2:" + std::string(5000, ' ')) << int(kErrInputPastEnd);
    QTest::newRow("count not a number") << withDirectory("ab", "one:x:0:2:") << int(kErrTypeMismatch);
    QTest::newRow("member missing") << withDirectory("ab", "1:y:0:2:") << int(kErrSubscriptOutOfRange);
    // The count promises nine names, but only one follows.
    QTest::newRow("count larger than the names") << withDirectory("ab", "9:y:") << int(kErrSubscriptOutOfRange);
    // Two names are listed, and the numbers after them run out before the list is complete.
    QTest::newRow("size list runs out") << withDirectory("ab", "2:w:x:0:0:5:") << int(kErrInputPastEnd);
    QTest::newRow("size not a number") << withDirectory("ab", "1:x:0:2b:") << int(kErrTypeMismatch);
    QTest::newRow("negative size") << withDirectory("ab", "1:x:0:-2:") << int(kErrTypeMismatch);
    QTest::newRow("size past the data") << withDirectory("ab", "1:x:0:3:") << int(kErrInputPastEnd);
    // A 20-digit size is reported as a type mismatch, not as data past the end.
    QTest::newRow("huge size") << withDirectory("ab", "1:x:0:99999999999999999999:") << int(kErrTypeMismatch);
    QTest::newRow("no colon after the last size") << withDirectory("ab", "1:x:0:2") << int(kErrInputPastEnd);
}

void TestArchive::damagedArchivesGiveTypedErrors() {
    QFETCH(ByteVector, archive);
    QFETCH(int, number);
    MemorySource source(archive);
    try {
        // Every row looks up "x". Rows whose directory lists "x" only fail on the damage itself.
        locateMember(source, "x", "test");
        QFAIL("no error");
    } catch (const ContentError& e) {
        QCOMPARE(e.number(), number);
        QVERIFY(!e.description().empty());
    }
}

void TestArchive::fileRoutinesWriteTheMember() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    replaceFile(folder / "raw.dat", sampleArchive(), "test");
    // This member is stored as an encoded stream, so decodeMember must decode it, while
    // extractMember copies a member's bytes as they are.
    replaceFile(folder / "packed.dat", buildArchive({{"001.txt", encodeStream(bytesOf("decoded text, decoded text"))}}),
                "test");

    extractMember(folder / "raw.dat", "114.txt", folder);
    extractMember(folder / "raw.dat", "114.txt", folder);  // the second write replaces the first
    QCOMPARE(toQt(readWholeFile(folder / "114.txt", "test")), QByteArray("the last member"));
    extractMember(folder / "raw.dat", "empty.txt", folder);
    // An empty member still produces a file, of zero bytes.
    QCOMPARE(std::filesystem::file_size(folder / "empty.txt"), std::uintmax_t(0));
    decodeMember(folder / "packed.dat", "001.txt", folder);
    QCOMPARE(toQt(readWholeFile(folder / "001.txt", "test")), QByteArray("decoded text, decoded text"));

    try {
        // A missing archive file is reported as kErrFileNotFound.
        extractMember(folder / "absent.dat", "001.txt", folder);
        QFAIL("no error");
    } catch (const ContentError& e) {
        QCOMPARE(e.number(), int(kErrFileNotFound));
    }
}

void TestArchive::readMemberRefusesDamagedContent() {
    QTemporaryDir dir;
    const std::filesystem::path archive = std::filesystem::path(dir.path().toStdString()) / "p.dat";
    ByteVector stream = encodeStream(bytesOf("a translation line, and another translation line"));
    stream[4] ^= 0x21;  // the check byte
    replaceFile(archive, buildArchive({{"002.txt", stream}}), "test");
    // A raw read returns the stored stream unchanged, so the damaged check byte goes unnoticed.
    QCOMPARE(readMember(archive, "002.txt", MemberKind::Raw).size(), stream.size());
    try {
        // A compressed read decodes the stream and compares the check byte, so the flipped byte
        // raises the checksum error.
        readMember(archive, "002.txt", MemberKind::Compressed);
        QFAIL("no error");
    } catch (const ContentError& e) {
        QCOMPARE(QString::fromStdString(e.description()), QString(kChecksumText));
    }
}

// The moc include below is needed because this .cpp file defines a Q_OBJECT class.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
