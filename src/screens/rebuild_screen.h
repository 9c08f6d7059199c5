// The driving-time rebuild with its screen, as Set Defaults and the city sorter run it.
#pragma once

#include <filesystem>
#include <string>

#include "ui/tui.h"

namespace tv {

// Reads the two speeds from TALVORIN.CFG in dir into interstateMph and otherMph, then
// rewrites base.TIM from base.DAT. Unless quietRebuild is set it draws its own screen
// and ends with the closing message and a wait for a key or the left button; in both
// modes the spinner at row 22, column 40 turns every 5th city. quietRebuild is false
// afterwards. Throws std::runtime_error (ConfigError for the configuration) with a
// message for the caller to show; base.TIM is then unchanged. Returns "" or the note
// of a new base.TIM whose folder could not be flushed (writeDrivingTimes).
std::string rebuildDrivingTimes(Tui& t, const std::filesystem::path& dir, const std::string& base,
                                int& interstateMph, int& otherMph, bool& quietRebuild);

}  // namespace tv
