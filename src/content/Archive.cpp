/*
 * Reads and writes a simple archive. Member bytes are stored back to back, then comes a
 * colon-terminated directory text (count, names, positions, sizes), then a fixed trailer holding
 * the directory's length in decimal, padded with leading spaces. Reading starts at the trailer:
 * `readDirectory` finds the directory, `FieldReader` splits it, and `locateMember` or
 * `listMembers` derive each member's offset by summing sizes; stored positions are skipped.
 * `readStoredMember` fetches raw bytes, which the other readers pass through `HuffmanCodec`;
 * `buildArchive` writes the same layout.
 */
#include "content/Archive.h"

#include "content/Compress.h"
#include "content/ContentError.h"

#include <charconv>
#include <cstring>
#include <fstream>

namespace sarovend {
namespace {

// Serves bytes from a file opened once; the size is measured by seeking to the end.
class FileSource final : public ByteSource {
public:
    FileSource(const std::filesystem::path& path, const std::string& source) : in_(path, std::ios::binary) {
        if (!in_) throw ContentError(kErrFileNotFound, source, "File not found: " + path.string());
        in_.seekg(0, std::ios::end);
        const auto end = in_.tellg();
        if (!in_ || end < 0) throw ContentError(kErrInputPastEnd, source, "Cannot read " + path.string());
        size_ = static_cast<std::uint64_t>(end);
        path_ = path.string();
        source_ = source;
    }
    std::uint64_t size() const override { return size_; }
    // Seeks and reads on each call, so `in_` is mutable; any short read throws instead of leaving
    // the rest of `out` unfilled.
    void read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!in_) throw ContentError(kErrInputPastEnd, source_, "Input past end of file: " + path_);
    }

private:
    mutable std::ifstream in_;
    std::uint64_t size_ = 0;
    std::string path_;
    std::string source_;
};

// Takes colon-terminated fields from the front of the directory text.
class FieldReader {
public:
    // Keeps a reference to `source`, which must outlive the reader.
    FieldReader(std::string_view text, const std::string& source) : rest_(text), source_(source) {}

    std::string_view take() {
        auto colon = rest_.find(':');
        if (colon == std::string_view::npos)
            throw ContentError(kErrInputPastEnd, source_, "The archive's directory is truncated");
        std::string_view field = rest_.substr(0, colon);
        rest_.remove_prefix(colon + 1);
        return field;
    }
    // Like `take`, but returns false instead of throwing when no colon is left.
    bool tryTake(std::string_view& field) {
        auto colon = rest_.find(':');
        if (colon == std::string_view::npos) return false;
        field = rest_.substr(0, colon);
        rest_.remove_prefix(colon + 1);
        return true;
    }
    // Spaces around the digits are allowed: " 42 " gives 42. An empty field, a sign, any other
    // character, or a value of 2^31 or more throws; the message quotes at most 40 characters of
    // the field.
    std::uint64_t takeNumber(const char* what) {
        std::string_view field = take();
        while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
        while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (field.empty() || ec != std::errc() || end != field.data() + field.size() || value >= (1ull << 31))
            throw ContentError(kErrTypeMismatch, source_,
                               std::string("The archive's directory holds an invalid ") + what + ": \"" +
                                   std::string(field.substr(0, 40)) + "\"");
        return value;
    }

private:
    std::string_view rest_;
    const std::string& source_;
};

struct Directory {
    std::string text;
    std::uint64_t dataEnd = 0;  // where the members' bytes end and the directory begins
};

// Leading spaces in the trailer are skipped and digits read until the first non-digit, so trailing
// text is ignored. E.g. a 1000-byte file whose trailer reads 57 gives dataEnd = 1000 −
// kTrailerBytes − 57.
Directory readDirectory(const ByteSource& archive, const std::string& source) {
    const std::uint64_t length = archive.size();
    if (length < kTrailerBytes)
        throw ContentError(kErrInputPastEnd, source, "The archive is shorter than its 10-byte trailer");
    char trailer[kTrailerBytes];
    archive.read(length - kTrailerBytes, std::span(reinterpret_cast<std::uint8_t*>(trailer), kTrailerBytes));
    std::size_t i = 0;
    while (i < kTrailerBytes && trailer[i] == ' ') ++i;
    std::uint64_t dirLength = 0;
    std::size_t digits = 0;
    for (; i < kTrailerBytes && trailer[i] >= '0' && trailer[i] <= '9'; ++i, ++digits)
        dirLength = dirLength * 10 + static_cast<std::uint64_t>(trailer[i] - '0');
    if (digits == 0) throw ContentError(kErrTypeMismatch, source, "The archive's trailer holds no directory length");
    // Checked before the subtraction below, so `dataEnd` cannot wrap around.
    if (dirLength > length - kTrailerBytes)
        throw ContentError(kErrInputPastEnd, source, "The archive's directory runs past the start of the file");
    if (dirLength > kMaxDirectoryBytes)
        throw ContentError(kErrInputPastEnd, source, "The archive's directory is longer than 5000 bytes");
    Directory dir;
    dir.dataEnd = length - kTrailerBytes - dirLength;
    dir.text.resize(dirLength);
    archive.read(dir.dataEnd, std::span(reinterpret_cast<std::uint8_t*>(dir.text.data()), dir.text.size()));
    return dir;
}

// Keeps every member inside the bytes before the directory.
void checkWithinData(std::uint64_t offset, std::uint64_t size, const Directory& dir, const std::string& source) {
    if (offset + size > dir.dataEnd)
        throw ContentError(kErrInputPastEnd, source, "A member of the archive runs past its stored data");
}

}  // namespace

void MemorySource::read(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::memcpy(out.data(), bytes_.data() + offset, out.size());
}

std::unique_ptr<ByteSource> openFileSource(const std::filesystem::path& path, const std::string& source) {
    return std::make_unique<FileSource>(path, source);
}

// Names are matched in order, so the first duplicate wins and `index` is 1-based, with 0 meaning
// not found. After a match the remaining names are skipped, then all positions, and the first
// `index` sizes are summed. E.g. sizes 5, 7, 3 and member 2 give sum 12, last 7, so offset 5 and
// size 7.
MemberLocation locateMember(const ByteSource& archive, std::string_view member, const std::string& source) {
    const Directory dir = readDirectory(archive, source);
    FieldReader fields(dir.text, source);
    const std::uint64_t count = fields.takeNumber("member count");
    std::uint64_t index = 0;
    std::string_view name;
    // `tryTake` ends the search early when the directory holds fewer names than its count claims.
    for (std::uint64_t k = 1; k <= count && fields.tryTake(name); ++k) {
        if (name == member) {
            index = k;
            for (std::uint64_t rest = k + 1; rest <= count; ++rest) fields.take();
            break;
        }
    }
    if (index == 0)
        throw ContentError(kErrSubscriptOutOfRange, source, "Member " + std::string(member) + " is not in the archive");
    for (std::uint64_t k = 0; k < count; ++k) fields.take();
    std::uint64_t sum = 0, last = 0;
    for (std::uint64_t k = 0; k < index; ++k) {
        last = fields.takeNumber("member size");
        sum += last;
    }
    MemberLocation location{sum - last, last};
    checkWithinData(location.offset, location.size, dir, source);
    return location;
}

// Offsets are a running sum of sizes from 0, and each member is checked against the data end; a
// count of 0 gives an empty list.
std::vector<ArchiveEntry> listMembers(const ByteSource& archive, const std::string& source) {
    const Directory dir = readDirectory(archive, source);
    FieldReader fields(dir.text, source);
    const std::uint64_t count = fields.takeNumber("member count");
    std::vector<ArchiveEntry> entries;
    for (std::uint64_t k = 0; k < count; ++k) entries.push_back({std::string(fields.take()), 0, 0});
    for (std::uint64_t k = 0; k < count; ++k) fields.take();
    std::uint64_t offset = 0;
    for (auto& entry : entries) {
        entry.offset = offset;
        entry.size = fields.takeNumber("member size");
        offset += entry.size;
        checkWithinData(entry.offset, entry.size, dir, source);
    }
    return entries;
}

// The source label names the file and member and is carried in every error raised on the way.
ByteVector readStoredMember(const std::filesystem::path& archive, std::string_view member) {
    const std::string source = "ReadMember(" + archive.filename().string() + ", " + std::string(member) + ")";
    auto file = openFileSource(archive, source);
    MemberLocation location = locateMember(*file, member, source);
    ByteVector bytes(location.size);
    file->read(location.offset, bytes);
    return bytes;
}

// Raw members come back as stored; others are decoded in place, and the codec is then asked to
// check that decode.
ByteVector readMember(const std::filesystem::path& archive, std::string_view member, MemberKind kind) {
    ByteVector bytes = readStoredMember(archive, member);
    if (kind == MemberKind::Raw) return bytes;
    HuffmanCodec codec;
    codec.decodeByte(bytes, bytes.size());
    codec.checkLastDecode();
    return bytes;
}

// Only decode errors are swallowed, giving an empty vector; read errors still propagate, and
// `checkLastDecode` is never called.
ByteVector readMemberKeepingDamage(const std::filesystem::path& archive, std::string_view member) {
    ByteVector bytes = readStoredMember(archive, member);
    try {
        HuffmanCodec codec;
        codec.decodeByte(bytes, bytes.size());
    } catch (const ContentError&) {
        return {};
    }
    return bytes;
}

// Decodes the stored bytes into a file named after the member inside `outputFolder`.
void decodeMember(const std::filesystem::path& archiveFile, const std::string& member,
                  const std::filesystem::path& outputFolder) {
    HuffmanCodec codec;
    codec.decodeFile(outputFolder / member, readStoredMember(archiveFile, member));
}

void extractMember(const std::filesystem::path& archiveFile, const std::string& member,
                   const std::filesystem::path& outputFolder) {
    HuffmanCodec codec;
    codec.extractFile(outputFolder / member, readStoredMember(archiveFile, member));
}

// Positions start at 1 and advance by each stored size. E.g. members a (5 bytes) and b (7 bytes)
// give the directory "2:a:b:1:6:5:7:", 14 characters, and a trailer of "14" padded with leading
// spaces.
ByteVector buildArchive(const std::vector<PackInput>& members) {
    const std::string source = "BuildArchive()";
    ByteVector out;
    std::string names, positions, sizes;
    std::uint64_t position = 1;
    for (const auto& m : members) {
        // A colon would split the name into two directory fields, so it is refused.
        if (m.name.find(':') != std::string::npos)
            throw ContentError(kErrTypeMismatch, source, "A member name cannot hold a colon: " + m.name);
        out.insert(out.end(), m.stored.begin(), m.stored.end());
        names += m.name + ":";
        positions += std::to_string(position) + ":";
        sizes += std::to_string(m.stored.size()) + ":";
        position += m.stored.size();
    }
    const std::string directory = std::to_string(members.size()) + ":" + names + positions + sizes;
    // The limit matches the one `readDirectory` enforces, so every built archive can be read back.
    if (directory.size() > kMaxDirectoryBytes)
        throw ContentError(kErrInputPastEnd, source, "The directory would be longer than 5000 bytes");
    std::string trailer = std::to_string(directory.size());
    trailer.insert(0, kTrailerBytes - trailer.size(), ' ');
    out.insert(out.end(), directory.begin(), directory.end());
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

}  // namespace sarovend
