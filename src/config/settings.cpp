#include "config/config.h"

namespace tv {

void applyConfigFile(Settings& s, const ConfigFile& c) {
  s.displayCode = c.displayCode;
  s.hercules = false;
  if (c.displayCode == 2) {
    s.hercules = true;
    s.displayCode = 0;
  }
  if (s.displayCode == 0)
    s.colorMap = kColorMap;
  else if (s.displayCode == 1)
    s.colorMap = kMonochromeMap;
  else
    s.colorMap = {};
  if (s.hercules) s.colorMap[1] = 0;

  s.printerCode = c.printerCode;
  const bool box = c.printerCode == 1 || c.printerCode == 2;
  s.heavyRule = box ? 205 : '=';
  s.lightRule = box ? 196 : '-';
  s.mileageFlag = c.mileageFlag;
  s.mileageRate = c.mileageFlag == 1 ? c.mileageRate : 0.0f;
  s.dataFileName = c.dataFileName;
  s.interstateMph = c.interstateMph;
  s.otherMph = c.otherMph;
  s.avoid = c.avoid & kAllRoadClasses;
}

}  // namespace tv
