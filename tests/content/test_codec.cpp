/*
 * Tests HuffmanCodec and the stream functions: exact writer bytes for small inputs, round trips of
 * large and skewed inputs, and how the label picks stored, compressed or an error. It also covers
 * streams shorter than the header, damaged streams whose output must stay bounded and be reported
 * as not intact, checksum reporting, and the string and file forms with their 1-based positions.
 */
#include "TestBytes.h"
#include "content/Compress.h"
#include "content/ContentError.h"

#include <QtTest>
#include <random>

using namespace sarovend;

namespace {

// Weights 1, 1, 2, 3, 5, ...: a maximally deep tree, so codes run far past the decoder's
// lookup table and are finished bit by bit.
ByteVector fibonacciInput() {
    // Value 0 appears once, value 1 once, value 2 twice, value 3 three times, value 4 five times,
    // and so on. The 22 values add up to 46367 bytes.
    ByteVector input;
    std::uint64_t a = 1, b = 1;
    for (int value = 0; value < 22; ++value) {
        for (std::uint64_t k = 0; k < a; ++k) input.push_back(static_cast<std::uint8_t>(value));
        std::uint64_t next = a + b;
        a = b;
        b = next;
    }
    // A fixed seed keeps the shuffled order the same from run to run.
    std::mt19937 rng(7);
    std::shuffle(input.begin(), input.end(), rng);
    return input;
}

// Random words are joined by spaces, and about one in twelve is followed by ".\r\n". The text is
// then cut to exactly size bytes, possibly mid-word.
ByteVector englishText(std::size_t size) {
    static const char* words[] = {"the", "of", "and", "to", "in", "that", "Allah", "is", "who", "they",
                                  "He", "those", "believe", "Lord", "them", "a", "not", "for", "upon", "said"};
    std::mt19937 rng(42);
    std::string text;
    while (text.size() < size) {
        // rng() % 20 picks among the 20 entries of words.
        text += words[rng() % 20];
        text += (rng() % 12 == 0) ? ".\r\n" : " ";
    }
    text.resize(size);
    return bytesOf(text);
}

}  // namespace

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    void writerOutputIsExact_data();
    void writerOutputIsExact();
    void roundTripKeepsEveryInput_data();
    void roundTripKeepsEveryInput();
    void identification_data();
    void identification();
    void unknownKindIsRejectedAndLeavesTheArray();
    void streamShorterThanHeader_data();
    void streamShorterThanHeader();
    void damagedStreamsGiveShortOutput_data();
    void damagedStreamsGiveShortOutput();
    void checksumMismatchKeepsBytesAndReports();
    void stringAndFileForms();
};

void TestCodec::writerOutputIsExact_data() {
    QTest::addColumn<ByteVector>("input");
    QTest::addColumn<ByteVector>("stream");

    ByteVector repeated(100, 'a');
    // Input with a single distinct value is written stored: the 4-byte "HE0\r" label plus the raw
    // bytes, 4 + 100 = 104 bytes.
    QTest::newRow("one value: stored, 104 bytes") << repeated << bytesOf("HE0\r" + std::string(100, 'a'));
    QTest::newRow("single byte") << bytesOf("x") << bytesOf("HE0\rx");
    // Empty input becomes the bare 4-byte writer label with no header.
    QTest::newRow("empty") << ByteVector{} << bytesOf("SV \r");
    // a = 0, b = 1; code bits 0,1 -> 0x02; data 0,0,1 -> 0x04.
    QTest::newRow("two values") << bytesOf("aab")
                                << hexBytes("5356200d 62 03000000 0200 6101 6201 02 04");
    // Weights 3, 2, 1: the last leaf replaces A, so value 2 gets "10" and value 1 "11".
    QTest::newRow("candidate swap") << ByteVector{0, 0, 0, 1, 1, 2}
                                    << hexBytes("5356200d 02 06000000 0300 0001 0102 0202 0e f800");
    // Four equal weights: two-bit codes; the code bits fill exactly one byte.
    QTest::newRow("code bits end on a byte") << bytesOf("abcd")
                                             << hexBytes("5356200d 04 04000000 0400 6102 6202 6302 6402 d8 d8");

    // 256 values once each: a balanced tree whose codes are the values' bits from the top
    // bit down, so every packed code byte is the value with its bits reversed.
    ByteVector all(256), expected = hexBytes("5356200d 00 00010000 0001");
    // The expected header above has checksum 0 because 0..255 XOR to zero, length 0x100 = 256, and
    // 256 pairs.
    for (int v = 0; v < 256; ++v) all[v] = static_cast<std::uint8_t>(v);
    for (int v = 0; v < 256; ++v) {
        expected.push_back(static_cast<std::uint8_t>(v));
        // Each pair is the value and its code length, 8 bits for every value.
        expected.push_back(8);
    }
    // Bits are packed from each byte's low bit upward, so a code written top bit first lands
    // reversed; for example, value 1 gives 0x80.
    auto reversed = [](int v) {
        int r = 0;
        for (int i = 0; i < 8; ++i)
            if (v & (1 << i)) r |= 0x80 >> i;
        return static_cast<std::uint8_t>(r);
    };
    // With 8-bit codes, the code section and the data section each take exactly 256 bytes.
    for (int round = 0; round < 2; ++round)  // code bits, then data bits
        for (int v = 0; v < 256; ++v) expected.push_back(reversed(v));
    QTest::newRow("all 256 values") << all << expected;
}

void TestCodec::writerOutputIsExact() {
    QFETCH(ByteVector, input);
    QFETCH(ByteVector, stream);
    // The codec works in place, so a copy is encoded and then decoded back. Afterwards the decode
    // must also report itself intact.
    ByteVector bytes = input;
    HuffmanCodec codec;
    codec.encodeByte(bytes, bytes.size());
    QCOMPARE(toQt(bytes), toQt(stream));
    codec.decodeByte(bytes, bytes.size());
    QCOMPARE(toQt(bytes), toQt(input));
    QVERIFY(codec.lastDecodeIntact());
}

void TestCodec::roundTripKeepsEveryInput_data() {
    QTest::addColumn<ByteVector>("input");
    QTest::newRow("english text, 100 KB") << englishText(100000);
    QTest::newRow("long codes (Fibonacci weights)") << fibonacciInput();
    std::mt19937 rng(3);
    ByteVector noise(5000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    QTest::newRow("random bytes") << noise;
    ByteVector skewed(3000, 'e');
    // Every 97th byte is overwritten with i % 251; for example, i = 291 gives 40. Everything else
    // stays 'e'.
    for (int i = 0; i < 3000; i += 97) skewed[i] = static_cast<std::uint8_t>(i % 251);
    QTest::newRow("one dominant value") << skewed;
}

void TestCodec::roundTripKeepsEveryInput() {
    QFETCH(ByteVector, input);
    ByteVector stream = encodeStream(input);
    DecodeStatus status;
    QCOMPARE(toQt(decodeStream(stream, &status)), toQt(input));
    QVERIFY(status.intact());
    // A stream read through the "HE3" label decodes the same as the writer's "SV " label.
    if (stream[0] == 'S') {
        stream[0] = 'H';
        stream[1] = 'E';
        stream[2] = '3';
        QCOMPARE(toQt(decodeStream(stream)), toQt(input));
    }
}

void TestCodec::identification_data() {
    QTest::addColumn<ByteVector>("stream");
    QTest::addColumn<ByteVector>("decoded");
    // These are the "two values" stream bytes after the label: checksum, length 3, two pairs, code
    // bits and data.
    const ByteVector body = hexBytes("62 03000000 0200 6101 6201 02 04");
    auto with = [&](const char* id) {
        ByteVector s = bytesOf(id);
        s.insert(s.end(), body.begin(), body.end());
        return s;
    };
    QTest::newRow("HE0 stored") << bytesOf("HE0\rhello") << bytesOf("hello");
    QTest::newRow("HE0 stored, empty") << bytesOf("HE0\r") << ByteVector{};
    QTest::newRow("HE3 compressed") << with("HE3\r") << bytesOf("aab");
    QTest::newRow("writer's label") << with("SV \r") << bytesOf("aab");
    // A label not of the form "HE?\r" is decoded as compressed. A label starting with "HE" but
    // lacking a carriage return in the fourth byte is also decoded as compressed.
    QTest::newRow("anything else") << with("abcd") << bytesOf("aab");
    QTest::newRow("HE without carriage return") << with("HE9x") << bytesOf("aab");
}

void TestCodec::identification() {
    QFETCH(ByteVector, stream);
    QFETCH(ByteVector, decoded);
    HuffmanCodec codec;
    codec.decodeByte(stream, stream.size());
    QCOMPARE(toQt(stream), toQt(decoded));
}

void TestCodec::unknownKindIsRejectedAndLeavesTheArray() {
    struct Case {
        ByteVector stream;
        bool identification;  // else: too short to identify
    };
    // "HE" with an unknown third byte and a carriage return is an identification error; streams
    // under 4 bytes are rejected as too short.
    const Case cases[] = {{bytesOf("HE9\rabcdefghijkl"), true},
                          {ByteVector{'H', 'E', 0, 13}, true},
                          {bytesOf("HE"), false},
                          {ByteVector{}, false}};
    HuffmanCodec codec;
    for (const Case& c : cases) {
        ByteVector stream = c.stream;
        try {
            codec.decodeByte(stream, stream.size());
            QFAIL("no error");
        } catch (const ContentError& e) {
            QCOMPARE(QString::fromStdString(e.source()), QStringLiteral("HuffmanDecode()"));
            if (c.identification) {
                // The error number and text are checked only for identification errors; short
                // streams are checked by their source alone.
                QCOMPARE(e.number(), kObjectErrorBase);
                QCOMPARE(QString::fromStdString(e.description()), QString(kIdentificationText));
            }
        }
        // A rejected stream must leave the caller's array untouched.
        QCOMPARE(toQt(stream), toQt(c.stream));
    }
}

// A compressed stream shorter than its 11-byte fixed header decodes to nothing. Cut inside
// that header it is not intact; the writer's stream of an empty input is.
void TestCodec::streamShorterThanHeader_data() {
    QTest::addColumn<ByteVector>("stream");
    QTest::addColumn<bool>("intact");
    const ByteVector written = encodeStream(bytesOf("aab"));
    auto head = [](ByteVector bytes, std::size_t n) {
        bytes.resize(n);
        return bytes;
    };
    ByteVector labelled = written;
    labelled[0] = 'H';
    labelled[1] = 'E';
    labelled[2] = '3';
    // Cuts of 4 to 10 bytes all end inside the 11-byte fixed header.
    for (std::size_t cut = 4; cut < 11; ++cut) QTest::addRow("HE3 cut to %zu bytes", cut) << head(labelled, cut) << false;
    QTest::newRow("writer's label cut to 9 bytes") << head(written, 9) << false;
    // An unknown label is read as compressed, so 4 bytes are still too short to be intact.
    QTest::newRow("other label, 4 bytes") << bytesOf("abcd") << false;
    QTest::newRow("writer's empty stream") << encodeStream(ByteVector{}) << true;
    // A whole header announcing length 0 decodes to nothing and counts as intact.
    QTest::newRow("length 0, whole header") << hexBytes("5356200d 00 00000000 0100 6101 00") << true;
}

void TestCodec::streamShorterThanHeader() {
    QFETCH(ByteVector, stream);
    QFETCH(bool, intact);
    HuffmanCodec codec;
    codec.decodeByte(stream, stream.size());
    QVERIFY(stream.empty());
    QCOMPARE(codec.lastDecodeIntact(), intact);
    bool raised = false;
    try {
        codec.checkLastDecode();
    } catch (const ContentError& e) {
        raised = true;
        QCOMPARE(QString::fromStdString(e.description()), QString(kChecksumText));
    }
    // checkLastDecode must raise exactly when the decode was not intact.
    QCOMPARE(raised, !intact);
}

void TestCodec::damagedStreamsGiveShortOutput_data() {
    QTest::addColumn<ByteVector>("stream");
    QTest::addColumn<int>("maxOutput");
    ByteVector good = encodeStream(englishText(20000));
    // Keeps the first half of a valid stream, so the decode must end short of 20000 bytes.
    ByteVector truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    QTest::newRow("truncated data") << truncated << 20000;
    ByteVector longer = good;
    // The four length bytes become 0x7f7f7f7f, about 2.1 billion. Every code takes at least one
    // bit, so the output stays within 8 bytes per stream byte.
    longer[5] = longer[6] = longer[7] = longer[8] = 0x7f;  // claims about 2 GB
    QTest::newRow("length far larger than the data") << longer << 8 * static_cast<int>(good.size());
    // Codes "0" and "0" for two values: the second overwrites the first, bit 1 leads nowhere.
    QTest::newRow("colliding codes") << hexBytes("5356200d 00 10000000 0200 6101 6201 00 ff") << 8;
    // Code "0" is a prefix of "01": decoding stops at the shorter code's value.
    QTest::newRow("prefix codes") << hexBytes("5356200d 00 10000000 0200 6101 6202 04 00") << 8;
    // 256 codes of 255 bits cannot fit a 512-node tree.
    ByteVector huge = hexBytes("5356200d 00 10000000 0001");
    // The header above announces 0x0100 = 256 pairs, each with code length 255.
    for (int v = 0; v < 256; ++v) {
        huge.push_back(static_cast<std::uint8_t>(v));
        huge.push_back(255);
    }
    // 0x5a filler supplies code and data bits beyond the pairs.
    huge.resize(huge.size() + 256 * 32 + 16, 0x5a);
    QTest::newRow("code table overflowing the tree") << huge << 16;
    // The header announces 255 pairs but holds only one, so nothing may be decoded.
    QTest::newRow("pairs past the end") << hexBytes("5356200d 00 10000000 ff00 6101") << 0;
}

void TestCodec::damagedStreamsGiveShortOutput() {
    QFETCH(ByteVector, stream);
    QFETCH(int, maxOutput);
    DecodeStatus status;
    ByteVector out = decodeStream(stream, &status);
    // Damaged input must give bounded output and must never be reported as intact.
    QVERIFY(out.size() <= static_cast<std::size_t>(maxOutput));
    QVERIFY(!status.intact());
}

void TestCodec::checksumMismatchKeepsBytesAndReports() {
    ByteVector stream = encodeStream(bytesOf("the recitation of the verse"));
    // Flipping bits in byte 4, the checksum, leaves the code and data sections untouched.
    stream[4] ^= 0x55;
    HuffmanCodec codec;
    codec.decodeByte(stream, stream.size());
    // The decoded bytes are kept even though the checksum fails.
    QCOMPARE(toQt(stream), QByteArray("the recitation of the verse"));
    QVERIFY(!codec.lastDecodeIntact());
    try {
        codec.checkLastDecode();
        QFAIL("no error");
    } catch (const ContentError& e) {
        // This source text differs from the "HuffmanDecode()" source of identification errors.
        QCOMPARE(QString::fromStdString(e.source()), QStringLiteral("clsHuffman.Decode()"));
        QCOMPARE(QString::fromStdString(e.description()),
                 QStringLiteral("The data might be corrupted (checksum did not match expected value)"));
    }
}

void TestCodec::stringAndFileForms() {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    HuffmanCodec codec;
    std::string text = "In the name of Allah, the Beneficent, the Merciful.";
    codec.encodeString(text);
    // encodeString replaces the text with a stream starting with the writer's label.
    QVERIFY(text.rfind("SV \r", 0) == 0);
    // decodeString restores the text and also writes it to the given file.
    codec.decodeString(text, folder / "out.txt");
    QCOMPARE(QString::fromStdString(text), QStringLiteral("In the name of Allah, the Beneficent, the Merciful."));
    QFile written(QString::fromStdString((folder / "out.txt").string()));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray(text.c_str()));

    // encodeFile and addFiles write at a 1-based position and keep the rest of the file.
    replaceFile(folder / "src", bytesOf("aab"), "test");
    replaceFile(folder / "dest", bytesOf("0123456789"), "test");
    // At 1-based position 3, addFiles puts the raw "aab" over bytes 3 to 5, giving "01aab56789",
    // with a lastSize of 3.
    codec.addFiles(folder / "src", folder / "dest", "3");
    QCOMPARE(QString::fromStdString(codec.lastSize), QStringLiteral("3"));
    // encodeFile writes the encoded "aab" from position 11. That is 17 bytes: label 4, checksum 1,
    // length 4, pair count 2, pairs 4, code bits 1 and data 1.
    codec.encodeFile(folder / "src", folder / "dest", "11");
    QCOMPARE(QString::fromStdString(codec.lastSize), QStringLiteral("17"));
    ByteVector dest = readWholeFile(folder / "dest", "test");
    QCOMPARE(toQt(ByteVector(dest.begin(), dest.begin() + 10)), QByteArray("01aab56789"));
    QCOMPARE(toQt(ByteVector(dest.begin() + 10, dest.end())), toQt(encodeStream(bytesOf("aab"))));

    // Both writers must raise the same error for a missing source.
    for (auto call : {&HuffmanCodec::encodeFile, &HuffmanCodec::addFiles}) {
        try {
            (codec.*call)(folder / "missing", folder / "dest", "1");
            QFAIL("no error");
        } catch (const ContentError& e) {
            QCOMPARE(QString::fromStdString(e.description()), QStringLiteral("Source file does not exist"));
            QCOMPARE(e.number(), kObjectErrorBase);
        }
    }
    // decodeFile writes the decoded bytes to the path and sets fileDecoded.
    codec.decodeFile(folder / "decoded", encodeStream(bytesOf("abcabc")));
    QVERIFY(codec.fileDecoded);
    QCOMPARE(toQt(readWholeFile(folder / "decoded", "test")), QByteArray("abcabc"));
}

QTEST_GUILESS_MAIN(TestCodec)
#include "test_codec.moc"
