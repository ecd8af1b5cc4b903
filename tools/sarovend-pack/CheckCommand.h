#pragma once
// sarovend-pack check DATA_DIR [MP3_DIR]: the data-set check (content/DataSetCheck.h) run with
// the player's own parts: the catalogue's verse-entry counts, the page view's page table, the
// GIF control's frame reader and the player's MP3 decoder.

#include "content/DataSetCheck.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace sarovend {

DataSetCheckInputs programCheckInputs();

// Checks dataFolder (and the recordings in mp3Folder, when given): the problems and the
// summary go to out, and the result is the exit status, 0 or 1. A folder that is not there is
// told on err and gives 2.
int runCheckCommand(const std::string& dataFolder, const std::optional<std::string>& mp3Folder, std::ostream& out,
                    std::ostream& err);

}  // namespace sarovend
