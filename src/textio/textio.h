// Text record files: the item reader, the writers, number images and pictures.
// This is the only code that parses or formats the record files. Text is code page
// 437 bytes end to end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tv {

// Any failure while reading a record file ("Input past end of file", "Overflow",
// "Type mismatch"). The file readers of each phase turn it into their own report.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
inline constexpr const char* kPastEnd = "Input past end of file";

// A whole file read into memory and parsed front to back in one pass.
struct ItemReader {
  std::string data;
  size_t pos = 0;
};

// Reads the file; false when it cannot be opened or read.
bool readFileBytes(const std::filesystem::path& path, std::string& out);
// Throws ReadError("File not found") when the file cannot be opened.
ItemReader openItemReader(const std::filesystem::path& path);
ItemReader itemReaderFromBytes(std::string bytes);

int16_t readInteger(ItemReader& r);  // 16-bit range, else ReadError("Overflow")
float readDecimal(ItemReader& r);
// A decimal item read in double precision (coordinates, where single precision would
// lose the fifth decimal of a longitude).
double readDouble(ItemReader& r);
std::string readText(ItemReader& r);
std::string readLine(ItemReader& r);
bool atEnd(const ItemReader& r);

// Number images: " 2 ", "-15 ", " .24 ", " 125 ". A decimal shows at most seven
// significant digits, as on screen and on paper: the rate .3 times 100 in single
// precision (30.0000019) is " 30 ".
std::string numberImage(long long v);
std::string numberImage(float v);
// The image of a decimal item written to a file that is read again: the number image,
// or more digits when seven would not read back as the same value.
std::string storedImage(float v);
// The image without its trailing blank: " 2", "-15".
std::string numberString(long long v);
std::string numberString(float v);

// Formats values through a picture such as "###", "###:0#" or "$####.##".
std::string formatPicture(std::string_view picture, std::initializer_list<double> values);

// Accumulates a record file's bytes. Lines end with CR LF.
struct TextWriter {
  std::string bytes;
};
void writeItem(TextWriter& w, std::string_view text);  // text as is, line kept
void writeItem(TextWriter& w, long long v);            // number image, line kept
void writeItem(TextWriter& w, float v);                // stored image, line kept
void endLine(TextWriter& w);
void writeLine(TextWriter& w, std::string_view text);  // text then CR LF
void writeSpaces(TextWriter& w, int n);                // n < 0 writes nothing

// Writes bytes to a temporary file in the same directory, flushes it to disk and
// renames it over path, keeping the old file's permissions. On failure the old file is
// untouched (unless error says otherwise), the temporary file is removed and error says
// why, naming the file. Temporary files of the same target left by a killed writer are
// removed first once they are ten minutes old.
// True means the new file is in place. When its folder could not then be flushed to
// disk, error holds a note that says so (ending kPowerCutMayUndo), and a power cut may
// still bring the old file back; what follows a save goes on all the same.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error);
// The end of every note of files saved whose folder could not be flushed.
inline constexpr const char* kPowerCutMayUndo = "so a power cut may undo it";
// The screens' one-line form of that note.
inline constexpr const char* kSavedNotFlushed =
    "Saved; the folder could not be flushed to disk, so a power cut may undo it";

// Several files replaced together: all are written to temporary files first, then
// renamed one after another; a rename that fails puts back the files already replaced.
struct FileBytes {
  std::filesystem::path path;
  std::string_view bytes;
};
// True with a note in error, as writeFileAtomically, also when the journal or the old
// files' second links could not be removed afterwards (the note names them).
// With a journal path, a small file naming the files is written there (and flushed)
// before the first rename and removed after the last: one found later means the
// renames were stopped part way and the group may be mixed. It stays when a failed
// rename could not put every file back.
bool writeFilesAtomically(std::span<const FileBytes> files, std::string& error,
                          const std::filesystem::path& journal = {});

// Removes the temporary files of target in dir (".TARGET.xxxxxx") that nobody has
// touched for ten minutes: what a killed writer left. A running writer keeps its own
// file fresh.
void removeStaleTemporaries(const std::filesystem::path& dir, const std::string& target);

// Why a file could not be read, naming it and its folder: "X was not found in DIR",
// "X in DIR cannot be read (Permission denied)", "X in DIR is a folder, not a file".
std::string unreadableFile(const std::filesystem::path& path);

// A path as a user would write it: absolute, without "." or ".." parts.
std::string userPath(const std::filesystem::path& path);

// Letters a to z turned into capitals; every other byte kept (the system's upper-casing
// of typed replies and keys).
std::string upperCase(std::string text);
char upperCase(char c);

// Rounds to nearest, halves to even (the rule for every whole-number rounding).
long long roundHalfEven(double v);

}  // namespace tv
