/*
 * Checks a data folder against the player's readers and collects every problem into a
 * DataSetReport. Checker first sorts suras 1 to 114 into checked and absent by whether any archive
 * lists one of their members. It then checks the archives shared by many suras, the About texts
 * and the two arrow pictures. After that, each checked sura has its timings, recording,
 * translations, commentary, page pictures and either frame heights or word map checked. Each
 * archive's directory is listed once and cached in archives_, so an unreadable archive is reported
 * once, where it is checked, and member reads from it stay silent. checkDataSet runs one Checker,
 * and printDataSetReport prints the problem lines, a summary, and returns 0 or 1.
 */
#include "content/DataSetCheck.h"

#include "content/Twips.h"

#include "content/Archive.h"
#include "content/ContentError.h"
#include "content/SuraContent.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <utility>

namespace sarovend {
namespace {

namespace fs = std::filesystem;

constexpr int kSuras = 114;
// Each timing entry takes 8 bytes, so a sura of 7 entries needs a 56-byte .pos member.
constexpr std::size_t kTimingRecordBytes = 8;
constexpr std::size_t kHeightBytes = 2;
// A word record is 12 fixed bytes followed by its meaning text, as checkWordMap's size sum
// assumes.
constexpr std::size_t kWordRecordBytes = 12;

constexpr char kTimings[] = "pos.dat";
constexpr char kCommentary[] = "com.dat";
constexpr char kHeights[] = "hgt.dat";
constexpr char kWordMaps[] = "wm.dat";
constexpr char kSharedPages[] = "a.dat";
constexpr char kAboutTexts[] = "main.dat";

struct TranslationArchive {
    const char* name;
    Translation translation;
};
// checkSharedArchives names these three by index, so it must change if entries are added.
constexpr TranslationArchive kTranslations[] = {
    {"p.dat", Translation::Pickthal}, {"y.dat", Translation::Yusuf}, {"s.dat", Translation::Shakir}};

// The verse as a reader knows it: entry 0 of most suras is the opening invocation, and in
// suras 1 and 9 entry i is verse i + 1.
std::string verseName(int sura, int entry) {
    // Only suras that do not open with their first verse have the invocation as entry 0.
    if (!opensWithFirstVerse(sura) && entry == 0) return "the opening invocation";
    return "verse " + std::to_string(verseOfEntry(sura, entry));
}

std::string ms(std::int64_t value) { return std::to_string(value) + " ms"; }

// For example, plural(1, "sura", "suras") gives "1 sura" and plural(3, ...) gives "3 suras".
std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "3-8, 10-77, 79-113"
std::string ranges(const std::vector<int>& suras) {
    // This expects increasing numbers. absentSuras is filled in increasing order by run.
    std::string text;
    for (std::size_t i = 0; i < suras.size();) {
        std::size_t j = i;
        while (j + 1 < suras.size() && suras[j + 1] == suras[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(suras[i]);
        // A run of one number is written alone, without a dash.
        if (j > i) text += "-" + std::to_string(suras[j]);
        i = j + 1;
    }
    return text;
}

class Checker {
public:
    Checker(const fs::path& dataFolder, const fs::path& mp3Folder, const DataSetCheckInputs& inputs,
            DataSetReport& report)
        : data_(dataFolder), mp3_(mp3Folder), in_(inputs), report_(report) {}

    void run() {
        // Each sura lands in exactly one list, in increasing order. hasMembers lists archives as a
        // side effect, filling the cache the later checks use.
        for (int sura = 1; sura <= kSuras; ++sura)
            (hasMembers(sura) ? report_.checkedSuras : report_.absentSuras).push_back(sura);
        // printDataSetReport shows the recording count only when it is 0 or more. It is started at
        // 0 only when there is an MP3 folder.
        if (!mp3_.empty()) report_.recordingsChecked = 0;
        // Shared archives are reported here with sura 0, before the per-sura checks whose reads
        // stay silent about unreadable archives.
        checkSharedArchives();
        checkAboutTexts();
        checkArrowPictures();
        for (int sura : report_.checkedSuras) checkSura(sura);
        // This is added only when nothing else was found. Sura 0 makes line() print just the
        // folder and the message.
        if (report_.checkedSuras.empty() && report_.problems.empty())
            problem(data_.string(), "", 0, -1, "no sura has members in this data set");
    }

private:
    struct ArchiveState {
        bool exists = false;
        bool readable = false;  // its directory reads
        std::string damage;
        std::set<std::string> members;
    };

    // Lists an archive the first time it is asked for.
    const ArchiveState& archive(const std::string& name) {
        // A second request for the same name returns the cached state unchanged. std::map keeps
        // references valid as more archives are added, so callers may hold the returned reference.
        auto [it, added] = archives_.try_emplace(name);
        ArchiveState& a = it->second;
        if (!added) return a;
        const fs::path path = data_ / name;
        std::error_code ignored;
        // A missing file leaves readable false and members empty, so listed() answers false for
        // it.
        a.exists = fs::is_regular_file(path, ignored);
        if (!a.exists) return a;
        try {
            const auto file = openFileSource(path, name);
            for (const ArchiveEntry& entry : listMembers(*file, name)) a.members.insert(entry.name);
            a.readable = true;
        } catch (const ContentError& e) {
            a.damage = e.description();
        }
        return a;
    }

    bool listed(const std::string& archiveName, const std::string& member) {
        return archive(archiveName).members.count(member) > 0;
    }

    void problem(std::string file, std::string member, int sura, int entry, std::string what) {
        report_.problems.push_back({std::move(file), std::move(member), sura, entry, std::move(what)});
    }

    // The page members a sura's page archive holds: NNN.svf, or one NNN + letter + ".svf" a page.
    std::vector<PageEntry> pagesOf(int sura, int count) const {
        std::vector<PageEntry> pages = in_.pagesOfSura(sura);
        // With no page table from the set, one page named by the sura number alone covers entries
        // 0 to count - 1. For example, 8 entries give NNN.svf for entries 0-7.
        if (pages.empty()) pages.push_back({"", 0, static_cast<std::int16_t>(count - 1)});
        return pages;
    }

    bool hasMembers(int sura) {
        const std::string n = threeDigitSuraNumber(sura);
        for (const TranslationArchive& t : kTranslations)
            if (listed(t.name, n + ".txt")) return true;
        // The checks stop at the first hit, so not every archive is listed here.
        if (listed(kTimings, n + ".pos") || listed(kCommentary, n + ".com")) return true;
        // A sura counts through heights or through a word map, matching the choice checkSura makes
        // later.
        if (suraHasFrameHeights(sura) ? listed(kHeights, n + ".hgt") : listed(kWordMaps, n + ".qwf")) return true;
        const std::string pages = pageArchiveName(sura);
        // A sura with its own page archive counts when that file exists. On the shared a.dat its
        // NNN.svf member must be listed.
        if (pages != kSharedPages) return archive(pages).exists;
        return listed(pages, n + ".svf");
    }

    // This must run after run() has filled checkedSuras.
    bool anyChecked(bool (*has)(int)) const {
        for (int sura : report_.checkedSuras)
            if (has(sura)) return true;
        return false;
    }

    // The archives more than one sura reads. A missing one is a problem when a sura of the set
    // (or the About dialog) needs it; a damaged one always is. Their members are not looked at
    // again one by one.
    void checkSharedArchives() {
        const auto onSharedPages = [](int sura) { return pageArchiveName(sura) == kSharedPages; };
        // The flag says whether a missing archive is a problem. Heights, word maps and a.dat are
        // needed only when some checked sura uses them.
        const std::pair<const char*, bool> shared[] = {
            {kTranslations[0].name, true},
            {kTranslations[1].name, true},
            {kTranslations[2].name, true},
            {kTimings, true},
            {kCommentary, true},
            {kHeights, anyChecked(suraHasFrameHeights)},
            {kWordMaps, anyChecked(suraHasWordMap)},
            {kSharedPages, anyChecked(onSharedPages)},
            {kAboutTexts, true},
        };
        // Sura 0 keeps these problem lines free of any sura.
        for (const auto& [name, needed] : shared) reportArchive(name, 0, needed);
    }

    // False when the archive cannot be read; says so when it is damaged, or missing and needed.
    bool reportArchive(const std::string& name, int sura, bool needed) {
        const ArchiveState& a = archive(name);
        if (a.readable) return true;
        // A damaged archive is reported whether or not it is needed. A missing one is reported
        // only when needed. Both return false.
        if (a.exists)
            problem(name, "", sura, -1, "damaged archive: " + a.damage);
        else if (needed)
            problem(name, "", sura, -1, "archive missing");
        return false;
    }

    // Reads one member with the player's reader; nothing when it is missing or damaged (said
    // here) or its archive cannot be read (said where the archive is checked).
    std::optional<ByteVector> read(const std::string& archiveName, const std::string& member, MemberKind kind,
                                   int sura) {
        // This stays silent because the archive itself is reported by checkSharedArchives or
        // reportArchive.
        if (!archive(archiveName).readable) return std::nullopt;
        // The cached directory is checked first, so an unlisted member is reported as missing
        // rather than as damaged.
        if (!listed(archiveName, member)) {
            problem(archiveName, member, sura, -1, "member missing");
            return std::nullopt;
        }
        try {
            // A compressed member that does not decode intact throws the checksum error here, and
            // it is reported as damaged.
            return readMember(data_ / archiveName, member, kind);
        } catch (const ContentError& e) {
            problem(archiveName, member, sura, -1, "damaged member: " + e.description());
            return std::nullopt;
        }
    }

    void checkAboutTexts() {
        // These three are required, so read() reports each one that is missing.
        for (const char* member : {"About.txt", "keyboard.txt", "version.txt"})
            read(kAboutTexts, member, MemberKind::Compressed, 0);
        // The panes' names are optional: checked where the set gives them.
        if (!archive(kAboutTexts).readable || !listed(kAboutTexts, kPaneNamesMember)) return;
        if (const std::optional<ByteVector> names = read(kAboutTexts, kPaneNamesMember, MemberKind::Compressed, 0)) {
            try {
                // Only whether this throws matters; the names themselves are not used.
                readPaneNames(*names);
            } catch (const ContentError& e) {
                problem(kAboutTexts, kPaneNamesMember, 0, -1, "damaged member: " + e.description());
            }
        }
    }

    void checkArrowPictures() {
        // The arrow pictures are plain files, read whole rather than from an archive.
        for (const char* name : {"u.dat", "d.dat"}) {
            const fs::path path = data_ / name;
            std::error_code ignored;
            if (!fs::is_regular_file(path, ignored)) {
                problem(name, "", 0, -1, "picture missing");
                continue;
            }
            try {
                // readPicture can report damage in its result or by throwing. Both are reported.
                const PictureReading picture = in_.readPicture(readWholeFile(path, name));
                if (!picture.damage.empty()) problem(name, "", 0, -1, "damaged picture: " + picture.damage);
            } catch (const ContentError& e) {
                problem(name, "", 0, -1, e.description());
            }
        }
    }

    void checkSura(int sura) {
        const int count = in_.entryCount(sura);
        const std::string n = threeDigitSuraNumber(sura);
        // Timings come first because checkRecording compares their last end with the recording's
        // length. The vector is empty when the table is missing or short.
        const std::vector<PosRecord> timings = checkTimings(sura, count);
        checkRecording(sura, timings);
        for (const TranslationArchive& t : kTranslations) {
            const std::string member = n + ".txt";
            const auto bytes = read(t.name, member, MemberKind::Compressed, sura);
            if (!bytes) continue;
            try {
                // The form check runs only when the reader accepted the lines; continue skips it
                // otherwise.
                readTranslationLines(*bytes, t.translation, sura, count, member);
            } catch (const ContentError& e) {
                problem(t.name, member, sura, -1, e.description());
                continue;
            }
            checkTranslationForm(t.name, member, sura, count, *bytes);
        }
        // Commentary only has to read, because any content is accepted.
        read(kCommentary, n + ".com", MemberKind::Raw, sura);  // any line is a list
        // The frames are read once and used by whichever of the height or word-map checks applies.
        const std::vector<std::optional<PictureFrame>> frames = readFrames(sura, count);
        if (suraHasFrameHeights(sura))
            checkHeights(sura, count, frames);
        else
            checkWordMap(sura, count, frames);
    }

    // What the reader lets pass but the maker did not mean: lines past what the sura needs, and
    // UTF-8 text without the mark, which the player shows as 8-bit text ("creaciÃ³n").
    void checkTranslationForm(const std::string& archive, const std::string& member, int sura, int count,
                              const ByteVector& bytes) {
        const bool utf8 = translationEncoding(bytes) == TextEncoding::Utf8;
        // A final line without a newline still counts, so "a\nb" holds 2 lines.
        std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        if (!bytes.empty() && bytes.back() != '\n') ++lines;
        const auto entries = static_cast<std::size_t>(count);
        // UTF-8 text is flagged only when it has more lines than entries. 8-bit text must have
        // exactly count - 1 lines, for example 6 lines for 7 entries.
        if (utf8 ? lines > entries : lines != entries - 1)
            problem(
                archive, member, sura, -1,
                "holds " + std::to_string(lines) + " lines where the sura's " + std::to_string(count) +
                    " verse entries take " +
                    (utf8 ? std::to_string(count) + " (or " + std::to_string(count - 1) + " without the opening line)"
                          : std::to_string(count - 1) + " (the opening line is the player's)"));
        const bool eightBit = std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= 0x80; });
        // Flagged when the text has no byte order mark, has bytes of 0x80 or more, and
        // firstBadUtf8Byte reaches the end without finding a bad one.
        if (!utf8 && eightBit && firstBadUtf8Byte(bytes) == bytes.size())
            problem(archive, member, sura, -1,
                    "looks like UTF-8 without the byte order mark, which the player reads as 8-bit text; begin it "
                    "with the mark (EF BB BF)");
    }

    // The timing table, when it reads; each verse against itself and the one before.
    std::vector<PosRecord> checkTimings(int sura, int count) {
        const std::string member = threeDigitSuraNumber(sura) + ".pos";
        const auto bytes = read(kTimings, member, MemberKind::Raw, sura);
        if (!bytes) return {};
        const std::size_t expected = static_cast<std::size_t>(count) * kTimingRecordBytes;
        const auto report = [&](int entry, const std::string& what) { problem(kTimings, member, sura, entry, what); };
        if (bytes->size() != expected)
            report(-1, "wrong size: " + std::to_string(bytes->size()) + " bytes, the " + std::to_string(count) +
                           " verse entries take " + std::to_string(expected));
        // A short table is reported and not parsed. A longer one is reported and still parsed.
        if (bytes->size() < expected) return {};
        const std::vector<PosRecord> t = readPosTable(*bytes, count, member);
        for (std::size_t i = 0; i < t.size(); ++i) {
            const int entry = static_cast<int>(i);
            // An entry ending before it starts is reported on its own; the checks against the
            // previous entry follow.
            if (t[i].end < t[i].start)
                report(entry, "goes backwards: ends at " + ms(t[i].end) + ", before it starts at " + ms(t[i].start));
            if (i == 0) continue;
            const PosRecord& before = t[i - 1];
            const std::string previous = verseName(sura, entry - 1);
            // Because of the else-if, a start before the previous start is not also reported as an
            // overlap. For example, after 1000-5000 ms, a start at 900 goes backwards and a start
            // at 4000 overlaps.
            if (t[i].start < before.start)
                report(entry, "goes backwards: starts at " + ms(t[i].start) + ", before " + previous + " starts at " +
                                  ms(before.start));
            else if (t[i].start < before.end)
                report(entry, "overlaps " + previous + ": starts at " + ms(t[i].start) + ", before " + previous +
                                  " ends at " + ms(before.end));
        }
        return t;
    }

    void checkRecording(int sura, const std::vector<PosRecord>& timings) {
        if (mp3_.empty()) return;
        // Some folders spell the extension in capitals.
        std::string name = threeDigitSuraNumber(sura) + ".mp3";
        std::error_code error;
        // The lower-case name is kept unless only the capitalised file exists. readRecording then
        // decides whether it is absent.
        if (!fs::exists(mp3_ / name, error) && fs::exists(mp3_ / (threeDigitSuraNumber(sura) + ".MP3"), error))
            name = threeDigitSuraNumber(sura) + ".MP3";
        const RecordingReading recording = in_.readRecording(mp3_ / name);
        // The problem names the file readRecording reports, or else the name that was tried.
        const std::string file = recording.file.empty() ? name : recording.file;
        switch (recording.state) {
            case RecordingReading::State::Absent:
                // A sura without a recording is not a problem.
                return;
            case RecordingReading::State::Unreadable:
                problem(file, "", sura, -1, "cannot be decoded: " + recording.error);
                return;
            case RecordingReading::State::Incomplete:
                problem(file, "", sura, -1, recording.error);
                return;
            case RecordingReading::State::Read:
                break;
        }
        // Only recordings that were read are counted in the summary.
        ++report_.recordingsChecked;
        // Per-verse recordings are skipped. For example, a last entry ending at 61000 ms against a
        // 60000 ms recording is reported on that entry.
        if (!recording.perVerse && !timings.empty() && timings.back().end > recording.lengthMs)
            problem(kTimings, threeDigitSuraNumber(sura) + ".pos", sura, static_cast<int>(timings.size()) - 1,
                    "ends at " + ms(timings.back().end) + ", past the end of " + name + " (" + ms(recording.lengthMs) +
                        ")");
    }

    // The size of every verse entry's frame, over the sura's pages; none where a page is missing
    // or damaged.
    std::vector<std::optional<PictureFrame>> readFrames(int sura, int count) {
        // Every entry starts with no frame, so missing pages leave gaps that later checks skip.
        std::vector<std::optional<PictureFrame>> frames(static_cast<std::size_t>(count));
        const std::string archiveName = pageArchiveName(sura);
        // a.dat was already reported by checkSharedArchives. A sura's own page archive is reported
        // here under that sura, and when it is unreadable no heights or word boxes get checked.
        if (archiveName != kSharedPages && !reportArchive(archiveName, sura, true)) return frames;
        for (const PageEntry& page : pagesOf(sura, count)) {
            const std::string member = threeDigitSuraNumber(sura) + page.page + ".svf";
            const auto bytes = read(archiveName, member, MemberKind::Compressed, sura);
            if (!bytes) continue;
            const PictureReading picture = in_.readPicture(*bytes);
            // A page covering entries 5 to 9 expects 5 frames.
            const std::size_t expected = static_cast<std::size_t>(page.lastEntry - page.firstEntry + 1);
            if (!picture.damage.empty())
                problem(archiveName, member, sura, -1, "damaged picture: " + picture.damage);
            else if (picture.frames.size() != expected)
                problem(archiveName, member, sura, -1,
                        plural(picture.frames.size(), "frame", "frames") + ", the page table gives it " +
                            std::to_string(expected) + " (" + verseName(sura, page.firstEntry) + " to " +
                            verseName(sura, page.lastEntry) + ")");
            // Frames are copied only up to the smaller of the two counts, and only into entries
            // the sura has.
            for (std::size_t k = 0; k < picture.frames.size() && k < expected; ++k) {
                const std::size_t entry = static_cast<std::size_t>(page.firstEntry) + k;
                if (entry < frames.size()) frames[entry] = picture.frames[k];
            }
        }
        return frames;
    }

    // Value k is the height of displayed verse k: entry k, in sura 9 entry k - 1. Outside sura 9
    // the table's last value belongs to no verse and nothing reads it.
    void checkHeights(int sura, int count, const std::vector<std::optional<PictureFrame>>& frames) {
        const std::string member = threeDigitSuraNumber(sura) + ".hgt";
        const auto bytes = read(kHeights, member, MemberKind::Raw, sura);
        if (!bytes) return;
        const std::size_t expected = static_cast<std::size_t>(count) * kHeightBytes;
        if (bytes->size() != expected)
            problem(kHeights, member, sura, -1,
                    "wrong size: " + std::to_string(bytes->size()) + " bytes, the " + std::to_string(count) +
                        " verse entries take " + std::to_string(expected));
        const std::vector<std::int16_t> heights = readHeights(*bytes, count);
        // The loop walks data verses and maps each back to an entry with dataVerseOfEntry, so the
        // offset described above is applied.
        const int lastVerse = dataVerseOfEntry(sura, count - 1);
        for (int verse = 1; verse <= lastVerse && static_cast<std::size_t>(verse) * kHeightBytes <= bytes->size();
             ++verse) {
            const int entry = verse - dataVerseOfEntry(sura, 0);
            const auto& frame = frames[static_cast<std::size_t>(entry)];
            if (!frame) continue;
            // A frame of h pixels accepts heights above h - 1 pixels' worth of twips, up to
            // exactly h pixels' worth.
            const int frameTwips = frame->height * kTwipsPerPixel;
            const int height = heights[static_cast<std::size_t>(verse)];
            // Within a pixel of its frame, never taller.
            if (height > frameTwips || height <= frameTwips - kTwipsPerPixel)
                problem(kHeights, member, sura, entry,
                        "height " + std::to_string(height) + " twips does not fit its frame of " +
                            std::to_string(frameTwips) + " twips (" + std::to_string(frame->height) + " px)");
        }
    }

    void checkWordMap(int sura, int count, const std::vector<std::optional<PictureFrame>>& frames) {
        const std::string member = threeDigitSuraNumber(sura) + ".qwf";
        const auto bytes = read(kWordMaps, member, MemberKind::Compressed, sura);
        if (!bytes) return;
        const std::vector<WordBox> words = readWordMap(*bytes);
        std::size_t used = 0;
        // For example, three words with meanings of 4, 0 and 6 bytes use 46 bytes, so a 50-byte
        // member reports 4 leftover bytes.
        for (const WordBox& w : words) used += kWordRecordBytes + w.meaning.size();
        if (used != bytes->size())
            problem(kWordMaps, member, sura, -1,
                    "wrong size: " + std::to_string(bytes->size() - used) + " bytes after the last whole word record");
        for (std::size_t i = 0; i < words.size(); ++i) {
            const WordBox& w = words[i];
            const std::string box = "word box " + std::to_string(i + 1) + " (" + std::to_string(w.left) + ", " +
                                    std::to_string(w.top) + ")-(" + std::to_string(w.right) + ", " +
                                    std::to_string(w.bottom) + ")";
            // An out-of-range entry is reported with entry -1 because it names no verse. continue
            // keeps frames from being indexed with it.
            if (w.entry < 0 || w.entry >= count) {
                problem(kWordMaps, member, sura, -1,
                        box + " belongs to entry " + std::to_string(w.entry) + ", which the sura does not have");
                continue;
            }
            const auto& frame = frames[static_cast<std::size_t>(w.entry)];
            if (!frame) continue;
            // A box fits when left < right <= width and top < bottom <= height. In a 400 x 120
            // frame, a box reaching right 410 fails.
            const bool fits = 0 <= w.left && w.left < w.right && w.right <= frame->width && 0 <= w.top &&
                              w.top < w.bottom && w.bottom <= frame->height;
            if (!fits)
                problem(kWordMaps, member, sura, w.entry,
                        box + " does not fit its frame of " + std::to_string(frame->width) + " x " +
                            std::to_string(frame->height) + " px");
        }
    }

    fs::path data_;
    fs::path mp3_;
    // in_ and report_ are references, so a Checker must not outlive them; checkDataSet uses one
    // only within a single statement.
    const DataSetCheckInputs& in_;
    DataSetReport& report_;
    // This holds one cached state per archive name, filled by archive().
    std::map<std::string, ArchiveState> archives_;
};

}  // namespace

// This gives lines such as "pos.dat 002.pos: sura 2: wrong size: ..." or "u.dat: picture missing"
// when there is no member and sura is 0.
std::string DataSetProblem::line() const {
    std::string text = file;
    if (!member.empty()) text += " " + member;
    text += ":";
    if (sura > 0) {
        text += " sura " + std::to_string(sura);
        if (entry >= 0) text += ", " + verseName(sura, entry);
        text += ":";
    }
    return text + " " + what;
}

DataSetReport checkDataSet(const std::filesystem::path& dataFolder, const std::filesystem::path& mp3Folder,
                           const DataSetCheckInputs& inputs) {
    DataSetReport report;
    // The temporary Checker fills report through its reference and is destroyed before report is
    // returned.
    Checker(dataFolder, mp3Folder, inputs, report).run();
    return report;
}

int printDataSetReport(const DataSetReport& report, std::ostream& out) {
    for (const DataSetProblem& p : report.problems) out << p.line() << '\n';
    // For example: "3 suras and 2 recordings checked, 1 problem; 111 suras are not in this data
    // set (4-114)".
    out << plural(report.checkedSuras.size(), "sura", "suras");
    if (report.recordingsChecked >= 0)
        out << " and " << plural(static_cast<std::size_t>(report.recordingsChecked), "recording", "recordings");
    out << " checked, ";
    out << (report.problems.empty() ? std::string("no problems")
                                    : plural(report.problems.size(), "problem", "problems"));
    if (!report.absentSuras.empty())
        out << "; " << plural(report.absentSuras.size(), "sura is", "suras are") << " not in this data set ("
            << ranges(report.absentSuras) << ")";
    out << '\n';
    // The result can serve as an exit status: 1 when any problem was found.
    return report.problems.empty() ? 0 : 1;
}

}  // namespace sarovend
