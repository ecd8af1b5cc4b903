#pragma once
// Texts in the data files are bytes in the Western 8-bit code page (Windows-1252).

#include <QString>

#include <string_view>

namespace sarovend {

QString fromCodePage(std::string_view bytes);

}  // namespace sarovend
