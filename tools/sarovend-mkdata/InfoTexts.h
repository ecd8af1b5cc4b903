#pragma once
// The three texts of main.dat shown by the About dialog.

#include <string>

namespace mkdata {

std::string aboutText();
std::string keyboardText();
std::string versionText();

}  // namespace mkdata
