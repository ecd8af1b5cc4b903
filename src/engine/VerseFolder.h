#pragma once
// The audio service's default recordings: a path to an existing file opens that MP3; a path to
// the absent SSS.mp3 of a folder that holds the sura one verse a file (core/VerseFiles.h) opens
// the sequence of its verse files, every entry of the sura. Anything else fails with the one-file
// recording's reason. The verse files' lengths are decoded once a run (engine/VerseRecordings.h
// keeps them across runs).

#include "core/VerseFiles.h"
#include "engine/Recording.h"

#include <memory>
#include <string>

namespace sarovend {

std::unique_ptr<Recording> openRecording(const std::string& path, std::string* error);

}  // namespace sarovend
