/*
 * Supplies the data-set check with readers built on the player's own GIF parser, sura catalogue
 * and MP3 decoder, and runs that check from the command line. programCheckInputs bundles the entry
 * counts, the page table and the two readers below into a DataSetCheckInputs, which is handed to
 * checkDataSet; printDataSetReport turns the result into output and an exit status. A recording's
 * length comes from the sura's single MP3 when it exists. When that file is absent and the folder
 * keeps verses in separate files, the length is the sum of the verse files' lengths.
 */
#include "CheckCommand.h"

#include "content/SuraContent.h"
#include "controls/GifFile.h"
#include "core/SuraCatalogue.h"
#include "core/VerseFiles.h"
#include "engine/Mp3Decoder.h"
#include "views/PageTable.h"

#include <QByteArray>

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace sarovend {
namespace {

namespace fs = std::filesystem;

// The frames as the page control reads them: the block structure first, then every frame's
// image data, which the control decodes when it first paints the frame.
PictureReading readGifFrames(std::span<const std::uint8_t> bytes) {
    GifFile gif;
    const GifParseResult parsed = gif.parse(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())), 0, false);
    PictureReading picture;
    if (!parsed.isGif) {
        picture.damage = "not a GIF picture";
        return picture;
    }
    // A parse error that still leaves frames is kept as the damage, and the frames found are still
    // decoded and listed below.
    picture.damage = parsed.error.toStdString();
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        QString why;
        // Only the first failure becomes the damage, but every frame is still recorded with its
        // size, so the check sees the whole frame list.
        if (!gif.decodeFrame(i, &why) && picture.damage.empty())
            picture.damage = why.isEmpty() ? "frame " + std::to_string(i) + " cannot be decoded" : why.toStdString();
        picture.frames.push_back({gif.frames[i].width, gif.frames[i].height});
    }
    if (picture.frames.empty() && picture.damage.empty()) picture.damage = "it holds no picture";
    return picture;
}

// A sura kept one verse a file: absent when none of its own verse files is there (its opening
// entry may borrow sura 1's first verse), incomplete when some are, else every file decoded.
RecordingReading readVerseFiles(const std::string& folder, int sura) {
    RecordingReading recording;
    recording.perVerse = true;
    const VerseFiles files = verseFilesOfSura(folder, sura, entryCountOfSura(sura));
    // Entry 0 counts as borrowed from sura 1 unless the sura opens with its own first verse, so a
    // missing borrowed entry does not count as one of this sura's own files.
    const std::size_t borrowed = opensWithFirstVerse(sura) ? 0 : 1;
    const std::size_t ownMissing =
        static_cast<std::size_t>(std::count_if(files.missingEntries.begin(), files.missingEntries.end(),
                                               [&](int e) { return static_cast<std::size_t>(e) >= borrowed; }));
    // Example: 8 entries, entry 0 borrowed, entries 1 to 7 missing gives 7 == 8 - 1, so the
    // reading stays absent rather than incomplete.
    if (ownMissing == files.files.size() - borrowed) return recording;
    // Any missing entry, the borrowed one included, makes the set incomplete; the file name puts
    // VVV where a verse number would go, so it names the whole set.
    if (!files.missingEntries.empty()) {
        recording.state = RecordingReading::State::Incomplete;
        recording.file = threeDigitSuraNumber(sura) + "VVV.mp3";
        recording.error = missingVerseFilesText(files);
        return recording;
    }
    std::int64_t lengthMs = 0;
    for (const std::string& path : files.files) {
        std::string error;
        const auto decoder = Mp3Decoder::open(path, &error);
        if (!decoder) {
            recording.state = RecordingReading::State::Unreadable;
            recording.file = fileNameOf(path);
            recording.error = error;
            return recording;
        }
        const std::int64_t rate = decoder->format().rate;
        // Each file is rounded up to a whole millisecond before summing: 1,153 frames at 44,100 Hz
        // is 26.1 ms and counts as 27.
        lengthMs += (decoder->lengthFrames() * 1000 + rate - 1) / rate;
    }
    recording.state = RecordingReading::State::Read;
    recording.lengthMs = lengthMs;
    return recording;
}

// Reads a sura's recording. When its single file is absent, a per-verse folder for that sura is
// read instead; otherwise the default reading is returned unchanged.
RecordingReading readRecordingLength(const fs::path& path) {
    RecordingReading recording;
    // Only the existence test is guarded: a filesystem error there marks the recording unreadable
    // and carries the system's message.
    try {
        if (!recordingExists(path.string())) {
            const int sura = suraOfRecordingName(path.filename().string());
            const std::string folder = path.parent_path().string();
            if (sura != 0 && isPerVerseFolder(folder, sura)) return readVerseFiles(folder, sura);
            return recording;
        }
    } catch (const fs::filesystem_error& e) {
        recording.state = RecordingReading::State::Unreadable;
        recording.error = e.code().message();
        return recording;
    }
    std::string error;
    const auto decoder = Mp3Decoder::open(path.string(), &error);
    if (!decoder) {
        recording.state = RecordingReading::State::Unreadable;
        recording.error = error;
        return recording;
    }
    const std::int64_t rate = decoder->format().rate;
    recording.state = RecordingReading::State::Read;
    // Rounded up to the next millisecond, the same way as the verse files.
    recording.lengthMs = (decoder->lengthFrames() * 1000 + rate - 1) / rate;
    return recording;
}

// False (and told on err) when path is not a folder.
bool isFolder(const std::string& path, std::ostream& err) {
    // The error code stops is_directory from throwing, so any failure counts as not a folder.
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) return true;
    err << "sarovend-pack check: " << path << " is not a folder\n";
    return false;
}

}  // namespace

DataSetCheckInputs programCheckInputs() {
    DataSetCheckInputs inputs;
    inputs.entryCount = entryCountOfSura;
    inputs.pagesOfSura = pagesOfSura;
    inputs.readPicture = readGifFrames;
    inputs.readRecording = readRecordingLength;
    return inputs;
}

int runCheckCommand(const std::string& dataFolder, const std::optional<std::string>& mp3Folder, std::ostream& out,
                    std::ostream& err) {
    // Both folders are tested before any checking, so a bad MP3 folder gives 2 with nothing
    // written to out.
    if (!isFolder(dataFolder, err) || (mp3Folder && !isFolder(*mp3Folder, err))) return 2;
    // An absent MP3 folder is passed on as an empty string.
    return printDataSetReport(checkDataSet(dataFolder, mp3Folder.value_or(std::string()), programCheckInputs()), out);
}

}  // namespace sarovend
