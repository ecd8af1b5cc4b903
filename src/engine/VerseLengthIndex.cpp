/*
 * Keeps measured verse-file lengths in a map keyed by path. The map is read lazily from the index
 * file on the first lengthOf or forget, and save writes it back whole. lengthOf trusts an entry
 * only while the file's size and nanosecond modification time match; otherwise it decodes the file
 * and notes the result. changed_ alone decides whether save writes.
 */
#include "engine/VerseLengthIndex.h"

#include "engine/Mp3Decoder.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace sarovend {

namespace {

// Version 2: lengths of files that only look like MP3 (a WAV file, ...) are no longer measured;
// an index of version 1 may hold such a length and is measured anew.
constexpr std::string_view kHeader = "sarovend verse lengths 2";

// Reads one blank-ended number from `line` at `at`; false when there is none.
bool readNumber(std::string_view line, std::size_t& at, std::int64_t& value) {
    // The number must be followed by a blank, so the path ending the line is never read as one: in
    // "12 34 p", from 0 it gives 12 and leaves at at 3.
    const char* end = line.data() + line.size();
    const auto [next, ec] = std::from_chars(line.data() + at, end, value);
    if (ec != std::errc() || next == end || *next != ' ') {
        return false;
    }
    at = static_cast<std::size_t>(next - line.data()) + 1;
    return true;
}

}  // namespace

VerseLengthIndex::VerseLengthIndex(std::string indexFile) : file_(std::move(indexFile)) {}

void VerseLengthIndex::load() {
    // Set first, so an absent or foreign index is not read again; such an index leaves the map
    // empty and changed_ false.
    loaded_ = true;
    if (file_.empty()) {
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader) {
        return;
    }
    while (std::getline(in, line)) {
        std::size_t at = 0;
        std::int64_t size = 0;
        std::int64_t mtime = 0;
        std::int64_t frames = 0;
        std::int64_t rate = 0;
        std::int64_t channels = 0;
        // A line needs five numbers, a path after them, frames above 0, a rate in 1..768000 and
        // one or two channels.
        if (!readNumber(line, at, size) || !readNumber(line, at, mtime) || !readNumber(line, at, frames) ||
            !readNumber(line, at, rate) || !readNumber(line, at, channels) || at >= line.size() || frames <= 0 ||
            rate <= 0 || rate > 768000 || (channels != 1 && channels != 2)) {
            changed_ = true;  // a damaged line: the index is written anew without it
            continue;
        }
        std::string path = line.substr(at);
        struct stat st {};
        // Only a file reported absent loses its line; any other stat failure keeps it.
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
            changed_ = true;  // the file is gone: so is its line
            continue;
        }
        // A later line for the same path replaces an earlier one.
        entries_[std::move(path)] =
            Entry{size, mtime, {frames, AudioFormat{static_cast<int>(rate), static_cast<int>(channels)}}};
    }
}

std::optional<VerseFileLength> VerseLengthIndex::lengthOf(const std::string& path, std::string* error) {
    if (!loaded_) {
        load();
    }
    struct stat st {};
    const bool known = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // In nanoseconds: 5 s and 20 ns give 5000000020; used only when the stat succeeded.
    const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    if (known) {
        const auto it = entries_.find(path);
        if (it != entries_.end() && it->second.size == st.st_size && it->second.mtimeNs == mtime) {
            return it->second.length;
        }
    }
    // A changed, unknown, missing or non-regular file goes to the decoder, which gives the reason
    // when it fails.
    const std::unique_ptr<Mp3Decoder> file = Mp3Decoder::open(path, error);
    if (!file) {
        return std::nullopt;
    }
    const VerseFileLength length{file->lengthFrames(), file->format()};
    // Only regular files whose path holds no line break are noted, since a break would split the
    // path's line.
    if (known && path.find_first_of("\r\n") == std::string::npos) {
        entries_[path] = Entry{st.st_size, mtime, length};
        changed_ = true;
    }
    return length;
}

void VerseLengthIndex::forget(const std::string& path) {
    if (!loaded_) {
        load();
    }
    if (entries_.erase(path) != 0) {
        changed_ = true;
    }
}

bool VerseLengthIndex::save() {
    if (file_.empty() || !changed_) {
        return true;
    }
    std::error_code ignored;
    const std::filesystem::path target(file_);
    if (target.has_parent_path()) {
        // A directory that cannot be made shows up as a failed write below.
        std::filesystem::create_directories(target.parent_path(), ignored);
    }
    // Written beside the index and renamed over it, so that a reader never sees half of one.
    const std::string temporary = file_ + ".new" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kHeader << '\n';
        for (const auto& [path, e] : entries_) {
            out << e.size << ' ' << e.mtimeNs << ' ' << e.length.frames << ' ' << e.length.format.rate << ' '
                << e.length.format.channels << ' ' << path << '\n';
        }
        out.flush();
        // On a failed write the old index stays and changed_ stays true, so a later save tries
        // again.
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), file_.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    changed_ = false;
    return true;
}

}  // namespace sarovend
