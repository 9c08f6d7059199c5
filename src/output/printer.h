// The one way out to a printer: a printer device, the system spooler or a file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tv {

// The printer conditions the screens know, by their codes; Other is any failure the
// screens have no message for.
enum class PrinterCondition {
  None = 0,
  TimeOut = 24,
  Fault = 25,
  OutOfPaper = 27,
  Unavailable = 68,
  NoSpooler = 127,  // the spooler's lp command is not installed
  Other = -1
};

// Invalid: a setting of none of the forms below; every printout to it fails as a
// printer that is off line, so that a mistyped setting is noticed.
enum class PrinterKind { File, Device, Spooler, Invalid };

struct PrinterPort {
  PrinterKind kind = PrinterKind::File;
  std::string target;  // file or device path; spooler queue ("" = the default queue)
  // A test port: when set, printouts go here instead and it says how they fared.
  std::function<PrinterCondition(std::string_view bytes)> test;
  // Why the last printout failed, in words ("too many levels of symbolic links",
  // "/dev/shm/f is not a printer device"); "" when it did not fail or nothing more is
  // known than its condition.
  std::string reason;
};

inline constexpr const char* kPrinterVariable = "TALVORIN_PRINTER";
inline constexpr const char* kDefaultPrintFile = "TALVORIN.PRN";

// "lp:QUEUE", "lp", "file:PATH", a path starting with /dev/; nothing (unset or empty) is
// the file TALVORIN.PRN in the working directory, anything else the Invalid port.
PrinterPort printerPortFrom(std::string_view setting);
// The port named by TALVORIN_PRINTER.
PrinterPort printerFromEnvironment();

// Sends one whole printout. A file port appends, so printouts accumulate like paper.
// A device path is resolved and must name a character device that is not the
// program's own terminal (checked again on the open descriptor); anything else is
// refused as Other with the reason, before a byte is written.
PrinterCondition printerSend(PrinterPort& port, std::string_view bytes);

}  // namespace tv
