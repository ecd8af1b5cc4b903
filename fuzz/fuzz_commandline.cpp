// Fuzzes the program's command line: the bytes, split at NUL bytes, are the arguments, decoded as
// main() decodes them, with the verse-link reader that main() hands over. An error is one line
// that says what is wrong. A command line that runs, written out again in the usual form
// (--data-dir DIR, the verse, the words), reads the same.

#include "core/CommandLine.h"
#include "views/VerseLinkText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace sarovend;

namespace {

bool isVerseLink(const QString& text) { return parseVerseLink(text.toStdString()).has_value(); }

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList arguments;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!bytes.isEmpty())
        for (const QByteArray& argument : bytes.split('\0')) arguments << QString::fromLocal8Bit(argument);
    const CommandLine c = parseCommandLine(arguments, &isVerseLink);
    if (c.action == CommandLine::Action::Error) {
        check(!c.error.isEmpty(), "an error says what is wrong");
        check(!c.error.contains(QLatin1Char('\n')) && !c.error.contains(QLatin1Char('\r')), "an error is one line");
        return 0;
    }
    if (c.action != CommandLine::Action::Run) return 0;
    check(c.verse.isEmpty() || isVerseLink(c.verse), "the verse is a verse link");
    QStringList again;
    if (!c.dataDir.isEmpty()) again << QStringLiteral("--data-dir") << c.dataDir;
    if (!c.verse.isEmpty()) again << c.verse;
    again << c.words;
    const CommandLine d = parseCommandLine(again, &isVerseLink);
    check(d.action == CommandLine::Action::Run && d.dataDir == c.dataDir && d.verse == c.verse && d.words == c.words,
          "the command line reads the same written out again");
    return 0;
}
