// Fuzzes the HE3 decoder with arbitrary streams, holding every compressed one to the bit-by-bit
// decoding of the tests, and checks that every input survives a round trip through the writer.

#include "BitwiseDecoder.h"
#include "content/Compress.h"
#include "content/ContentError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sarovend;
    std::span input(data, size);
    try {
        sarovend::DecodeStatus status;
        ByteVector out = decodeStream(input, &status);
        if (out.size() > size * 8) __builtin_trap();
        // Any "HE" label but "HE3" is stored bytes (or refused above); any other label is compressed.
        const bool labelled = size >= 4 && data[0] == 'H' && data[1] == 'E' && data[3] == 13;
        if (size >= 11 && !(labelled && data[2] != '3')) {
            const testing::BitwiseDecoded expected = testing::bitwiseDecode(input);
            if (out != expected.bytes || status.complete != expected.complete ||
                status.checksumOk != expected.checksumOk)
                __builtin_trap();
        }
    } catch (const ContentError&) {}
    ByteVector stream = encodeStream(input);
    DecodeStatus status;
    ByteVector back = decodeStream(stream, &status);
    if (back.size() != size || (size && std::memcmp(back.data(), data, size) != 0) || !status.intact())
        __builtin_trap();
    return 0;
}
