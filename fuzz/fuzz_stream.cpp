// Fuzzes the HE3 decoder with arbitrary streams, and checks that every input survives a round
// trip through the writer.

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
    } catch (const ContentError&) {
    }
    ByteVector stream = encodeStream(input);
    DecodeStatus status;
    ByteVector back = decodeStream(stream, &status);
    if (back.size() != size || (size && std::memcmp(back.data(), data, size) != 0) || !status.intact())
        __builtin_trap();
    return 0;
}
