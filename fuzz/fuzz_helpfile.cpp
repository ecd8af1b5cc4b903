// Fuzzes the companion help file reader: any bytes are parsed, and a document read is written
// out and reads back the same. An odd first byte puts the format's first line in front of the
// rest, and each byte 01 stands for "@topic ", so that the fuzzer reaches the topics without
// seeds (the reader's comparisons run inside Qt, where the fuzzer cannot see them).

#include "platform/HelpFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool same(const sarovend::HelpDocument& a, const sarovend::HelpDocument& b) {
    if (a.contents != b.contents || a.topics.size() != b.topics.size()) return false;
    for (std::size_t i = 0; i < a.topics.size(); ++i)
        if (a.topics[i].name != b.topics[i].name || a.topics[i].text != b.topics[i].text) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sarovend;
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (size > 0 && (data[0] & 1)) bytes = QByteArray(kHelpFileHeader) + '\n' + bytes.mid(1);
    bytes.replace('\x01', "@topic ");
    const HelpFileRead read = parseHelpText(bytes);
    if (read.status != HelpFileRead::Ok) return 0;
    for (const HelpTopic& topic : read.document.topics)
        if (read.document.find(topic.name) != &topic) std::abort();
    const HelpFileRead again = parseHelpText(helpFileText(read.document.contents, read.document.topics));
    if (again.status != HelpFileRead::Ok || !same(read.document, again.document)) std::abort();
    return 0;
}
