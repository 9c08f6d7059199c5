// Save route: the file-name dialogue on rows 20 and 21 of the route screen and the
// route file it writes.
#include "screens/save_dialog.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "output/route_bytes.h"
#include "routing/listing.h"
#include "screens/scroll_box.h"
#include "textio/textio.h"

namespace tv {
namespace {

// The widths passed here stay below 80, so column 80 is left alone.
void blankRows(App& app, int width) {
  Screen& s = app.tui.screen;
  for (int r : {20, 21}) {
    locate(s, r, 1);
    printText(s, std::string(size_t(width), ' '));
  }
}

// Every way out of the dialogue after its prompt ends here: a paged route gets its scroll box back
// once the two rows have been blanked.
void finish(App& app, int width) {
  blankRows(app, width);
  if (app.routeScreen.multiPage) drawScrollBox(app);
}

void message(App& app, std::string_view text) {
  locate(app.tui.screen, 21, 1);
  printText(app.tui.screen, text);
}

// Why a route file could not be written, short enough for the message row.
std::string writeFailureReason(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return "no such folder";
    case EACCES:
    case EPERM:
      return "no permission";
    case EROFS:
      return "read-only disk";
    case ENOSPC:
    case EDQUOT:
      return "disk full";
    case ENAMETOOLONG:
      return "name too long";
    case EISDIR:
      return "a folder has that name";
    // saveRoute clears errno first, so 0 remains when the typed name gave an empty path and no
    // write was tried.
    case 0:
      return "no file name";
    default:
      // With 20 characters the whole message is 25 + 20 + 30 = 75 long and fits on the row.
      return std::string(std::strerror(err)).substr(0, 20);
  }
}

// The saved file's name as the user knows it: relative to the working folder when it is
// inside it, else whole.
std::string shownName(const App& app, const std::filesystem::path& path) {
  const std::filesystem::path rel = path.lexically_relative(app.dir);
  if (rel.empty() || *rel.begin() == "..") return path.string();
  return rel.string();
}

// "NAME exists. Replace it (Y/N)?" on the message row: Y replaces, N or Esc does not.
bool replaceExisting(App& app, const std::string& name) {
  message(app, name + " exists. Replace it (Y/N)? ");
  return waitYesOrNo(app.tui);
}

}  // namespace

std::string routeFileBytes(App& app) {
  const Settings& st = app.settings;
  const ListingOptions opts{searchModeTitle(app), st.heavyRule,     st.lightRule, st.mileageFlag,
                            st.mileageRate,       st.interstateMph, st.otherMph};
  const std::string out = routeFileText(shownListing(app, opts));
  if (st.mileageFlag == 1) app.routeCost = routeCostOf(app.legCursor.totalMiles, st.mileageRate);
  return out;
}

std::optional<std::string> saveRoute(App& app) {
  if (!app.route.found) return std::nullopt;
  Tui& t = app.tui;
  Screen& s = t.screen;
  for (;;) {
    locate(s, 20, 1);
    printText(s, std::string(79, ' '));
    locate(s, 20, 1);
    // Esc on an empty reply leaves without saving, as an empty reply does.
    const std::string typed =
        promptLineOrEsc(t, "What file do you want to save this route under", true, true)
            .value_or("");
    const std::string answer = upperCase(typed);
    if (answer.empty()) {
      finish(app, 79);
      return std::nullopt;
    }
    if (answer.compare(0, 8, "TALVORIN") == 0) {
      beep(t);
      locate(s, 20, 47);
      printText(s, std::string(12, ' '));
      message(app, "You cannot use the filename TALVORIN!  Please select another name");
      continue;
    }
    blankRows(app, 78);
    if (answer.find('.') != std::string::npos) {
      message(app, "Talvorin PC will supply the extender.  Please enter only the filename.");
      continue;
    }
    const std::filesystem::path path = typedFilePath(app.dir, typed, ".TLV");
    const std::string name = shownName(app, path);
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec) &&
        !replaceExisting(app, name)) {
      blankRows(app, 78);
      continue;  // back to the name prompt
    }
    std::string error;
    errno = 0;
    if (path.empty() || !writeFileAtomically(path, routeFileBytes(app), error)) {
      // The old file, if any, is untouched; the user can pick another name.
      beep(t);
      message(app, "The route was not saved (" + writeFailureReason(errno) +
                       ").  Please select another name");
      continue;
    }
    finish(app, 78);
    // Saved, but the folder's flush failed: the file is in place, and the user is told
    // on the row above the scroll box.
    if (!error.empty()) {
      locate(s, 20, 1);
      printText(s, kSavedNotFlushed);
    }
    return "Saved as " + name;
  }
}

}  // namespace tv
