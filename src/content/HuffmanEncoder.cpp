// The writer side of the HE3 codec. Its tree follows the format's candidate rule to the letter,
// so its streams are byte-identical to those of every other writer of the format.

#include "content/Compress.h"

#include <array>
#include <vector>

namespace sarovend {
namespace {

struct WriterNode {
    int parent = -1;
    int child1 = -1;
    int child0 = -1;
    int value = -1;
    std::uint64_t weight = 0;
};

// Little-endian bit writer: bits fill each byte from the least significant bit up.
struct BitWriter {
    ByteVector& out;
    int used = 8;  // bits used in the last byte; 8 means "start a fresh byte"
    void put(int bit) {
        if (used == 8) {
            out.push_back(0);
            used = 0;
        }
        if (bit) out.back() = static_cast<std::uint8_t>(out.back() | (1u << used));
        ++used;
    }
};

}  // namespace

ByteVector encodeStream(std::span<const std::uint8_t> input) {
    if (input.empty()) return ByteVector{'S', 'V', ' ', 13};

    std::array<std::uint64_t, 256> counts{};
    for (std::uint8_t b : input) ++counts[b];

    std::vector<WriterNode> nodes;
    nodes.reserve(511);
    for (int value = 0; value < 256; ++value)
        if (counts[value]) nodes.push_back({-1, -1, -1, value, counts[value]});
    const int pairCount = static_cast<int>(nodes.size());

    // Join the two candidates A and B until one node is left without a parent.
    for (int orphans = pairCount; orphans > 1; --orphans) {
        int a = -1, b = -1;
        for (int x = 0; x < static_cast<int>(nodes.size()); ++x) {
            if (nodes[x].parent != -1) continue;
            if (a < 0) {
                a = x;
                continue;
            }
            if (b < 0) {
                b = x;
                continue;
            }
            const std::uint64_t w = nodes[x].weight;
            if (w >= nodes[a].weight && w < nodes[b].weight) {
                b = x;
            } else if (w < nodes[a].weight) {
                if (w < nodes[b].weight && nodes[a].weight < nodes[b].weight)
                    b = x;
                else
                    a = x;
            }
        }
        const int joined = static_cast<int>(nodes.size());
        nodes.push_back({-1, b, a, -1, nodes[a].weight + nodes[b].weight});
        nodes[a].parent = joined;
        nodes[b].parent = joined;
    }

    // Codes: walk down from the last node made.
    std::array<std::vector<std::uint8_t>, 256> codes;
    std::vector<std::pair<int, std::vector<std::uint8_t>>> stack{{static_cast<int>(nodes.size()) - 1, {}}};
    while (!stack.empty()) {
        auto [node, code] = std::move(stack.back());
        stack.pop_back();
        if (nodes[node].value >= 0) {
            codes[nodes[node].value] = std::move(code);
            continue;
        }
        auto one = code;
        one.push_back(1);
        code.push_back(0);
        stack.emplace_back(nodes[node].child1, std::move(one));
        stack.emplace_back(nodes[node].child0, std::move(code));
    }

    std::uint64_t totalBits = 0;
    for (int value = 0; value < 256; ++value) totalBits += codes[value].size() * counts[value];
    if (totalBits == 0 || (totalBits + 7) / 8 > input.size()) {
        ByteVector stored{'H', 'E', '0', 13};
        stored.insert(stored.end(), input.begin(), input.end());
        return stored;
    }

    std::uint8_t check = 0;
    for (std::uint8_t b : input) check ^= b;
    ByteVector out{'S', 'V', ' ', 13, check};
    out.reserve(11 + 2 * 256 + 256 * 32 + (totalBits + 7) / 8);
    appendInt32LE(out, static_cast<std::int64_t>(input.size()));
    appendInt16LE(out, pairCount);
    for (int value = 0; value < 256; ++value) {
        if (!counts[value]) continue;
        out.push_back(static_cast<std::uint8_t>(value));
        out.push_back(static_cast<std::uint8_t>(codes[value].size()));
    }
    BitWriter codeBits{out};
    for (int value = 0; value < 256; ++value)
        for (std::uint8_t bit : codes[value]) codeBits.put(bit);
    BitWriter dataBits{out};
    for (std::uint8_t b : input)
        for (std::uint8_t bit : codes[b]) dataBits.put(bit);
    return out;
}

}  // namespace sarovend
