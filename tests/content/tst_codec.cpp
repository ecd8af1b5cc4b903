#include "BitwiseDecoder.h"
#include "TestBytes.h"
#include "content/Compress.h"
#include "content/ContentError.h"

#include <QtTest>
#include <map>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

using namespace sarovend;

namespace {

// Weights 1, 1, 2, 3, 5, ...: a maximally deep tree, so codes run far past the decoder's
// lookup table and are finished bit by bit.
ByteVector fibonacciInput() {
    ByteVector input;
    std::uint64_t a = 1, b = 1;
    for (int value = 0; value < 22; ++value) {
        for (std::uint64_t k = 0; k < a; ++k) input.push_back(static_cast<std::uint8_t>(value));
        std::uint64_t next = a + b;
        a = b;
        b = next;
    }
    std::mt19937 rng(7);
    std::shuffle(input.begin(), input.end(), rng);
    return input;
}

ByteVector englishText(std::size_t size) {
    static const char* words[] = {"the", "of",    "and",     "to",   "in",   "that", "Allah", "is",  "who",  "they",
                                  "He",  "those", "believe", "Lord", "them", "a",    "not",   "for", "upon", "said"};
    std::mt19937 rng(42);
    std::string text;
    while (text.size() < size) {
        text += words[rng() % 20];
        text += (rng() % 12 == 0) ? ".\r\n" : " ";
    }
    text.resize(size);
    return bytesOf(text);
}

// A copy of some bytes ending where readable memory ends: the page after them cannot be read,
// so a decoder reading past its input crashes the test.
class GuardedBytes {
public:
    explicit GuardedBytes(const ByteVector& bytes) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        mapped_ = (bytes.size() / page + 2) * page;
        void* map = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) qFatal("mmap failed");
        base_ = static_cast<std::uint8_t*>(map);
        if (mprotect(base_ + mapped_ - page, page, PROT_NONE) != 0) qFatal("mprotect failed");
        bytes_ = {base_ + mapped_ - page - bytes.size(), bytes.size()};
        std::copy(bytes.begin(), bytes.end(), base_ + mapped_ - page - bytes.size());
    }
    ~GuardedBytes() { munmap(base_, mapped_); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::uint8_t* base_ = nullptr;
    std::size_t mapped_ = 0;
    std::span<const std::uint8_t> bytes_;
};

ByteVector decodeGuarded(const ByteVector& stream, DecodeStatus* status) {
    const GuardedBytes guarded(stream);
    return decodeStream(guarded.bytes(), status);
}

// Bits packed into bytes from the least significant bit up, as streams hold them.
class BitPacker {
public:
    void put(std::string_view bits) {
        for (char bit : bits) {
            if (used_ == 8) {
                bytes_.push_back(0);
                used_ = 0;
            }
            if (bit == '1') bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1u << used_));
            ++used_;
        }
    }
    const ByteVector& bytes() const { return bytes_; }

private:
    ByteVector bytes_;
    int used_ = 8;
};

using CodeBook = std::map<int, std::string>;  // value -> its code, first bit first

// A compressed stream with the codes of `book` and the data bits `data`, announcing `length`
// bytes whose check byte is `check`.
ByteVector craftStream(const CodeBook& book, const ByteVector& data, std::uint32_t length, std::uint8_t check) {
    ByteVector stream{'H', 'E', '3', 13, check};
    appendInt32LE(stream, length);
    appendInt16LE(stream, static_cast<int>(book.size()));
    BitPacker codeBits;
    for (const auto& [value, code] : book) {
        stream.push_back(static_cast<std::uint8_t>(value));
        stream.push_back(static_cast<std::uint8_t>(code.size()));
        codeBits.put(code);
    }
    stream.insert(stream.end(), codeBits.bytes().begin(), codeBits.bytes().end());
    stream.insert(stream.end(), data.begin(), data.end());
    return stream;
}

// The whole stream of `symbols` under `book`.
ByteVector encodeWith(const CodeBook& book, const ByteVector& symbols) {
    BitPacker data;
    std::uint8_t check = 0;
    for (std::uint8_t symbol : symbols) {
        data.put(book.at(symbol));
        check ^= symbol;
    }
    return craftStream(book, data.bytes(), static_cast<std::uint32_t>(symbols.size()), check);
}

// Codes of every length up to the longest a stream can hold: value v < 255 gets v ones and a
// zero, 255 gets 255 ones; 511 tree nodes, nearly all the decoder allows.
CodeBook longestCodes() {
    CodeBook book;
    for (int v = 0; v < 255; ++v) book[v] = std::string(static_cast<std::size_t>(v), '1') + '0';
    book[255] = std::string(255, '1');
    return book;
}

// Symbols for longestCodes(): mostly codes of one to six bits, every 25th of 250 bits or more.
ByteVector longCodeSymbols(std::size_t count) {
    std::mt19937 rng(11);
    ByteVector symbols(count);
    for (std::size_t i = 0; i < count; ++i)
        symbols[i] = static_cast<std::uint8_t>(i % 25 == 24 ? 250 + rng() % 6 : rng() % 6);
    return symbols;
}

// Eight values with three-bit codes; `count` symbols of them.
std::pair<CodeBook, ByteVector> threeBitCodes(std::size_t count) {
    CodeBook book;
    for (int v = 0; v < 8; ++v)
        for (int bit = 0; bit < 3; ++bit) book['a' + v] += (v >> bit & 1) ? '1' : '0';
    ByteVector symbols(count);
    for (std::size_t i = 0; i < count; ++i) symbols[i] = static_cast<std::uint8_t>('a' + (i * 5 + i / 7) % 8);
    return {book, symbols};
}

// The code lengths a stream lists, and where its code bits and data bits start.
struct CodeTable {
    std::array<int, 256> length{};
    std::size_t codeStart = 0;
    std::size_t dataStart = 0;
};

CodeTable codeTableOf(const ByteVector& stream) {
    CodeTable table;
    const std::size_t pairs = readUInt16LE(&stream[9]);
    std::size_t codeBits = 0;
    for (std::size_t k = 0; k < pairs; ++k) {
        table.length[stream[11 + 2 * k]] = stream[12 + 2 * k];
        codeBits += stream[12 + 2 * k];
    }
    table.codeStart = 11 + 2 * pairs;
    table.dataStart = table.codeStart + (codeBits + 7) / 8;
    return table;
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
    void craftedStreamsDecodeExactly_data();
    void craftedStreamsDecodeExactly();
    void truncatedStreamsKeepTheWholeCodes_data();
    void truncatedStreamsKeepTheWholeCodes();
    void damagedStreamsDecodeAsTheBitwiseWalk_data();
    void damagedStreamsDecodeAsTheBitwiseWalk();
    void checksumMismatchKeepsBytesAndReports();
    void stringAndFileForms();
};

void TestCodec::writerOutputIsExact_data() {
    QTest::addColumn<ByteVector>("input");
    QTest::addColumn<ByteVector>("stream");

    ByteVector repeated(100, 'a');
    QTest::newRow("one value: stored, 104 bytes") << repeated << bytesOf("HE0\r" + std::string(100, 'a'));
    QTest::newRow("single byte") << bytesOf("x") << bytesOf("HE0\rx");
    QTest::newRow("empty") << ByteVector{} << bytesOf("SV \r");
    // a = 0, b = 1; code bits 0,1 -> 0x02; data 0,0,1 -> 0x04.
    QTest::newRow("two values") << bytesOf("aab") << hexBytes("5356200d 62 03000000 0200 6101 6201 02 04");
    // Weights 3, 2, 1: the last leaf replaces A, so value 2 gets "10" and value 1 "11".
    QTest::newRow("candidate swap") << ByteVector{0, 0, 0, 1, 1, 2}
                                    << hexBytes("5356200d 02 06000000 0300 0001 0102 0202 0e f800");
    // Four equal weights: two-bit codes; the code bits fill exactly one byte.
    QTest::newRow("code bits end on a byte")
        << bytesOf("abcd") << hexBytes("5356200d 04 04000000 0400 6102 6202 6302 6402 d8 d8");

    // 256 values once each: a balanced tree whose codes are the values' bits from the top
    // bit down, so every packed code byte is the value with its bits reversed.
    ByteVector all(256), expected = hexBytes("5356200d 00 00010000 0001");
    for (int v = 0; v < 256; ++v) all[v] = static_cast<std::uint8_t>(v);
    for (int v = 0; v < 256; ++v) {
        expected.push_back(static_cast<std::uint8_t>(v));
        expected.push_back(8);
    }
    auto reversed = [](int v) {
        int r = 0;
        for (int i = 0; i < 8; ++i)
            if (v & (1 << i)) r |= 0x80 >> i;
        return static_cast<std::uint8_t>(r);
    };
    for (int round = 0; round < 2; ++round)  // code bits, then data bits
        for (int v = 0; v < 256; ++v) expected.push_back(reversed(v));
    QTest::newRow("all 256 values") << all << expected;
}

void TestCodec::writerOutputIsExact() {
    QFETCH(ByteVector, input);
    QFETCH(ByteVector, stream);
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
    for (int i = 0; i < 3000; i += 97) skewed[i] = static_cast<std::uint8_t>(i % 251);
    QTest::newRow("one dominant value") << skewed;
    // The data area ends at every position within the last word, where the decoder leaves its
    // 8-byte loads for single bytes.
    for (std::size_t size = 200; size < 224; ++size)
        QTest::addRow("english text, %zu bytes", size) << englishText(size);
    // Around the size from which two lanes decode the stream at once.
    for (std::size_t size : {7800, 7900, 8000, 8100})
        QTest::addRow("english text, %zu bytes", size) << englishText(size);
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
                QCOMPARE(e.number(), kObjectErrorBase);
                QCOMPARE(QString::fromStdString(e.description()), QString(kIdentificationText));
            }
        }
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
    for (std::size_t cut = 4; cut < 11; ++cut)
        QTest::addRow("HE3 cut to %zu bytes", cut) << head(labelled, cut) << false;
    QTest::newRow("writer's label cut to 9 bytes") << head(written, 9) << false;
    QTest::newRow("other label, 4 bytes") << bytesOf("abcd") << false;
    QTest::newRow("writer's empty stream") << encodeStream(ByteVector{}) << true;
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
    QCOMPARE(raised, !intact);
}

void TestCodec::damagedStreamsGiveShortOutput_data() {
    QTest::addColumn<ByteVector>("stream");
    QTest::addColumn<int>("maxOutput");
    ByteVector good = encodeStream(englishText(20000));
    ByteVector truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    QTest::newRow("truncated data") << truncated << 20000;
    ByteVector longer = good;
    longer[5] = longer[6] = longer[7] = longer[8] = 0x7f;  // claims about 2 GB
    QTest::newRow("length far larger than the data") << longer << 8 * static_cast<int>(good.size());
    // Codes "0" and "0" for two values: the second overwrites the first, bit 1 leads nowhere.
    QTest::newRow("colliding codes") << hexBytes("5356200d 00 10000000 0200 6101 6201 00 ff") << 8;
    // Code "0" is a prefix of "01": decoding stops at the shorter code's value.
    QTest::newRow("prefix codes") << hexBytes("5356200d 00 10000000 0200 6101 6202 04 00") << 8;
    // 256 codes of 255 bits cannot fit a 512-node tree.
    ByteVector huge = hexBytes("5356200d 00 10000000 0001");
    for (int v = 0; v < 256; ++v) {
        huge.push_back(static_cast<std::uint8_t>(v));
        huge.push_back(255);
    }
    huge.resize(huge.size() + 256 * 32 + 16, 0x5a);
    QTest::newRow("code table overflowing the tree") << huge << 16;
    QTest::newRow("pairs past the end") << hexBytes("5356200d 00 10000000 ff00 6101") << 0;
}

void TestCodec::damagedStreamsGiveShortOutput() {
    QFETCH(ByteVector, stream);
    QFETCH(int, maxOutput);
    DecodeStatus status;
    ByteVector out = decodeStream(stream, &status);
    QVERIFY(out.size() <= static_cast<std::size_t>(maxOutput));
    QVERIFY(!status.intact());
}

// Streams the writer does not make: codes up to 255 bits, one value alone, codes of one
// length. A stream of at least 4 KB of data is decoded by two lanes at once, the second from
// the middle of the data; with three-bit codes that second lane may start out of step with
// the codes, and never fall into step.
void TestCodec::craftedStreamsDecodeExactly_data() {
    QTest::addColumn<ByteVector>("stream");
    QTest::addColumn<ByteVector>("decoded");
    QTest::addColumn<bool>("intact");

    const ByteVector shortRun = longCodeSymbols(120), longRun = longCodeSymbols(5000);
    QTest::newRow("codes of up to 255 bits") << encodeWith(longestCodes(), shortRun) << shortRun << true;
    QTest::newRow("codes of up to 255 bits, two lanes") << encodeWith(longestCodes(), longRun) << longRun << true;

    const ByteVector q1000(1000, 'q');
    QTest::newRow("one value, code 0") << encodeWith({{'q', "0"}}, q1000) << q1000 << true;
    QTest::newRow("one value, code 1") << encodeWith({{'q', "1"}}, q1000) << q1000 << true;
    const ByteVector q40000(40000, 'q');
    QTest::newRow("one value, two lanes") << encodeWith({{'q', "0"}}, q40000) << q40000 << true;
    QTest::newRow("one value, 7 of 8 bits") << craftStream({{'q', "0"}}, {0x00}, 7, 'q') << ByteVector(7, 'q') << true;
    QTest::newRow("one value, the bits run out")
        << craftStream({{'q', "0"}}, ByteVector(100, 0), 1000, 0) << ByteVector(800, 'q') << false;
    QTest::newRow("one value, a bit leaves the tree")
        << craftStream({{'q', "0"}}, {0x10}, 8, 0) << ByteVector(4, 'q') << false;
    QTest::newRow("one value, the first bit leaves the tree")
        << craftStream({{'q', "1"}}, ByteVector(100, 0), 8, 0) << ByteVector{} << false;

    // 3 * 16000 bits: 6000 data bytes, the second lane starting at bit 24000, on a code.
    // 3 * 16008 bits: 6003 data bytes, the second lane starting at bit 24008, inside one.
    for (std::size_t count : {16000, 16008}) {
        const auto [book, symbols] = threeBitCodes(count);
        QTest::addRow("three-bit codes, %zu symbols", count) << encodeWith(book, symbols) << symbols << true;
    }
}

void TestCodec::craftedStreamsDecodeExactly() {
    QFETCH(ByteVector, stream);
    QFETCH(ByteVector, decoded);
    QFETCH(bool, intact);
    DecodeStatus status;
    QCOMPARE(toQt(decodeGuarded(stream, &status)), toQt(decoded));
    QCOMPARE(status.intact(), intact);
}

// A stream cut short yields every code wholly inside what is left, never reading past it, and
// reports the damage as a checksum error.
void TestCodec::truncatedStreamsKeepTheWholeCodes_data() {
    QTest::addColumn<ByteVector>("stream");
    QTest::addColumn<ByteVector>("symbols");
    QTest::addColumn<int>("cut");
    const ByteVector shortText = englishText(300), longText = englishText(20000), longRun = longCodeSymbols(5000);
    const std::pair<const char*, std::pair<ByteVector, ByteVector>> streams[] = {
        {"english text, 300 bytes", {encodeStream(shortText), shortText}},
        {"english text, 20000 bytes", {encodeStream(longText), longText}},
        {"codes of up to 255 bits", {encodeWith(longestCodes(), longRun), longRun}},
    };
    for (const auto& [name, stream] : streams) {
        for (int cut = 1; cut <= 9; ++cut)
            QTest::addRow("%s, cut by %d", name, cut) << stream.first << stream.second << cut;
        const int half = static_cast<int>(stream.first.size() / 2);
        for (int cut : {half - 1, half, half + 1})
            QTest::addRow("%s, cut by %d (half)", name, cut) << stream.first << stream.second << cut;
    }
}

void TestCodec::truncatedStreamsKeepTheWholeCodes() {
    QFETCH(ByteVector, stream);
    QFETCH(ByteVector, symbols);
    QFETCH(int, cut);
    const std::size_t size = stream.size() - static_cast<std::size_t>(cut);
    const CodeTable table = codeTableOf(stream);
    std::size_t bitsLeft = size > table.dataStart ? (size - table.dataStart) * 8 : 0, whole = 0;
    while (whole < symbols.size() && static_cast<std::size_t>(table.length[symbols[whole]]) <= bitsLeft)
        bitsLeft -= static_cast<std::size_t>(table.length[symbols[whole++]]);

    ByteVector bytes(stream.begin(), stream.begin() + static_cast<long>(size));
    DecodeStatus status;
    QCOMPARE(toQt(decodeGuarded(bytes, &status)),
             toQt(ByteVector(symbols.begin(), symbols.begin() + static_cast<long>(whole))));
    QVERIFY(!status.complete);

    HuffmanCodec codec;
    codec.decodeByte(bytes, size);
    try {
        codec.checkLastDecode();
        QFAIL("no error");
    } catch (const ContentError& e) {
        QCOMPARE(QString::fromStdString(e.source()), QString(kChecksumSource));
        QCOMPARE(QString::fromStdString(e.description()), QString(kChecksumText));
    }
}

// Damage anywhere in a stream read by two lanes: a bit flipped before, at and after the middle
// of the data (where the second lane starts), a wrong length, a changed code. Whatever the
// damage, the output and its status are those of walking the tree bit by bit. In the stream of
// b's, whose code table has a path that leads nowhere ("11"), a flipped bit 5 ends the decoding
// there; just before the middle, that is where the first lane goes code by code to meet the
// second, and the first lane stopped, not going on from the bits after it.
void TestCodec::damagedStreamsDecodeAsTheBitwiseWalk_data() {
    QTest::addColumn<ByteVector>("stream");
    const std::pair<const char*, ByteVector> streams[] = {
        {"english text", encodeStream(englishText(20000))},
        {"codes of up to 255 bits", encodeWith(longestCodes(), longCodeSymbols(5000))},
        {"b's", encodeWith({{'a', "0"}, {'b', "10"}}, ByteVector(20000, 'b'))},
    };
    for (const auto& [name, stream] : streams) {
        const std::size_t dataStart = codeTableOf(stream).dataStart,
                          middle = dataStart + (stream.size() - dataStart) / 2;
        const std::size_t flips[] = {dataStart, dataStart + 100, middle - 9,  middle - 4,         middle - 1,
                                     middle,    middle + 3,      middle + 40, stream.size() - 30, stream.size() - 1};
        for (std::size_t at : flips) {
            for (int bit : {0, 5}) {
                ByteVector damaged = stream;
                damaged[at] ^= static_cast<std::uint8_t>(1u << bit);
                QTest::addRow("%s, bit %d of byte %zu flipped", name, bit, at) << damaged;
            }
        }
        ByteVector code = stream;
        code[codeTableOf(stream).codeStart + 1] ^= 0x40;
        QTest::addRow("%s, a code bit flipped", name) << code;
        const std::int64_t announced = readInt32LE(&stream[5]);
        for (std::int64_t length : {announced - 1, announced + 1, std::int64_t{0x7fffffff}}) {
            ByteVector relabelled = stream, field;
            appendInt32LE(field, length);
            std::copy(field.begin(), field.end(), relabelled.begin() + 5);
            QTest::addRow("%s, length %lld", name, static_cast<long long>(length)) << relabelled;
        }
    }
}

void TestCodec::damagedStreamsDecodeAsTheBitwiseWalk() {
    QFETCH(ByteVector, stream);
    const testing::BitwiseDecoded expected = testing::bitwiseDecode(stream);
    DecodeStatus status;
    QCOMPARE(toQt(decodeGuarded(stream, &status)), toQt(expected.bytes));
    QCOMPARE(status.complete, expected.complete);
    QCOMPARE(status.checksumOk, expected.checksumOk);
}

void TestCodec::checksumMismatchKeepsBytesAndReports() {
    ByteVector stream = encodeStream(bytesOf("the recitation of the verse"));
    stream[4] ^= 0x55;
    HuffmanCodec codec;
    codec.decodeByte(stream, stream.size());
    QCOMPARE(toQt(stream), QByteArray("the recitation of the verse"));
    QVERIFY(!codec.lastDecodeIntact());
    try {
        codec.checkLastDecode();
        QFAIL("no error");
    } catch (const ContentError& e) {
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
    QVERIFY(text.rfind("SV \r", 0) == 0);
    codec.decodeString(text, folder / "out.txt");
    QCOMPARE(QString::fromStdString(text), QStringLiteral("In the name of Allah, the Beneficent, the Merciful."));
    QFile written(QString::fromStdString((folder / "out.txt").string()));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray(text.c_str()));

    // encodeFile and addFiles write at a 1-based position and keep the rest of the file.
    replaceFile(folder / "src", bytesOf("aab"), "test");
    replaceFile(folder / "dest", bytesOf("0123456789"), "test");
    codec.addFiles(folder / "src", folder / "dest", "3");
    QCOMPARE(QString::fromStdString(codec.lastSize), QStringLiteral("3"));
    codec.encodeFile(folder / "src", folder / "dest", "11");
    QCOMPARE(QString::fromStdString(codec.lastSize), QStringLiteral("17"));
    ByteVector dest = readWholeFile(folder / "dest", "test");
    QCOMPARE(toQt(ByteVector(dest.begin(), dest.begin() + 10)), QByteArray("01aab56789"));
    QCOMPARE(toQt(ByteVector(dest.begin() + 10, dest.end())), toQt(encodeStream(bytesOf("aab"))));

    for (auto call : {&HuffmanCodec::encodeFile, &HuffmanCodec::addFiles}) {
        try {
            (codec.*call)(folder / "missing", folder / "dest", "1");
            QFAIL("no error");
        } catch (const ContentError& e) {
            QCOMPARE(QString::fromStdString(e.description()), QStringLiteral("Source file does not exist"));
            QCOMPARE(e.number(), kObjectErrorBase);
        }
    }
    codec.decodeFile(folder / "decoded", encodeStream(bytesOf("abcabc")));
    QVERIFY(codec.fileDecoded);
    QCOMPARE(toQt(readWholeFile(folder / "decoded", "test")), QByteArray("abcabc"));
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
