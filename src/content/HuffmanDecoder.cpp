// Table-driven decoding of HE3 streams.
//
// The decoding tree is built exactly as the format's reference reader builds it (codes inserted
// in increasing byte value, a later identical code overwriting an earlier one, a node holding a
// value ending the walk even when it has children). From that tree a lookup table indexed by
// the next kLookupBits stream bits gives up to three decoded bytes at once; codes longer than
// the table continue bit by bit from the tree node the table reached.

#include "content/Compress.h"
#include "content/ContentError.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cstring>

namespace sarovend {
namespace {

static_assert(std::endian::native == std::endian::little, "the decoder reads stream words as little-endian");

constexpr int kMaxNodes = 512;
constexpr int kLookupBits = 12;
constexpr std::uint32_t kLookupSize = 1u << kLookupBits;

struct Node {
    std::int16_t child1 = -1;
    std::int16_t child0 = -1;
    std::int16_t value = -1;
};

// Lookup entry: bits 0-23 up to three bytes, bits 24-27 the bits consumed, bits 28-29 the byte
// count. Count 0: bits 0-15 the tree node to continue from after kLookupBits bits, or, with
// bit 31 set, a path that leads nowhere.
constexpr std::uint32_t kDeadEnd = 1u << 31;

struct Decoder {
    std::array<Node, kMaxNodes> nodes{};
    int nodeCount = 1;
    std::array<std::uint32_t, kLookupSize> lookup{};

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

    // One-byte entries for every table index, then merged to up to three bytes per entry.
    void buildLookup() {
        std::array<std::uint32_t, kLookupSize> single{};
        fillSingle(single, 0, 0, 0);
        for (std::uint32_t index = 0; index < kLookupSize; ++index) {
            std::uint32_t entry = single[index];
            std::uint32_t count = (entry >> 28) & 3u;
            if (count == 0) {
                lookup[index] = entry;
                continue;
            }
            std::uint32_t used = (entry >> 24) & 15u;
            std::uint32_t bytes = entry & 0xFFu;
            while (count < 3) {
                std::uint32_t next = single[index >> used];
                std::uint32_t nextUsed = (next >> 24) & 15u;
                if (((next >> 28) & 3u) == 0 || used + nextUsed > kLookupBits) break;
                bytes |= (next & 0xFFu) << (8 * count);
                used += nextUsed;
                ++count;
            }
            lookup[index] = bytes | (used << 24) | (count << 28);
        }
    }

    void fillSingle(std::array<std::uint32_t, kLookupSize>& single, int node, std::uint32_t path, int depth) {
        const std::uint32_t stride = 1u << depth;
        if (node < 0 || nodes[node].value >= 0 || depth == kLookupBits) {
            std::uint32_t entry;
            if (node < 0)
                entry = kDeadEnd;
            else if (nodes[node].value >= 0)
                entry = static_cast<std::uint32_t>(nodes[node].value) | (static_cast<std::uint32_t>(depth) << 24) |
                        (1u << 28);
            else
                entry = static_cast<std::uint32_t>(node) | (static_cast<std::uint32_t>(depth) << 24);
            for (std::uint32_t i = path; i < kLookupSize; i += stride) single[i] = entry;
            return;
        }
        fillSingle(single, nodes[node].child0, path, depth + 1);
        fillSingle(single, nodes[node].child1, path | stride, depth + 1);
    }
};

// Little-endian bit reader over the data area.
struct BitReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
    std::uint64_t buffer = 0;
    int count = 0;

    void refill() {
        if (pos + 8 <= size) {
            refillFast();
            return;
        }
        while (count <= 56 && pos < size) {
            buffer |= static_cast<std::uint64_t>(data[pos++]) << count;
            count += 8;
        }
    }
    // At least 8 bytes left: afterwards 56 to 63 bits are buffered.
    void refillFast() {
        std::uint64_t word;
        std::memcpy(&word, data + pos, 8);
        buffer |= word << count;
        pos += static_cast<std::size_t>((63 - count) >> 3);
        count |= 56;
    }
    void consume(int n) {
        buffer >>= n;
        count -= n;
    }
};

// All bytes combined with exclusive-or, a word at a time.
std::uint8_t xorOfBytes(const ByteVector& bytes) {
    std::uint64_t folded = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        folded ^= word;
    }
    for (; i < bytes.size(); ++i) folded ^= bytes[i];
    folded ^= folded >> 32;
    folded ^= folded >> 16;
    folded ^= folded >> 8;
    return static_cast<std::uint8_t>(folded);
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
    const int pairCount = readUInt16LE(&in[9]);

    std::array<int, 256> codeLength{};
    std::size_t pos = 11;
    for (int k = 0; k < pairCount; ++k, pos += 2) {
        if (pos + 1 >= in.size()) break;  // reading past the stream's end is skipped
        codeLength[in[pos]] = in[pos + 1];
    }
    pos = 11 + 2 * static_cast<std::size_t>(pairCount);

    Decoder decoder;
    std::array<std::uint8_t, 256> bits{};
    std::size_t bitIndex = 0;  // counts code bits from the start of the code area
    for (int value = 0; value < 256; ++value) {
        for (int i = 0; i < codeLength[value]; ++i, ++bitIndex) {
            std::size_t at = pos + bitIndex / 8;
            bits[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(at < in.size() ? (in[at] >> (bitIndex % 8)) & 1 : 0);
        }
        if (codeLength[value]) decoder.insertCode(value, bits.data(), codeLength[value]);
    }
    const std::size_t dataStart = pos + (bitIndex + 7) / 8;
    decoder.buildLookup();

    // Every code is at least one bit long, so the data area bounds the output.
    const std::size_t dataBytes = dataStart < in.size() ? in.size() - dataStart : 0;
    const std::size_t capacity = std::min<std::size_t>(length, dataBytes * 8);
    ByteVector out(capacity + 4);  // room for whole 4-byte stores of table entries
    std::uint8_t* dst = out.data();
    std::size_t produced = 0;

    BitReader reader{in.data(), in.size(), std::min(dataStart, in.size())};
    auto walkFrom = [&](int node) -> bool {  // finishes one code bit by bit; false at a dead end or the end
        while (true) {
            if (reader.count == 0) reader.refill();
            if (reader.count == 0) return false;
            int bit = static_cast<int>(reader.buffer & 1u);
            reader.consume(1);
            node = bit ? decoder.nodes[node].child1 : decoder.nodes[node].child0;
            if (node < 0) return false;
            if (decoder.nodes[node].value >= 0) {
                dst[produced++] = static_cast<std::uint8_t>(decoder.nodes[node].value);
                return true;
            }
        }
    };

    constexpr int kLookupsPerRefill = 56 / kLookupBits;
    while (produced < capacity) {
        // Fast path: whole table entries, no bounds to watch. Leaves for the general step
        // below at a long code or a dead end, and near the end of the input or the output.
        while (produced + 3 * kLookupsPerRefill <= capacity && reader.pos + 8 <= reader.size) {
            reader.refillFast();
            int k = 0;
            for (; k < kLookupsPerRefill; ++k) {
                const std::uint32_t entry = decoder.lookup[reader.buffer & (kLookupSize - 1)];
                const std::uint32_t count = (entry >> 28) & 3u;
                if (!count) break;
                std::memcpy(dst + produced, &entry, 4);  // bytes 0-2 are the values; byte 3 is overwritten later
                produced += count;
                reader.consume(static_cast<int>((entry >> 24) & 15u));
            }
            if (k < kLookupsPerRefill) break;
        }
        if (produced >= capacity) break;
        reader.refill();
        if (reader.count < kLookupBits) {
            // The last few bits of the stream: one code at a time.
            if (!walkFrom(0)) break;
            continue;
        }
        const std::uint32_t entry = decoder.lookup[reader.buffer & (kLookupSize - 1)];
        const std::uint32_t count = (entry >> 28) & 3u;
        if (count) {
            std::memcpy(dst + produced, &entry, 3);  // little-endian host: bytes 0-2 are the values
            produced = std::min<std::size_t>(produced + count, capacity);
            reader.consume(static_cast<int>((entry >> 24) & 15u));
        } else if (entry & kDeadEnd) {
            break;
        } else {
            reader.consume(kLookupBits);
            if (!walkFrom(static_cast<int>(entry & 0xFFFFu))) break;
        }
    }
    out.resize(produced);

    const std::uint8_t check = xorOfBytes(out);
    status.complete = produced == length;
    status.checksumOk = check == storedCheck;
    if (statusOut) *statusOut = status;
    return out;
}

}  // namespace sarovend
