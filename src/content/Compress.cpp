#include "content/Compress.h"

#include "content/ContentError.h"

#include <charconv>
#include <fstream>

namespace sarovend {

void HuffmanCodec::DecodeByte(ByteVector& ByteArray, std::size_t ByteLen) {
    ByteLen = std::min(ByteLen, ByteArray.size());
    ByteVector decoded = decodeStream(std::span(ByteArray.data(), ByteLen), &status_);
    ByteArray = std::move(decoded);
}

void HuffmanCodec::DecodeFile(const std::filesystem::path& DestFile, ByteVector ByteArray) {
    DecodeByte(ByteArray, ByteArray.size());
    replaceFile(DestFile, ByteArray, "clsHuffman.DecodeFile()");
    fileDecoded = true;
}

void HuffmanCodec::ExtractFile(const std::filesystem::path& DestFile, const ByteVector& ByteArray) {
    replaceFile(DestFile, ByteArray, "clsHuffman.ExtractFile()");
}

void HuffmanCodec::EncodeByte(ByteVector& ByteArray, std::size_t ByteLen) {
    ByteLen = std::min(ByteLen, ByteArray.size());
    ByteArray = encodeStream(std::span(ByteArray.data(), ByteLen));
}

void HuffmanCodec::writeAt(const std::filesystem::path& DestFile, const ByteVector& bytes, const std::string& Position,
                          const char* source) {
    long long position = 0;
    auto [end, ec] = std::from_chars(Position.data(), Position.data() + Position.size(), position);
    if (ec != std::errc() || end != Position.data() + Position.size() || position < 1)
        throw ContentError(kErrTypeMismatch, source, "Position is not a byte position: " + Position);
    std::fstream out(DestFile, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(DestFile, std::ios::binary | std::ios::out);  // a new file
    if (out) {
        out.seekp(position - 1);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (!out) throw ContentError(kErrBadFileNameOrNumber, source, "Cannot write " + DestFile.string());
    lastSize = std::to_string(bytes.size());
}

void HuffmanCodec::EncodeFile(const std::filesystem::path& SourceFile, const std::filesystem::path& DestFile,
                             const std::string& Position) {
    constexpr char source[] = "clsHuffman.EncodeFile()";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(SourceFile, ec)) throw ContentError(kErrSourceMissing, source, kSourceMissingText);
    ByteVector bytes = readWholeFile(SourceFile, source);
    writeAt(DestFile, encodeStream(bytes), Position, source);
}

void HuffmanCodec::AddFiles(const std::filesystem::path& SourceFile, const std::filesystem::path& DestFile,
                           const std::string& Position) {
    constexpr char source[] = "clsHuffman.AddFiles()";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(SourceFile, ec)) throw ContentError(kErrSourceMissing, source, kSourceMissingText);
    writeAt(DestFile, readWholeFile(SourceFile, source), Position, source);
}

void HuffmanCodec::EncodeString(std::string& Text) {
    ByteVector stream = encodeStream(std::span(reinterpret_cast<const std::uint8_t*>(Text.data()), Text.size()));
    Text.assign(stream.begin(), stream.end());
}

void HuffmanCodec::DecodeString(std::string& Text, const std::filesystem::path& DestFile) {
    ByteVector bytes(Text.begin(), Text.end());
    DecodeByte(bytes, bytes.size());
    Text.assign(bytes.begin(), bytes.end());
    replaceFile(DestFile, bytes, "clsHuffman.DecodeString()");
}

void HuffmanCodec::checkLastDecode() const {
    if (!status_.intact()) throw ContentError(kErrChecksum, kChecksumSource, kChecksumText);
}

}  // namespace sarovend
