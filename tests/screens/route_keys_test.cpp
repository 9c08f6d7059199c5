// P and O on the route result screen reach the printer named by TALVORIN_PRINTER and
// the working directory, and leave the screen as it was.
#include <gtest/gtest.h>

#include <cstdlib>

#include "screens/output_fixture.h"
#include "screens/route_screen.h"

namespace tv {
namespace {

using testing::RouteFixture;
using testing::runUntilIdle;
using testing::ScratchDir;
using testing::searchChain;

std::vector<std::string> screenRows(const RouteFixture& f) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) rows.push_back(f.row(r));
  return rows;
}

TEST(RouteScreenOutput, PrintAndSaveFromTheRouteScreen) {
  ScratchDir dir;
  const std::string prn = (dir.path / "OUT.PRN").string();
  ::setenv(kPrinterVariable, ("file:" + prn).c_str(), 1);
  RouteFixture f;
  f.app.dir = dir.path;
  searchChain(f, {30, 40});
  ASSERT_TRUE(runUntilIdle([&] { showRoute(f.app); }));
  const std::vector<std::string> before = screenRows(f);

  f.type("p");
  f.type("o");
  f.type("trip");
  f.key("Enter");
  EXPECT_TRUE(runUntilIdle([&] { routeKeys(f.app); }));
  ::unsetenv(kPrinterVariable);

  EXPECT_EQ(screenRows(f), before);
  const std::string printed = dir.read("OUT.PRN");
  const size_t at = printed.find("Today is ");
  ASSERT_NE(at, std::string::npos);
  const std::string date = printed.substr(at + 9, 10);
  EXPECT_TRUE(date[2] == '-' && date[5] == '-') << date;
  EXPECT_EQ(printed, printoutBytes(f.app, date));
  EXPECT_EQ(dir.read("TRIP.TLV"), routeFileBytes(f.app));
}

}  // namespace
}  // namespace tv
