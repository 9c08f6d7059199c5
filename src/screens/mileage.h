// The mileage cost calculator: the Mileage Calculations screen and the mileage window.
#pragma once

#include <filesystem>
#include <string>

#include "routing/legs.h"
#include "state/app.h"

namespace tv {

// The configuration rewrite of the calculator: every field read and written back with
// the mileage flag and, when it is 1, the rate replaced. False with error set when the
// file cannot be read or written; the file is then left as it was. True with error set
// to the note of writeConfigFile when the file was saved but its folder not flushed.
bool saveMileageSettings(const std::filesystem::path& path, int flag, float rate,
                         std::string& error);

// The Mileage Calculations screen (menu Utilities, "Mileage Rate Change").
void mileageCalculations(App& app);
// The mileage window over the route screen.
void mileageWindow(App& app);

}  // namespace tv
