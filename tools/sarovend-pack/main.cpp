// sarovend-pack: builds, lists and reads packed data files and HE3 streams, checks a whole data
// set, and imports a translation file into a data set's pane.

#include "CheckCommand.h"
#include "content/Archive.h"
#include "content/Compress.h"
#include "content/ContentError.h"
#include "core/TranslationFile.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace sarovend;

namespace {

constexpr char kUsage[] =
    "usage: sarovend-pack encode IN OUT\n"
    "       sarovend-pack decode IN OUT\n"
    "       sarovend-pack pack [--compressed] ARCHIVE FILE...\n"
    "       sarovend-pack list ARCHIVE\n"
    "       sarovend-pack extract [--compressed] ARCHIVE MEMBER OUT\n"
    "       sarovend-pack check DATA_DIR [MP3_DIR]\n"
    "       sarovend-pack import-translation FILE DATA_DIR PANE NAME\n";

constexpr char kHelp[] =
    "\n"
    "import-translation writes the translation in FILE into DATA_DIR's archive of pane PANE\n"
    "(p, y or s: the first, second or third translation pane) and names the pane NAME in\n"
    "main.dat's panes.txt. FILE is UTF-8 (a byte order mark may begin it; CR LF or LF), either\n"
    "lines \"sura|verse|text\" in any order, or 6,236 lines of one verse each in order; blank\n"
    "lines and lines starting with '#' are skipped. A file with a verse missing, a verse twice,\n"
    "a verse out of range or the wrong number of lines is refused with the line and the verse\n"
    "named, and nothing is written.\n";

// Status 2 marks a command line that matches none of the forms.
int usage() {
    std::cerr << kUsage;
    return 2;
}

void writeFile(const fs::path& path, const ByteVector& bytes) { replaceFile(path, bytes, "sarovend-pack"); }

// Dispatches on the first argument. Each command runs only when its argument count fits and,
// except for pack and extract, only when --compressed was not given. Any other shape falls through
// to usage.
int run(std::vector<std::string> args) {
    if (args.empty()) return usage();
    const std::string command = args[0];
    args.erase(args.begin());
    // --compressed is recognised only directly after the command and is removed before the
    // argument counts below are tested.
    bool compressed = false;
    if (!args.empty() && args[0] == "--compressed") {
        compressed = true;
        args.erase(args.begin());
    }
    // Help is tested after the flag is removed, so "--help --compressed" also prints help.
    if (command == "--help" || command == "-h") {
        std::cout << kUsage << kHelp;
        return 0;
    }
    if ((command == "encode" || command == "decode") && args.size() == 2 && !compressed) {
        ByteVector bytes = readWholeFile(args[0], "sarovend-pack");
        HuffmanCodec codec;
        // The codec changes the whole buffer in place, and the same buffer is then written out.
        if (command == "encode")
            codec.encodeByte(bytes, bytes.size());
        else
            codec.decodeByte(bytes, bytes.size());
        writeFile(args[1], bytes);
        // The decoded file is written first, and only afterwards is the last decode checked.
        if (command == "decode") codec.checkLastDecode();
        return 0;
    }
    if (command == "pack" && args.size() >= 2) {
        std::vector<PackInput> members;
        for (std::size_t i = 1; i < args.size(); ++i) {
            ByteVector bytes = readWholeFile(args[i], "sarovend-pack");
            // Each member is named by its file name without the folder and, with --compressed, is
            // stored as an encoded stream.
            members.push_back({fs::path(args[i]).filename().string(), compressed ? encodeStream(bytes) : bytes});
        }
        writeFile(args[0], buildArchive(members));
        return 0;
    }
    if (command == "list" && args.size() == 1 && !compressed) {
        auto archive = openFileSource(args[0], "sarovend-pack list");
        for (const auto& entry : listMembers(*archive, "sarovend-pack list"))
            std::cout << entry.name << ' ' << entry.size << '\n';
        return 0;
    }
    if (command == "extract" && args.size() == 3) {
        // --compressed selects reading the member as compressed rather than raw.
        ByteVector bytes = readMember(args[0], args[1], compressed ? MemberKind::Compressed : MemberKind::Raw);
        writeFile(args[2], bytes);
        return 0;
    }
    if (command == "import-translation" && args.size() == 4 && !compressed) {
        const TranslationReading reading = readTranslationFile(readWholeFile(args[0], "sarovend-pack"));
        // A refused file stops here with status 1, before the pane letter is checked and before
        // anything is written.
        if (!reading.text) {
            std::cerr << "sarovend-pack: " << args[0] << " is not imported: " << reading.error << '\n';
            return 1;
        }
        // The pane must be a single character, which is passed on as that character.
        if (args[2].size() != 1) return usage();
        importTranslation(*reading.text, args[1], args[2][0], args[3]);
        std::cout << "The pane " << args[2] << " of " << args[1] << " now shows " << args[3] << ".\n";
        return 0;
    }
    if (command == "check" && (args.size() == 1 || args.size() == 2) && !compressed)
        return runCheckCommand(args[0], args.size() == 2 ? std::optional(args[1]) : std::nullopt, std::cout, std::cerr);
    return usage();
}

}  // namespace

// Errors thrown by any command end here. Content errors are told with their own source, other
// errors with the program name, and both give status 1.
int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ContentError& e) {
        std::cerr << e.source() << ": " << e.description() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "sarovend-pack: " << e.what() << '\n';
    }
    return 1;
}
