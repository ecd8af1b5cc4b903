#pragma once
// HE3 decoding at its plainest, for tests and the stream fuzzer to hold the table-driven decoder
// to: the code tree built from the header, then one code after another walked bit by bit from
// the root until the announced length is out, the bits run out inside a code or a path leaves
// the tree. Standard library only.

#include "content/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sarovend::testing {

struct BitwiseDecoded {
    ByteVector bytes;
    bool complete = false;
    bool checksumOk = false;
};

// Decodes a compressed stream (at least its 11-byte fixed header; the identification bytes are
// not looked at).
inline BitwiseDecoded bitwiseDecode(std::span<const std::uint8_t> in) {
    const std::uint32_t length = static_cast<std::uint32_t>(readInt32LE(&in[5]));
    const std::size_t pairCount = readUInt16LE(&in[9]);
    std::array<int, 256> codeLength{};
    for (std::size_t k = 0; k < pairCount && 12 + 2 * k < in.size(); ++k) codeLength[in[11 + 2 * k]] = in[12 + 2 * k];

    const std::size_t endBit = in.size() * 8;
    auto bitAt = [&](std::size_t bit) { return bit < endBit ? (in[bit / 8] >> (bit % 8)) & 1 : 0; };

    // The tree: at most 512 nodes; a code that needs more is left out, its path so far kept.
    std::vector<std::array<int, 2>> child{{-1, -1}};
    std::vector<int> value{-1};
    std::size_t bit = 8 * (11 + 2 * pairCount);
    for (int v = 0; v < 256; ++v) {
        int node = 0;
        bool whole = true;
        for (int i = 0; i < codeLength[v]; ++i) {
            const auto b = static_cast<std::size_t>(bitAt(bit++));
            if (!whole) continue;
            if (child[static_cast<std::size_t>(node)][b] < 0) {
                if (child.size() == 512) {
                    whole = false;
                    continue;
                }
                child[static_cast<std::size_t>(node)][b] = static_cast<int>(child.size());
                child.push_back({-1, -1});
                value.push_back(-1);
            }
            node = child[static_cast<std::size_t>(node)][b];
        }
        if (whole && codeLength[v]) value[static_cast<std::size_t>(node)] = v;
    }

    BitwiseDecoded result;
    bit = (bit + 7) / 8 * 8;  // the data start on a fresh byte
    while (result.bytes.size() < length) {
        int node = 0;
        do {
            if (bit >= endBit) break;
            node = child[static_cast<std::size_t>(node)][static_cast<std::size_t>(bitAt(bit++))];
        } while (node >= 0 && value[static_cast<std::size_t>(node)] < 0);
        if (node < 0 || value[static_cast<std::size_t>(node)] < 0) break;
        result.bytes.push_back(static_cast<std::uint8_t>(value[static_cast<std::size_t>(node)]));
    }
    std::uint8_t check = 0;
    for (std::uint8_t b : result.bytes) check ^= b;
    result.complete = result.bytes.size() == length;
    result.checksumOk = check == in[4];
    return result;
}

}  // namespace sarovend::testing
