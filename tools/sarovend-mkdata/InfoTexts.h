#pragma once
// The texts of main.dat shown by the About dialog, in the 8-bit code page.

#include "PaneLanguage.h"

#include <string>

namespace mkdata {

// What each pane holds, and the sources and licences.
std::string aboutText(const Panes& panes);
std::string keyboardText(const Panes& panes);
std::string versionText();

}  // namespace mkdata
