#pragma once
// Texts in the data files are bytes in the Western 8-bit code page (Windows-1252), or UTF-8
// where a member says so.

#include <QString>

#include <string_view>

namespace sarovend {

QString fromCodePage(std::string_view bytes);
// The text of bytes in UTF-8 (utf8) or in the code page.
inline QString fromDataText(std::string_view bytes, bool utf8) {
    return utf8 ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())) : fromCodePage(bytes);
}

}  // namespace sarovend
