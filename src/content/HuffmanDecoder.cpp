// Table-driven decoding of HE3 streams.
//
// The decoding tree is built exactly as the format's reference reader builds it (codes inserted
// in increasing byte value, a later identical code overwriting an earlier one, a node holding a
// value ending the walk even when it has children). From that tree a lookup table indexed by
// the next kTableBits stream bits gives up to kMaxBytesPerEntry decoded bytes at once; codes
// longer than the table continue bit by bit from the tree node the table reached. A long stream
// is decoded by two lanes at once, from its start and from its middle (see TwoLanes).
//
// Whatever path decodes a code (a table entry, the bit-by-bit walk, either lane), the output is
// that of walking the tree from the root, code after code, until the announced length is out,
// the bits run out inside a code or a path leaves the tree.

#include "content/Compress.h"
#include "content/ContentError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace sarovend {
namespace {

static_assert(std::endian::native == std::endian::little, "the decoder reads stream words as little-endian");

constexpr int kMaxNodes = 512;

// ---- The code tree -------------------------------------------------------------------------

struct Node {
    std::int16_t child1 = -1;
    std::int16_t child0 = -1;
    std::int16_t value = -1;
};

struct CodeTree {
    std::array<Node, kMaxNodes> nodes{};
    int nodeCount = 1;

    // Adds one code (bits first to last); a code that would need more than kMaxNodes nodes
    // is dropped, so its bytes cannot be decoded.
    void insertCode(int value, const std::uint8_t* bits, int length) {
        int node = 0;
        for (int i = 0; i < length; ++i) {
            std::int16_t& next = bits[i] ? nodes[node].child1 : nodes[node].child0;
            if (next < 0) {
                if (nodeCount >= kMaxNodes) return;
                next = static_cast<std::int16_t>(nodeCount++);
            }
            node = next;
        }
        nodes[node].value = static_cast<std::int16_t>(value);
    }
    int child(int node, int bit) const { return bit ? nodes[node].child1 : nodes[node].child0; }
    bool isLeaf(int node) const { return nodes[node].value >= 0; }
};

// ---- The lookup table ----------------------------------------------------------------------
//
// One 64-bit entry for every value of the next kTableBits stream bits (the first stream bit is
// the index's least significant bit); 2048 entries, 16 KB, so the table stays in the first-level
// cache next to the streams going through it:
//
//   bits  0-5    bits the entry consumes. The bit buffer is shifted right by the entry itself:
//                bits 6-7 are always zero, so the low byte is the shift count.
//   bits  8-10   bytes decoded, 0 to kMaxBytesPerEntry
//   bits 16-63   the decoded bytes, the first in bits 16-23; unused bytes are zero, so the
//                entry shifted right by 16 is ready to be stored as one 8-byte word.
//
// An entry decodes as many whole codes as fit in kTableBits bits, at most kMaxBytesPerEntry; a
// path that leaves the tree ends it early. An entry that decodes no byte is either
//   a dead end:  all zero; the first code's path leaves the tree
//   a long code: consumes kTableBits bits; bits 16-31 hold the tree node reached, from which
//                the code goes on bit by bit.

constexpr int kTableBits = 11;
constexpr std::uint32_t kTableSize = 1u << kTableBits;
constexpr std::uint64_t kTableMask = kTableSize - 1;
constexpr int kMaxBytesPerEntry = 6;
constexpr std::uint64_t kDeadEnd = 0;

constexpr int bitsUsed(std::uint64_t entry) { return static_cast<int>(entry & 63u); }
constexpr int bytesIn(std::uint64_t entry) { return static_cast<int>((entry >> 8) & 7u); }
constexpr std::uint64_t bytesOf(std::uint64_t entry) { return entry >> 16; }
constexpr int longCodeNode(std::uint64_t entry) { return static_cast<int>((entry >> 16) & 0xFFFFu); }

// One code of `length` bits decoding `value`.
constexpr std::uint64_t codeEntry(int value, int length) {
    return static_cast<std::uint64_t>(value) << 16 | std::uint64_t{1} << 8 | static_cast<std::uint64_t>(length);
}
constexpr std::uint64_t longCodeEntry(int node) {
    return static_cast<std::uint64_t>(kTableBits) | static_cast<std::uint64_t>(node) << 16;
}

class LookupTable {
public:
    explicit LookupTable(const CodeTree& tree);
    std::uint64_t operator[](std::uint64_t bits) const { return entries_[bits & kTableMask]; }

private:
    // A code of at most kTableBits bits; `path` holds its bits, the first in bit 0.
    struct Code {
        std::uint16_t path;
        std::uint8_t length;
        std::uint8_t value;
    };
    // A path of kTableBits bits that ends inside the tree, at `node`, without ending a code.
    struct LongPath {
        std::uint16_t path;
        std::int16_t node;
    };

    void collectPaths(const CodeTree& tree);
    void fillFrom(int bits, std::uint64_t* table, const std::uint64_t* shorter) const;
    std::uint64_t prepend(std::uint64_t code, std::uint64_t rest) const;

    std::array<Code, 256> codes_;  // shortest first
    int codeCount_ = 0;
    std::array<LongPath, kMaxNodes> longPaths_;
    int longPathCount_ = 0;
    std::array<int, 256> codeLength_{};
    std::array<std::uint64_t, kTableSize> entries_;
};

// The table for kTableBits bits is made from the tables for fewer bits, each an array of
// entries built alike but decoding only that many bits: an index whose first code is `code`
// decodes that code, then what the table for the bits left gives for the bits that follow.
// So each entry costs a few instructions in a tight loop rather than a walk down the tree.
LookupTable::LookupTable(const CodeTree& tree) {
    collectPaths(tree);
    // shorter[(1 << k) + i]: entry i of the table for k bits; the table for 0 bits decodes nothing.
    std::array<std::uint64_t, kTableSize> shorter;
    shorter[1] = 0;
    for (int bits = 1; bits < kTableBits; ++bits) fillFrom(bits, &shorter[1u << bits], shorter.data());
    fillFrom(kTableBits, entries_.data(), shorter.data());
    for (int k = 0; k < longPathCount_; ++k) entries_[longPaths_[k].path] = longCodeEntry(longPaths_[k].node);
}

// Lists, breadth first, the codes of at most kTableBits bits and the paths of that length
// that are still inside the tree. Every other path leads nowhere.
void LookupTable::collectPaths(const CodeTree& tree) {
    struct Item {
        int node;
        std::uint32_t path;
        int depth;
    };
    std::array<Item, kMaxNodes> queue;
    int head = 0, tail = 0;
    queue[tail++] = {0, 0, 0};
    while (head < tail) {
        const Item item = queue[head++];
        if (item.depth > 0 && tree.isLeaf(item.node)) {  // (the root ends no code)
            const int value = tree.nodes[item.node].value;
            codes_[codeCount_++] = {static_cast<std::uint16_t>(item.path), static_cast<std::uint8_t>(item.depth),
                                    static_cast<std::uint8_t>(value)};
            codeLength_[value] = item.depth;
        } else if (item.depth == kTableBits) {
            longPaths_[longPathCount_++] = {static_cast<std::uint16_t>(item.path),
                                            static_cast<std::int16_t>(item.node)};
        } else {
            for (int bit = 0; bit < 2; ++bit) {
                const int next = tree.child(item.node, bit);
                if (next >= 0)
                    queue[tail++] = {next, item.path | static_cast<std::uint32_t>(bit) << item.depth, item.depth + 1};
            }
        }
    }
}

// Fills the table for `bits` bits; `shorter` holds the tables for fewer bits.
void LookupTable::fillFrom(int bits, std::uint64_t* table, const std::uint64_t* shorter) const {
    std::fill(table, table + (1u << bits), kDeadEnd);  // no code fits: nothing decoded
    for (int k = 0; k < codeCount_ && codes_[k].length <= bits; ++k) {
        const int length = codes_[k].length;
        const std::uint32_t path = codes_[k].path;
        const std::uint64_t code = codeEntry(codes_[k].value, length);
        const std::uint32_t restSize = 1u << (bits - length);
        const std::uint64_t* rest = shorter + restSize;
        for (std::uint32_t r = 0; r < restSize; ++r) table[path | r << length] = prepend(code, rest[r]);
    }
}

// The entry for one code followed by the codes of `rest`, dropping the last of those when
// there would be more than kMaxBytesPerEntry.
std::uint64_t LookupTable::prepend(std::uint64_t code, std::uint64_t rest) const {
    if (bytesIn(rest) == kMaxBytesPerEntry) {
        constexpr int lastByte = 16 + 8 * (kMaxBytesPerEntry - 1);
        const auto last = static_cast<int>(rest >> lastByte & 0xFFu);
        rest &= ~(std::uint64_t{0xFF} << lastByte);
        rest -= (std::uint64_t{1} << 8) + static_cast<std::uint64_t>(codeLength_[last]);  // a byte and its bits fewer
    }
    // The bytes move up by one, making room for the code's byte; counts and bits add up.
    return (rest >> 16 << 24) + (rest & 0xFFFFu) + code;
}

// ---- One lane: decoding from one point of the data ----------------------------------------

// Where a lane stands. Bit-buffer invariant: the low `count` bits of `buffer` are the stream
// bits just before `in`, the next one in bit 0; any bits above them are zero or the stream bits
// that follow, so OR-ing in the word at `in` shifted left by `count` never changes them.
struct Cursor {
    std::uint64_t buffer;
    int count;
    const std::uint8_t* in;  // next input byte to load
    std::uint8_t* out;       // next output byte
};

constexpr int kEntriesPerStep = 56 / kTableBits;  // a refill leaves at least 56 bits
constexpr std::size_t kMaxStepBits = kEntriesPerStep * kTableBits;
constexpr std::ptrdiff_t kMaxStepBytes = kEntriesPerStep * kMaxBytesPerEntry;
static_assert(kMaxStepBits <= 56);

// The fast step: one refill from a whole word, then kEntriesPerStep entries with no bounds to
// check. Needs 8 input bytes at c.in and kMaxStepBytes + 8 output bytes at c.out. False at an
// entry that decodes no byte, which is left in `entry` and not consumed.
[[gnu::always_inline]] inline bool fastStep(Cursor& c, const LookupTable& table, std::uint64_t& entry) {
    std::uint64_t word;
    std::memcpy(&word, c.in, 8);
    c.buffer |= word << c.count;
    c.in += (63 - c.count) >> 3;
    c.count |= 56;
#pragma GCC unroll kEntriesPerStep
    for (int k = 0; k < kEntriesPerStep; ++k) {
        entry = table[c.buffer];
        if (!bytesIn(entry)) return false;
        const std::uint64_t bytes = bytesOf(entry);
        std::memcpy(c.out, &bytes, 8);  // the bytes past the decoded ones are overwritten later
        c.out += bytesIn(entry);
        c.buffer >>= bitsUsed(entry);
        c.count -= bitsUsed(entry);
    }
    return true;
}

class Lane {
public:
    // Decodes the data bits from in[start] on into out[0 .. capacity - 1]; writes at most 8
    // bytes past out[capacity - 1], and never reads past the end of `in`.
    Lane(const CodeTree& tree, const LookupTable& table, std::span<const std::uint8_t> in, std::size_t start,
         std::uint8_t* out, std::size_t capacity)
        : tree_(tree), table_(table), inBegin_(in.data()), inEnd_(in.data() + in.size()), outBegin_(out),
          outEnd_(out + capacity), cur_{0, 0, in.data() + start, out} {}

    std::size_t produced() const { return static_cast<std::size_t>(std::min(cur_.out, outEnd_) - outBegin_); }
    bool full() const { return cur_.out >= outEnd_; }
    // Bits read so far, counted from the start of the input.
    std::size_t bitPosition(const Cursor& c) const {
        return static_cast<std::size_t>(c.in - inBegin_) * 8 - static_cast<std::size_t>(c.count);
    }
    std::size_t bitPosition() const { return bitPosition(cur_); }

    // Decodes until the output is full, the bits run out or a path leads nowhere.
    void run() { runUntil(SIZE_MAX - kMaxStepBits); }
    // As run(), but stops before a step that could read bit `end` (long codes aside); false
    // when decoding ended.
    bool runUntil(std::size_t end) {
        while (!full() && bitPosition() + kMaxStepBits <= end) {
            if (!(fastRoom(cur_) ? fastRun(end) : tailStep())) return false;
        }
        return !full();
    }
    // Exactly one code, bit by bit; needs !full().
    bool decodeOneCode() { return walkFrom(0); }

    // For lanes interleaved by the caller: the cursor is taken into a local copy, which stays
    // in registers (stores through `out` could alias a cursor in memory), advanced with
    // fastStep() while fastRoom(), and put back before any other call.
    Cursor take() const { return cur_; }
    void put(const Cursor& c) { cur_ = c; }
    bool fastRoom(const Cursor& c) const { return inEnd_ - c.in >= 8 && outEnd_ - c.out >= kMaxStepBytes; }
    // After fastStep() stopped at `entry`: a dead end stops the decoding (false), a long code
    // goes on bit by bit from the tree node its first kTableBits bits reached.
    [[gnu::noinline]] bool finishEntry(std::uint64_t entry) {
        if (entry == kDeadEnd) return false;
        consume(kTableBits);
        return walkFrom(longCodeNode(entry));
    }

private:
    bool fastRun(std::size_t end) {
        Cursor c = take();
        std::uint64_t entry;
        while (fastRoom(c) && bitPosition(c) + kMaxStepBits <= end) {
            if (fastStep(c, table_, entry)) continue;
            put(c);
            if (!finishEntry(entry)) return false;
            c = take();
        }
        put(c);
        return true;
    }

    // The last bytes of the input or output, one entry at a time. With fewer than kTableBits
    // bits left, the code is walked bit by bit from the root instead.
    bool tailStep() {
        refill();
        if (cur_.count < kTableBits) return walkFrom(0);
        const std::uint64_t entry = table_[cur_.buffer];
        if (!bytesIn(entry)) return finishEntry(entry);
        const std::uint64_t bytes = bytesOf(entry);
        std::memcpy(cur_.out, &bytes, 8);
        cur_.out += bytesIn(entry);  // may pass outEnd_: produced() keeps only the bytes asked for
        consume(bitsUsed(entry));
        return true;
    }

    // Tops the bit buffer up to at least 57 bits, or to all bits left, a word at a time where
    // 8 bytes remain and a byte at a time after that, never reading past the input.
    void refill() {
        if (inEnd_ - cur_.in >= 8) {
            std::uint64_t word;
            std::memcpy(&word, cur_.in, 8);
            cur_.buffer |= word << cur_.count;
            cur_.in += (63 - cur_.count) >> 3;
            cur_.count |= 56;
            return;
        }
        while (cur_.count <= 56 && cur_.in < inEnd_) {
            cur_.buffer |= static_cast<std::uint64_t>(*cur_.in++) << cur_.count;
            cur_.count += 8;
        }
    }
    void consume(int n) {
        cur_.buffer >>= n;
        cur_.count -= n;
    }

    // Finishes one code bit by bit from `node`; false at a dead end or the end of the input.
    bool walkFrom(int node) {
        while (true) {
            if (cur_.count == 0) refill();
            if (cur_.count == 0) return false;
            const int bit = static_cast<int>(cur_.buffer & 1u);
            consume(1);
            node = tree_.child(node, bit);
            if (node < 0) return false;
            if (tree_.isLeaf(node)) {
                *cur_.out++ = static_cast<std::uint8_t>(tree_.nodes[node].value);
                return true;
            }
        }
    }

    const CodeTree& tree_;
    const LookupTable& table_;
    const std::uint8_t* inBegin_;
    const std::uint8_t* inEnd_;
    std::uint8_t* outBegin_;
    std::uint8_t* outEnd_;
    Cursor cur_;
};

// ---- Two lanes at once ---------------------------------------------------------------------
//
// One lane is bound by the latency of its table look-ups, each waiting for the one before.
// A long stream is therefore decoded by two lanes whose look-ups interleave: the first from the
// start of the data, the second from its middle byte into a spare buffer. The second lane starts
// on an arbitrary bit, but Huffman codes resynchronise: after a few codes its code boundaries
// are the stream's own. It records where its first kMarks codes start. The first lane, on
// reaching that stretch, decodes code by code; when it starts a code exactly at a mark, both
// lanes stand on the same bit, and from there the second lane's output is exactly what the
// first would produce, so it is appended. If the first lane lands on no mark, the second lane's
// work is dropped and the first decodes on alone: the output never depends on a guess.

constexpr std::size_t kTwoLaneMinimum = 4096;  // data bytes, and output bytes
constexpr int kMarks = 64;

struct Mark {
    std::size_t bit;       // the bit a code starts at
    std::size_t produced;  // the second lane's output before it, less than kMarks bytes
};

// The second lane's output buffer, kept for the thread's next decode: allocating and freeing
// it with every stream costs more than the second lane gains.
std::uint8_t* spareBuffer(std::size_t size) {
    thread_local ByteVector spare;
    if (spare.size() < size) spare.resize(size);
    return spare.data();
}

class TwoLanes {
public:
    TwoLanes(const CodeTree& tree, const LookupTable& table, std::span<const std::uint8_t> in, std::size_t dataStart,
             std::uint8_t* out, std::size_t capacity)
        : table_(table), secondStart_(dataStart + (in.size() - dataStart) / 2),
          secondCapacity_(std::min(capacity + kMarks, (in.size() - secondStart_) * 8)),
          spare_(spareBuffer(secondCapacity_ + 8)), out_(out), capacity_(capacity),
          first_(tree, table, in, dataStart, out, capacity),
          second_(tree, table, in, secondStart_, spare_, secondCapacity_) {}

    // Returns the number of bytes decoded into out.
    std::size_t run() {
        recordMarks();
        if (!interleave() || !first_.runUntil(marks_[0].bit)) return first_.produced();
        const Mark* mark = meetMark();
        if (mark) return join(*mark);
        // The first lane passed every mark; where its decoding ended (at a path that leads
        // nowhere, its bits already taken), it must not go on from there.
        if (!firstEnded_) first_.run();
        return first_.produced();
    }

private:
    // Both lanes' fast steps, alternately, until the first comes near the marks; false when
    // the first lane's decoding ended.
    bool interleave() {
        Cursor a = first_.take(), b = second_.take();
        std::uint64_t entry;
        while (secondGoes_ && first_.fastRoom(a) && second_.fastRoom(b) &&
               first_.bitPosition(a) + kMaxStepBits <= marks_[0].bit) {
            if (!fastStep(a, table_, entry)) {
                first_.put(a);
                if (!first_.finishEntry(entry)) return false;
                a = first_.take();
            }
            if (!fastStep(b, table_, entry)) {
                second_.put(b);
                secondGoes_ = second_.finishEntry(entry);
                b = second_.take();
            }
        }
        first_.put(a);
        second_.put(b);
        return true;
    }

    void recordMarks() {
        while (markCount_ < kMarks && !second_.full()) {
            marks_[markCount_++] = {second_.bitPosition(), second_.produced()};
            if (!second_.decodeOneCode()) {
                secondGoes_ = false;
                return;
            }
        }
    }

    // The first lane, code by code, until it starts a code on a mark (returned) or has passed
    // them all or ended (null; firstEnded_ tells which).
    const Mark* meetMark() {
        for (int k = 0; k < markCount_ && !first_.full();) {
            const std::size_t at = first_.bitPosition();
            if (at > marks_[k].bit) {
                ++k;
            } else if (at == marks_[k].bit) {
                return &marks_[k];
            } else if (!first_.decodeOneCode()) {
                firstEnded_ = true;
                return nullptr;
            }
        }
        return nullptr;
    }

    // Appends the second lane's output from `mark` on to the first lane's. The second lane
    // stops short of the bytes wanted only where the stream itself ends: it runs out of bits
    // before its capacity, or its capacity holds the whole output plus every byte before a mark.
    std::size_t join(const Mark& mark) {
        if (secondGoes_) second_.run();
        const std::size_t taken = std::min(second_.produced() - mark.produced, capacity_ - first_.produced());
        std::memcpy(out_ + first_.produced(), spare_ + mark.produced, taken);
        return first_.produced() + taken;
    }

    const LookupTable& table_;
    const std::size_t secondStart_;
    const std::size_t secondCapacity_;
    std::uint8_t* spare_;
    std::uint8_t* out_;
    std::size_t capacity_;
    Lane first_;
    Lane second_;
    std::array<Mark, kMarks> marks_;
    int markCount_ = 0;
    bool secondGoes_ = true;
    bool firstEnded_ = false;
};

// Decodes the data bits from in[dataStart] into out[0 .. capacity - 1] (with 8 bytes to spare
// after it); returns the number of bytes decoded.
std::size_t decodeData(const CodeTree& tree, const LookupTable& table, std::span<const std::uint8_t> in,
                       std::size_t dataStart, std::uint8_t* out, std::size_t capacity) {
    if (in.size() - dataStart >= kTwoLaneMinimum && capacity >= kTwoLaneMinimum)
        return TwoLanes(tree, table, in, dataStart, out, capacity).run();
    Lane lane(tree, table, in, dataStart, out, capacity);
    lane.run();
    return lane.produced();
}

// All bytes combined with exclusive-or, four words at a time.
std::uint8_t xorOfBytes(const ByteVector& bytes) {
    std::uint64_t folded[4] = {};
    std::size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i + 8 * k, 8);
            folded[k] ^= word;
        }
    }
    std::uint64_t all = folded[0] ^ folded[1] ^ folded[2] ^ folded[3];
    for (; i < bytes.size(); ++i) all ^= bytes[i];
    all ^= all >> 32;
    all ^= all >> 16;
    all ^= all >> 8;
    return static_cast<std::uint8_t>(all);
}

// Reads the pairs and the code bits after the fixed header into `tree`; returns where the
// data bits start (possibly past the end of a truncated stream).
std::size_t readCodeTable(std::span<const std::uint8_t> in, CodeTree& tree) {
    const int pairCount = readUInt16LE(&in[9]);
    std::array<int, 256> codeLength{};
    std::size_t pos = 11;
    for (int k = 0; k < pairCount; ++k, pos += 2) {
        if (pos + 1 >= in.size()) break;  // reading past the stream's end is skipped
        codeLength[in[pos]] = in[pos + 1];
    }
    pos = 11 + 2 * static_cast<std::size_t>(pairCount);

    std::array<std::uint8_t, 256> bits{};
    std::size_t bitIndex = 0;  // counts code bits from the start of the code area
    for (int value = 0; value < 256; ++value) {
        for (int i = 0; i < codeLength[value]; ++i, ++bitIndex) {
            std::size_t at = pos + bitIndex / 8;
            bits[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(at < in.size() ? (in[at] >> (bitIndex % 8)) & 1 : 0);
        }
        if (codeLength[value]) tree.insertCode(value, bits.data(), codeLength[value]);
    }
    return pos + (bitIndex + 7) / 8;
}

}  // namespace

ByteVector decodeStream(std::span<const std::uint8_t> in, DecodeStatus* statusOut) {
    DecodeStatus status;
    if (in.size() < 4)
        throw ContentError(kErrCorruptStream, kHuffmanDecodeSource,
                           "The data is too short to hold the HE3 identification string");
    if (in[0] == 'H' && in[1] == 'E' && in[3] == 13) {
        if (in[2] == '0') {
            if (statusOut) *statusOut = status;
            return ByteVector(in.begin() + 4, in.end());
        }
        if (in[2] != '3') throw ContentError(kErrIdentification, kHuffmanDecodeSource, kIdentificationText);
    }
    if (in.size() < 11) {
        // No room for the fixed header: nothing to decode. The one such stream that is whole
        // is the writer's stream of an empty input, its identification alone; any other was cut
        // inside its header, and what it should have held is unknown.
        status.complete = in.size() == 4 && in[0] == 'S' && in[1] == 'V' && in[2] == ' ' && in[3] == 13;
        if (statusOut) *statusOut = status;
        return {};
    }

    const std::uint8_t storedCheck = in[4];
    const std::uint32_t length = static_cast<std::uint32_t>(readInt32LE(&in[5]));
    CodeTree tree;
    const std::size_t dataStart = std::min(readCodeTable(in, tree), in.size());
    const LookupTable table(tree);

    // Every code is at least one bit long, so the data area bounds the output.
    const std::size_t capacity = std::min<std::size_t>(length, (in.size() - dataStart) * 8);
    ByteVector out(capacity + 8);  // room for whole 8-byte stores of table entries
    out.resize(decodeData(tree, table, in, dataStart, out.data(), capacity));

    status.complete = out.size() == length;
    status.checksumOk = xorOfBytes(out) == storedCheck;
    if (statusOut) *statusOut = status;
    return out;
}

}  // namespace sarovend
