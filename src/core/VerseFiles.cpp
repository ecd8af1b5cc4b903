/*
 * Finds the one-verse-a-file recordings of a sura and decides whether a folder records a sura.
 * verseFilesOfSura maps each entry to an SSSVVV file through recordingFile and lists the entries
 * whose file is not a regular file. isPerVerseFolder and suraRecorded first look for a whole-sura
 * recording and only then turn to the verse files. entryCountOfSura fills the catalogue on its
 * first call.
 */
#include "core/VerseFiles.h"

#include "core/SuraCatalogue.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace sarovend {

namespace {

bool isFile(const std::string& path) {
    // stat follows symbolic links. Any stat failure, or anything but a regular file, gives false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSeparator(const std::string& folder) {
    // An empty folder stays empty, so the names it yields are relative.
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The file of a verse in folder, as the folder spells its extension.
std::string verseFile(const std::string& folder, int sura, int verse) {
    char stem[16];
    // Three digits each: sura 2 verse 6 gives "002006".
    std::snprintf(stem, sizeof stem, "%03d%03d", sura, verse);
    return recordingFile(withSeparator(folder), stem);
}

bool isDigits(const std::string& text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

bool isVerseFileName(const std::string& name) {
    // 10 characters are six digits and a four-character extension, as in "002006.mp3".
    return name.size() == 10 && hasRecordingExtension(name) && isDigits(name, 0, 6);
}

}  // namespace

VerseFiles verseFilesOfSura(const std::string& folder, int sura, int entryCount) {
    VerseFiles out;
    const bool openingIsFirstVerse = opensWithFirstVerse(sura);
    for (int entry = 0; entry < entryCount; ++entry) {
        std::string path;
        if (openingIsFirstVerse) {
            path = verseFile(folder, sura, entry + 1);
        } else if (entry > 0) {
            path = verseFile(folder, sura, entry);
        } else {
            // The sura's own SSS000 file comes first; when it is absent, 001001 is used in its
            // place.
            path = verseFile(folder, sura, 0);
            if (!isFile(path)) {
                path = verseFile(folder, 1, 1);
            }
        }
        // The file is checked on the path finally chosen. If the fallback is missing as well, the
        // entry is listed as missing under the fallback's name.
        if (!isFile(path)) {
            out.missingEntries.push_back(entry);
        }
        out.files.push_back(std::move(path));
    }
    return out;
}

bool isPerVerseFolder(const std::string& folder, int sura) {
    // A whole-sura SSS.mp3 makes the folder not per-verse for this sura, whatever verse files it
    // holds.
    if (sura < 1 || sura > kSuraCount || isFile(recordingPath(withSeparator(folder), sura))) {
        return false;
    }
    std::error_code error;
    // An error opening or advancing the listing ends the loop and counts as no verse files.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (isVerseFileName(it->path().filename().string())) {
            return true;
        }
    }
    return false;
}

int suraOfRecordingName(const std::string& name) {
    // 7 characters are three digits and ".mp3" or ".MP3".
    if (name.size() != 7 || !hasRecordingExtension(name) || !isDigits(name, 0, 3)) {
        return 0;
    }
    const int sura = (name[0] - '0') * 100 + (name[1] - '0') * 10 + (name[2] - '0');
    return sura >= 1 && sura <= kSuraCount ? sura : 0;
}

bool suraRecorded(const std::string& folder, int sura) {
    if (recordingExists(recordingPath(withSeparator(folder), sura))) {
        return true;
    }
    // Only recordingExists can throw here; the verse checks through isFile return false on
    // failure.
    return isPerVerseFolder(folder, sura) &&
           verseFilesOfSura(folder, sura, entryCountOfSura(sura)).missingEntries.empty();
}

int entryCountOfSura(int sura) {
    static const SuraCatalogue catalogue = [] {
        SuraCatalogue c;
        c.fillVerseNo();
        return c;
    }();
    return sura >= 1 && sura <= kSuraCount ? catalogue.verseCount[static_cast<std::size_t>(sura)] : 0;
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string missingVerseFilesText(const VerseFiles& verseFiles) {
    const std::vector<std::string>& files = verseFiles.files;
    const std::vector<int>& missingEntries = verseFiles.missingEntries;
    // At most five names are given. Seven missing give "a, b, c, d, e and 2 more"; three give "a,
    // b and c".
    constexpr std::size_t kNamed = 5;
    const std::size_t count = missingEntries.size();
    std::string names;
    for (std::size_t i = 0; i < count && i < kNamed; ++i) {
        if (i > 0) {
            names += i + 1 == count ? " and " : ", ";
        }
        const auto entry = static_cast<std::size_t>(missingEntries[i]);
        // An entry past the end of files is shown as "?".
        names += entry < files.size() ? fileNameOf(files[entry]) : "?";
    }
    if (count > kNamed) {
        names += " and " + std::to_string(count - kNamed) + " more";
    }
    return count == 1 ? "the verse file " + names + " is missing" : "the verse files " + names + " are missing";
}

}  // namespace sarovend
