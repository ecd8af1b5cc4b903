#pragma once
// Packed data files: the members' stored bytes one after the other, then a text directory
// "N:name1:...:nameN:x1:...:xN:size1:...:sizeN:" and a 10-byte trailer holding the directory's
// length in decimal, padded with blanks. The x fields are not used by the reader.
//
// Every damaged archive gives a ContentError; nothing is read outside the file.

#include "content/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sarovend {

inline constexpr std::size_t kTrailerBytes = 10;
inline constexpr std::size_t kMaxDirectoryBytes = 5000;

// Random access to an archive's bytes: a file on disk or a buffer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly out.size() bytes at offset; the caller keeps within size().
    virtual void read(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    void read(std::uint64_t offset, std::span<std::uint8_t> out) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

// Opens a file for reading; throws ContentError (53) when it cannot be opened.
std::unique_ptr<ByteSource> openFileSource(const std::filesystem::path& path, const std::string& source);

struct MemberLocation {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct ArchiveEntry {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Finds one member by exact name, as the reader does: trailer, directory (at most 5000 bytes),
// N, the names up to the match, the unused fields, the sizes up to the match.
// `source` names the routine in errors.
MemberLocation locateMember(const ByteSource& archive, std::string_view member, const std::string& source);

// Every member of the archive, in order.
std::vector<ArchiveEntry> listMembers(const ByteSource& archive, const std::string& source);

// The stored bytes of one member.
ByteVector readStoredMember(const std::filesystem::path& archive, std::string_view member);

enum class MemberKind { Raw, Compressed };

// Reads one member into memory, decoded when the archive is a compressed one. A compressed
// member that does not decode intact raises the checksum error: the program never shows
// damaged content as if it were whole.
ByteVector readMember(const std::filesystem::path& archive, std::string_view member, MemberKind kind);
// Reads one member of a compressed archive and keeps whatever decodes, even from a damaged
// stream (nothing at all from one that is not a stream): for members whose whole records stay
// useful when the rest is lost. A missing archive or member still raises its error.
ByteVector readMemberKeepingDamage(const std::filesystem::path& archive, std::string_view member);

// Writes the decoded member to outputFolder/member, replacing any file of that name.
void decodeMember(const std::filesystem::path& archiveFile, const std::string& member,
                  const std::filesystem::path& outputFolder);
// Writes the stored bytes of the member to outputFolder/member unchanged.
void extractMember(const std::filesystem::path& archiveFile, const std::string& member,
                   const std::filesystem::path& outputFolder);

// Builds an archive from members' stored bytes: the bytes, the directory and the trailer.
// Throws ContentError when a name holds a colon or the directory would pass 5000 bytes.
struct PackInput {
    std::string name;
    ByteVector stored;
};
ByteVector buildArchive(const std::vector<PackInput>& members);

}  // namespace sarovend
