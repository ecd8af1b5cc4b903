#pragma once
// The decoded lengths of verse files, kept in a small index file so that a sura recorded one verse
// a file opens without decoding its files again. An entry holds for a file as long as its size and
// modification time are those it was measured at; otherwise the file is decoded again. A damaged
// or foreign index reads as empty (its lines that do not parse are dropped) and is written anew;
// so are the lines of files that are gone. A length can still be wrong for a file that kept its
// size and time (an index copied from elsewhere, a clock set back): whoever finds a file's sound
// ending before its length asks for it to be measured again (forget).
//
// Index file: the line "sarovend verse lengths 2", then one line a file:
//   SIZE MTIME_NS FRAMES RATE CHANNELS PATH
// (PATH runs to the end of the line; a path holding a line break is measured, never stored).

#include "engine/AudioSink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace sarovend {

struct VerseFileLength {
    std::int64_t frames = 0;
    AudioFormat format;
};

class VerseLengthIndex {
public:
    // indexFile: where the index is kept; empty keeps it for this run only.
    explicit VerseLengthIndex(std::string indexFile = {});

    // The length of the MP3 file at `path`: from the index when the file is unchanged, else
    // decoded (and noted). Null, with the reason in *error, for a missing or undecodable file.
    std::optional<VerseFileLength> lengthOf(const std::string& path, std::string* error);

    // Drops what the index holds of the file at `path`: the next lengthOf measures it.
    void forget(const std::string& path);

    // Writes the index file when lengths were measured since it was read or last written; false
    // when it cannot be written (the lengths are measured again next run).
    bool save();

    const std::string& indexFile() const { return file_; }

private:
    struct Entry {
        std::int64_t size = 0;
        std::int64_t mtimeNs = 0;
        VerseFileLength length;
    };
    void load();

    std::string file_;
    bool loaded_ = false;
    bool changed_ = false;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace sarovend
