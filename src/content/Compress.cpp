/*
 * HuffmanCodec wraps decodeStream and encodeStream for buffers, strings and files. Every decode
 * goes through decodeByte, which records what decodeStream found in status_. lastDecodeIntact and
 * checkLastDecode read that status later, so they describe the most recent decodeByte, decodeFile
 * or decodeString on the same object. File output goes either through replaceFile, which writes a
 * whole new file, or through writeAt, which puts a stream at a 1-based position inside an existing
 * file and records its length in lastSize.
 */
#include "content/Compress.h"

#include "content/ContentError.h"

#include <charconv>
#include <fstream>

namespace sarovend {

void HuffmanCodec::decodeByte(ByteVector& byteArray, std::size_t byteCount) {
    // A count larger than the buffer decodes the whole buffer, so a count of 100 on a 40-byte
    // buffer decodes 40 bytes.
    byteCount = std::min(byteCount, byteArray.size());
    ByteVector decoded = decodeStream(std::span(byteArray.data(), byteCount), &status_);
    // If decodeStream throws, this assignment never runs and the buffer stays as it was. Otherwise
    // any bytes past byteCount are dropped along with the stream.
    byteArray = std::move(decoded);
}

void HuffmanCodec::decodeFile(const std::filesystem::path& destFile, ByteVector byteArray) {
    // byteArray is a copy, so the caller's buffer keeps its stream. A damaged decode is still
    // written; only status_ records the damage.
    decodeByte(byteArray, byteArray.size());
    replaceFile(destFile, byteArray, "clsHuffman.DecodeFile()");
    // This stays false when replaceFile throws.
    fileDecoded = true;
}

void HuffmanCodec::extractFile(const std::filesystem::path& destFile, const ByteVector& byteArray) {
    replaceFile(destFile, byteArray, "clsHuffman.ExtractFile()");
}

void HuffmanCodec::encodeByte(ByteVector& byteArray, std::size_t byteCount) {
    byteCount = std::min(byteCount, byteArray.size());
    byteArray = encodeStream(std::span(byteArray.data(), byteCount));
}

void HuffmanCodec::writeAt(const std::filesystem::path& destFile, const ByteVector& bytes,
                           const std::string& positionText, const char* source) {
    long long position = 0;
    auto [end, ec] = std::from_chars(positionText.data(), positionText.data() + positionText.size(), position);
    // The whole text must be a decimal number of at least 1, so "0", "-3" and "12 " are all
    // rejected with error 13.
    if (ec != std::errc() || end != positionText.data() + positionText.size() || position < 1)
        throw ContentError(kErrTypeMismatch, source, "Position is not a byte position: " + positionText);
    // Opening for both reading and writing keeps the bytes already in destFile.
    std::fstream out(destFile, std::ios::binary | std::ios::in | std::ios::out);
    // When that open fails, for example because the file does not exist, the file is opened for
    // writing only, which creates it.
    if (!out) out.open(destFile, std::ios::binary | std::ios::out);  // a new file
    if (out) {
        // The position is 1-based, so "1" writes from byte offset 0.
        out.seekp(position - 1);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (!out) throw ContentError(kErrBadFileNameOrNumber, source, "Cannot write " + destFile.string());
    // lastSize changes only after a write that succeeded.
    lastSize = std::to_string(bytes.size());
}

void HuffmanCodec::encodeFile(const std::filesystem::path& sourceFile, const std::filesystem::path& destFile,
                              const std::string& positionText) {
    constexpr char source[] = "clsHuffman.EncodeFile()";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sourceFile, ec))
        throw ContentError(kErrSourceMissing, source, kSourceMissingText);
    ByteVector bytes = readWholeFile(sourceFile, source);
    // The whole source is encoded in memory before anything is written to destFile.
    writeAt(destFile, encodeStream(bytes), positionText, source);
}

void HuffmanCodec::addFiles(const std::filesystem::path& sourceFile, const std::filesystem::path& destFile,
                            const std::string& positionText) {
    constexpr char source[] = "clsHuffman.AddFiles()";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sourceFile, ec))
        throw ContentError(kErrSourceMissing, source, kSourceMissingText);
    writeAt(destFile, readWholeFile(sourceFile, source), positionText, source);
}

void HuffmanCodec::encodeString(std::string& text) {
    ByteVector stream = encodeStream(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // The string receives the raw stream bytes, which may include zero bytes.
    text.assign(stream.begin(), stream.end());
}

void HuffmanCodec::decodeString(std::string& text, const std::filesystem::path& destFile) {
    ByteVector bytes(text.begin(), text.end());
    decodeByte(bytes, bytes.size());
    text.assign(bytes.begin(), bytes.end());
    // text already holds the decoded bytes when replaceFile runs, so a failed write still leaves
    // text decoded.
    replaceFile(destFile, bytes, "clsHuffman.DecodeString()");
}

void HuffmanCodec::checkLastDecode() const {
    // Before any decode, status_ keeps its default of complete and matching, so this does not
    // throw.
    if (!status_.intact()) throw ContentError(kErrChecksum, kChecksumSource, kChecksumText);
}

}  // namespace sarovend
