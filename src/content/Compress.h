#pragma once
// HuffmanCodec: the HE3 static-Huffman codec of the packed data files.
//
// A stream starts with four identification bytes:
//   "HE0\r"          stored: the bytes follow unchanged
//   "HE3\r"          compressed
//   "HE" x "\r"      any other x: rejected with the identification error
//   anything else    compressed, read without checking the identification (the writer's
//                    compressed streams start with "SV \r")
// The compressed layout (little-endian) is: check byte (XOR of all output bytes), output
// length (32 bits), n (16 bits), n pairs (byte value, code length), the code bits of every
// listed value in increasing byte value, then the data bits. Bits fill each byte from the
// least significant bit up; the code-bit and data-bit areas each start on a fresh byte.
//
// Damaged streams: a stream shorter than four bytes or with an unknown "HE" kind byte raises
// ContentError. Past that, decoding never raises: a truncated stream, or one whose code table
// is unusable, yields the bytes decoded until that point. A compressed stream cut inside its
// 11-byte fixed header yields nothing and counts as incomplete; only "SV \r" alone, the
// writer's stream of an empty input, is a whole stream that short. The check byte is then compared with
// the output; a mismatch does NOT raise here, because a reader may still want the bytes. It is
// reported by lastDecodeIntact(), and checkLastDecode() turns it into the error
//   source "clsHuffman.Decode()",
//   description "The data might be corrupted (checksum did not match expected value)".
// The program's member reader (Archive.h, readMember) uses checkLastDecode(), so damaged content
// reaches the user as that message instead of as garbled text.

#include "content/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace sarovend {

inline constexpr char kHuffmanDecodeSource[] = "HuffmanDecode()";
inline constexpr char kChecksumSource[] = "clsHuffman.Decode()";
inline constexpr char kIdentificationText[] =
    "The data either was not compressed with HE3 or is corrupt (identification string not found)";
inline constexpr char kChecksumText[] = "The data might be corrupted (checksum did not match expected value)";
inline constexpr char kSourceMissingText[] = "Source file does not exist";

// What one decode found out about its stream.
struct DecodeStatus {
    bool complete = true;    // the stream delivered every byte its length field announced
    bool checksumOk = true;  // the check byte matches the bytes produced
    bool intact() const { return complete && checksumOk; }
};

// Decodes one stream; throws ContentError only for a stream shorter than four bytes or an
// unknown "HE" kind. `status`, when given, receives what the decode found.
ByteVector decodeStream(std::span<const std::uint8_t> stream, DecodeStatus* status = nullptr);

// Encodes bytes as the writer does: a stored stream "HE0\r" + bytes when the data bits would
// not be shorter than the input (or there is only one distinct value), else a compressed
// stream labelled "SV \r". Empty input gives "SV \r" alone.
ByteVector encodeStream(std::span<const std::uint8_t> input);

class HuffmanCodec {
public:
    // Decodes the first byteCount bytes of byteArray in place: afterwards it holds exactly the
    // decoded bytes. On the identification error it is left untouched.
    void decodeByte(ByteVector& byteArray, std::size_t byteCount);
    // Decodes byteArray, replaces destFile by the decoded bytes and sets fileDecoded.
    void decodeFile(const std::filesystem::path& destFile, ByteVector byteArray);
    // Replaces destFile by byteArray unchanged.
    void extractFile(const std::filesystem::path& destFile, const ByteVector& byteArray);

    // Replaces the first byteCount bytes of byteArray by their stream; afterwards it holds
    // exactly the stream.
    void encodeByte(ByteVector& byteArray, std::size_t byteCount);
    // Encodes the whole of sourceFile and writes the stream into destFile at the 1-based byte
    // position Position (decimal text), keeping the rest of destFile; lastSize receives the
    // stream's length.
    void encodeFile(const std::filesystem::path& sourceFile, const std::filesystem::path& destFile,
                    const std::string& positionText);
    // As encodeFile, without encoding.
    void addFiles(const std::filesystem::path& sourceFile, const std::filesystem::path& destFile,
                  const std::string& positionText);
    // The codec on text bytes: Text is replaced by its stream.
    void encodeString(std::string& text);
    // Text (a stream) is replaced by its decoded text, which is also written to destFile.
    void decodeString(std::string& text, const std::filesystem::path& destFile);

    // The outcome of the last decode.
    const DecodeStatus& lastDecodeStatus() const { return status_; }
    bool lastDecodeIntact() const { return status_.intact(); }
    // Throws the checksum error when the last decode was not intact.
    void checkLastDecode() const;

    std::string lastSize;      // length of the stream last written by encodeFile/addFiles
    bool fileDecoded = false;  // set when decodeFile has written its file

private:
    void writeAt(const std::filesystem::path& destFile, const ByteVector& bytes, const std::string& positionText,
                 const char* source);
    DecodeStatus status_;
};

}  // namespace sarovend
