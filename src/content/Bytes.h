#pragma once
// Byte buffers and whole-file reading and writing shared by the content store.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sarovend {

using ByteVector = std::vector<std::uint8_t>;

// Reads a whole file; throws ContentError (53, source) when it cannot be opened.
ByteVector readWholeFile(const std::filesystem::path& path, const std::string& source);

// Deletes `path` if it exists, then writes `bytes` to it; throws ContentError (52, source)
// when it cannot be written.
void replaceFile(const std::filesystem::path& path, const ByteVector& bytes, const std::string& source);

inline std::int16_t readInt16LE(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
inline std::uint16_t readUInt16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::int32_t readInt32LE(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}
inline void appendInt16LE(ByteVector& out, std::int32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void appendInt32LE(ByteVector& out, std::int64_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

}  // namespace sarovend
