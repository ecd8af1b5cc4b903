// Fuzzes the clipboard verse link's text: whatever the bytes, a link that is found lies in the
// bounds of the format, came from text made only of the format's characters, and reads the same
// again when written back as "S:F-L".

#include "views/VerseLinkText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sarovend;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto link = parseVerseLink(text);
    if (!link) return 0;
    if (link->sura < 1 || link->sura > 114 || link->first < 1 || link->last < 1) __builtin_trap();
    const bool formatOnly = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ':' || c == '-' || c == '.' || c == ' ' || c == '\t' || c == '\r' ||
               c == '\n';
    });
    if (!formatOnly) __builtin_trap();
    const std::string back =
        std::to_string(link->sura) + ":" + std::to_string(link->first) + "-" + std::to_string(link->last);
    if (parseVerseLink(back) != link) __builtin_trap();
    return 0;
}
