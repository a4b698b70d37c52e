#pragma once

#include <filesystem>
#include <string>

#include "engine/AudioClip.h"

namespace engine {

// Writes `clip` as a 16-bit mono WAV file, atomically (a temporary file renamed over the
// name). Returns an empty text, or what went wrong.
std::string WriteWavFile(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace engine
