/*
 * Finds the verse files of a sura in a recordings folder and decides what a path opens. A path
 * that stat finds absent, named like a sura's whole file, in a folder holding verse-named files,
 * opens the sura's verse files as one sequence. Every other path goes to the one-file MP3 decoder,
 * which gives the reason when it fails.
 */
#include "engine/VerseFolder.h"

#include "core/SuraCatalogue.h"
#include "engine/Mp3Decoder.h"
#include "engine/VerseSequence.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace sarovend {

namespace {

bool isFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Joins with exactly one slash: "a" or "a/" with "x" both give "a/x"; an empty folder leaves the
// bare name.
std::string inFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Three zero-padded digits each: sura 2, verse 5 gives "002005.mp3".
std::string verseFileName(int sura, int verse)
{
    char name[32];
    std::snprintf(name, sizeof name, "%03d%03d.mp3", sura, verse);
    return name;
}

// The caller keeps from + count within text.
bool isDigits(const std::string& text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

bool isVerseFileName(const std::string& name)
{
    return name.size() == 10 && name.compare(6, 4, ".mp3") == 0 && isDigits(name, 0, 6);
}

// Built once, on the first call; the sura indexes the counts directly.
int entryCountOf(int sura)
{
    static const SuraCatalogue catalogue = [] {
        SuraCatalogue c;
        c.fillVerseNo();
        return c;
    }();
    return catalogue.verseCount[static_cast<std::size_t>(sura)];
}

}  // namespace

// Suras 1 and 9 map entry k to verse k + 1. Other suras give entry 0 the verse-0 file, falling
// back to 001001.mp3, and entry k verse k; for sura 2, entry 3 is 002003.mp3. A missing file keeps
// its path and has its entry noted, so files holds entryCount paths.
VerseFiles verseFilesOfSura(const std::string& folder, int sura, int entryCount)
{
    VerseFiles out;
    const bool openingIsFirstVerse = sura == 1 || sura == 9;
    for (int entry = 0; entry < entryCount; ++entry) {
        std::string path;
        if (openingIsFirstVerse) {
            path = inFolder(folder, verseFileName(sura, entry + 1));
        } else if (entry > 0) {
            path = inFolder(folder, verseFileName(sura, entry));
        } else {
            path = inFolder(folder, verseFileName(sura, 0));
            if (!isFile(path)) {
                path = inFolder(folder, verseFileName(1, 1));
            }
        }
        if (!isFile(path)) {
            out.missingEntries.push_back(entry);
        }
        out.files.push_back(std::move(path));
    }
    return out;
}

bool isPerVerseFolder(const std::string& folder, int sura)
{
    // A whole-sura file in the folder wins over verse files.
    if (sura < 1 || sura > kSuraCount || isFile(inFolder(folder, suraNumberText(sura) + ".mp3"))) {
        return false;
    }
    std::error_code error;
    // Any verse-named file, of any sura, is enough; a folder that cannot be read counts as none.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (isVerseFileName(it->path().filename().string())) {
            return true;
        }
    }
    return false;
}

int suraOfRecordingName(const std::string& name)
{
    if (name.size() != 7 || name.compare(3, 4, ".mp3") != 0 || !isDigits(name, 0, 3)) {
        return 0;
    }
    const int sura = (name[0] - '0') * 100 + (name[1] - '0') * 10 + (name[2] - '0');
    return sura >= 1 && sura <= kSuraCount ? sura : 0;
}

std::unique_ptr<Recording> openRecording(const std::string& path, std::string* error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        const std::size_t slash = path.find_last_of('/');
        // The folder of "/002.mp3" is "/", and that of a bare name is ".".
        const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
        const int sura = suraOfRecordingName(fileNameOf(path));
        if (sura != 0 && isPerVerseFolder(folder, sura)) {
            return VerseSequence::open(verseFilesOfSura(folder, sura, entryCountOf(sura)).files, error);
        }
    }
    return Mp3Decoder::open(path, error);
}

}  // namespace sarovend
