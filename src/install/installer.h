// The installer INSTALL: asks for the settings of TALVORIN.CFG in the working directory,
// offers the bundled sample network, and names the program to hand over to.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "ui/tui.h"

namespace tv {

// The four files of a network, in the order they are copied.
inline constexpr const char* kNetworkExtensions[] = {".DAT", ".TIM", ".CTY", ".STA"};
// The base name of the bundled sample network and the speeds its .TIM was made with.
inline constexpr const char* kSampleBase = "TALVORIN";
// The sample's coordinates file, copied with it when it is there.
inline constexpr const char* kCoordinatesExtension = ".GEO";
inline constexpr int kSampleInterstateMph = 55;
inline constexpr int kSampleOtherMph = 45;

struct InstallPlaces {
  std::filesystem::path workDir = ".";             // where TALVORIN.CFG and the data files go
  std::optional<std::filesystem::path> sampleDir;  // holds the sample network, when found
};

enum class InstallOutcome { Written, Cancelled, Failed };

// The question screen on t. Esc at any question: Cancelled, nothing written. Written:
// TALVORIN.CFG is in workDir and the sample network was copied when the user asked.
// Failed: a file could not be written; the screen said why and waited for a key.
InstallOutcome runInstaller(Tui& t, const InstallPlaces& places);

// --- the answers, as the questions check them ------------------------------------

struct PrinterChoice {
  int code;
  const char* name;
};
// What the printer question offers, the first being the default.
inline constexpr PrinterChoice kPrinterChoices[] = {
    {1, "IBM Proprinter (or compatible)"},
    {2, "Epson dot matrix (or compatible)"},
    {0, "Other (non-specific printer type)"},
};

// The settings the questions start from: the readable values of an existing
// TALVORIN.CFG (fields after the ninth kept for the rewrite), else the defaults.
ConfigFile installDefaults(const std::filesystem::path& configPath);

// Each returns an empty string when the reply is taken (filling the out value), else
// the refusal to show. An empty reply is not passed: Enter takes the default.
std::string displayReply(const std::string& reply, int& code);
std::string printerReply(const std::string& reply, int& choice);  // index into kPrinterChoices
std::string dataFileReply(const std::string& reply, std::string& name);
std::string rateReply(const std::string& reply, int& flag, float& rate);
std::string speedReply(const std::string& reply, int& mph);
std::string yesNoReply(const std::string& reply, bool& yes);

// --- files and programs ---------------------------------------------------------

// The sample network beside an installed installer (../../share/talvorin/ from its
// directory), else the source tree's data/ when the installer runs from its build
// directory. A place counts only when it holds all four files.
std::optional<std::filesystem::path> findSampleNetwork(const std::filesystem::path& installerDir,
                                                       const std::filesystem::path& sourceDataDir);

// Copies the sample network into dir under base, skipping every file that exists
// there. A copy is written to a temporary file and then put in place without replacing
// anything. When the speeds are not those of the sample's driving times, the .TIM is
// computed from the copied .DAT instead. The sample's coordinates file, when it has one,
// is copied too unless the network file was kept. Returns the names kept because they
// existed.
// Throws std::runtime_error when a file cannot be written (no partial file is left).
std::vector<std::string> copySampleNetwork(const std::filesystem::path& sampleDir,
                                           const std::filesystem::path& dir,
                                           const std::string& base, int interstateMph,
                                           int otherMph);

// The program to start once the configuration is written: talvorin beside the
// installer, else the one that started it, else ../../bin/talvorin from an installed
// installer. Only runnable files count.
std::optional<std::filesystem::path> programToStart(
    const std::filesystem::path& installerDir,
    const std::optional<std::filesystem::path>& startedBy);

// The installer's own arguments: "--program PATH" names the program that started it,
// and everything after "--" is passed to the program it starts.
struct InstallArgs {
  std::optional<std::filesystem::path> startedBy;
  std::vector<std::string> programArgs;
  std::string error;  // set for an argument it does not know
};
InstallArgs parseInstallArgs(const std::vector<std::string>& args);

}  // namespace tv
