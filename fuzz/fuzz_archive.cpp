// Fuzzes the packed data file reader: trailer, directory and member bounds, and the word map
// and translation readers on whatever member comes out.

#include "content/Archive.h"
#include "content/ContentError.h"
#include "content/SuraContent.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sarovend;
    MemorySource archive(std::span(data, size));
    try {
        for (const auto& entry : listMembers(archive, "fuzz")) {
            if (entry.offset + entry.size > size) __builtin_trap();
        }
    } catch (const ContentError&) {}
    for (const char* name : {"001.txt", "114.qwf", "a.txt"}) {
        try {
            MemberLocation at = locateMember(archive, name, "fuzz");
            if (at.offset + at.size > size) __builtin_trap();
            std::span member(data + at.offset, static_cast<std::size_t>(at.size));
            readWordMap(member);
            readTranslationLines(member, Translation::Pickthal, 9, 5, name);
            readHeights(member, 7);
            readCommentaryLine(member);
        } catch (const ContentError&) {}
    }
    return 0;
}
