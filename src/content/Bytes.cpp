/*
 * Reads whole files into byte vectors and replaces files with new bytes, turning each failure into
 * a ContentError carrying 53, 62 or 52.
 */
#include "content/Bytes.h"

#include "content/ContentError.h"

#include <fstream>
#include <iterator>

namespace sarovend {

ByteVector readWholeFile(const std::filesystem::path& path, const std::string& source) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(kErrFileNotFound, source, "File not found: " + path.string());
    // The extra parentheses keep this a vector built from the stream, not a function declaration.
    ByteVector bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ContentError(kErrInputPastEnd, source, "Cannot read " + path.string());
    return bytes;
}

void replaceFile(const std::filesystem::path& path, const ByteVector& bytes, const std::string& source) {
    std::error_code ec;
    // A remove failure is ignored, since a missing file is normal; a real problem shows when the
    // stream fails.
    std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw ContentError(kErrBadFileNameOrNumber, source, "Cannot write " + path.string());
}

}  // namespace sarovend
