/*
 * Checks how text items, numbers and whole files pass between bytes and values. The reader tests
 * put an ItemReader over a byte string; each read moves it on, so the order of the calls is part
 * of what is tested. The writer tests go the other way: a TextWriter gathers its output in bytes,
 * which is compared directly or fed back to a reader. The file tests share a fixture that gives
 * each test an empty directory, and they count its entries to catch temporary files left behind.
 */
#include "textio/textio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <variant>

#include "config/config.h"

namespace tv {
namespace {

using Item = std::variant<int, std::string>;

// Reads items of the given kinds ('i' integer, 't' text) from bytes.
std::vector<Item> readItems(const std::string& bytes, std::string_view kinds) {
  // One reader serves all the kinds, so each item starts where the one before it ended. With "it",
  // the bytes " 2 \r\nHercules\r\n" give the integer 2 and then the text Hercules.
  ItemReader r = itemReaderFromBytes(bytes);
  std::vector<Item> out;
  for (char k : kinds) {
    if (k == 'i')
      out.emplace_back(int(readInteger(r)));
    else
      out.emplace_back(readText(r));
  }
  return out;
}

// An empty expected list does not mean "no items": it makes the test compare two fixed layouts of
// the same items instead.
struct ReaderCase {
  const char* name;
  std::string bytes;
  const char* kinds;
  std::vector<Item> expected;
};

TEST(ItemReader, ReadsItemsAsWritten) {
  const std::vector<ReaderCase> cases = {
      {"number image then text", " 2 \r\nHercules\r\n", "it", {2, std::string("Hercules")}},
      {"items on one line", "12,Name,ST,3\r\n", "ittit", {}},
      {"empty line is an item", "1\r\n\r\n2\r\n", "iii", {1, 0, 2}},
      {"empty text line",
       "a\r\n\r\nb\r\n",
       "ttt",
       {std::string("a"), std::string(""), std::string("b")}},
      {"trailing blanks dropped", "Springfield   \r\n", "t", {std::string("Springfield")}},
      {"leading blanks dropped",
       "   Salem,OR\r\n",
       "tt",
       {std::string("Salem"), std::string("OR")}},
      {"quoted text keeps comma",
       "\"Washington, DC\",DC\r\n",
       "tt",
       {std::string("Washington, DC"), std::string("DC")}},
      {"quoted text keeps blanks", "\"  a b  \"\r\n", "t", {std::string("  a b  ")}},
      {"lone line feeds end lines",
       "12\nName\nST\n3\n",
       "itti",
       {12, std::string("Name"), std::string("ST"), 3}},
      {"negative and blanks", " -40 , 95\r\n", "ii", {-40, 95}},
      {"blank separates numbers", "1 2\r\n", "ii", {1, 2}},
      {"empty numeric item is 0", ",5\r\n", "ii", {0, 5}},
      {"limits", "32767,-32768\r\n", "ii", {32767, -32768}},
      {"decimal rounds to integer", "2.5,3.5\r\n", "ii", {2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.expected.empty()) {
      // The four items on one line read as the same four items on four lines.
      EXPECT_EQ(readItems("12,Name,ST,3\r\n", "itti"),
                readItems("12\r\nName\r\nST\r\n3\r\n", "itti"));
      continue;
    }
    EXPECT_EQ(readItems(c.bytes, c.kinds), c.expected);
  }
}

// A number out of the 16-bit range and text that is no number fail with different messages. "1e9"
// is an Overflow, so an exponent is taken as part of a number here.
TEST(ItemReader, Failures) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", kPastEnd},
      {"   ", kPastEnd},
      {"32768\r\n", "Overflow"},
      {"-32769\r\n", "Overflow"},
      {"1e9\r\n", "Overflow"},
      {"abc\r\n", "Type mismatch"},
      {"12x\r\n", "Type mismatch"},
      {"--1\r\n", "Type mismatch"},
  };
  for (const auto& [bytes, message] : cases) {
    // Each case gets a fresh reader, as only the failure of the first item matters.
    ItemReader r = itemReaderFromBytes(bytes);
    try {
      readInteger(r);
      ADD_FAILURE() << "no failure for '" << bytes << "'";
    } catch (const ReadError& e) {
      // The message is a std::string, so this compares the characters and not two pointers.
      EXPECT_EQ(e.what(), message) << bytes;
    }
  }
  // The line end after the last item does not start another, empty item: after "only" the reader
  // is at its end, and a further read throws.
  ItemReader r = itemReaderFromBytes("only\r\n");
  EXPECT_EQ(readText(r), "only");
  EXPECT_TRUE(atEnd(r));
  EXPECT_THROW(readText(r), ReadError);
}

// A long item must come back whole. The decimals have no digit before the point, the form
// numberImage also writes, and the blanks around .24 must not matter.
TEST(ItemReader, LongTextAndDecimals) {
  std::string long_(400, 'x');
  ItemReader r = itemReaderFromBytes(long_ + "\r\n .24 \r\n-.5\r\n");
  EXPECT_EQ(readText(r), long_);
  EXPECT_FLOAT_EQ(readDecimal(r), 0.24f);
  EXPECT_FLOAT_EQ(readDecimal(r), -0.5f);
}

TEST(ItemReader, ReadLine) {
  // Unlike readText, readLine keeps leading blanks. A line may end in CR LF, in a lone LF or with
  // the bytes themselves, as "last" does.
  ItemReader r = itemReaderFromBytes("  two blanks\r\nnext\nlast");
  EXPECT_EQ(readLine(r), "  two blanks");
  EXPECT_EQ(readLine(r), "next");
  EXPECT_EQ(readLine(r), "last");
  EXPECT_TRUE(atEnd(r));
  EXPECT_THROW(readLine(r), ReadError);
}

// An image has a sign place, blank unless the number is negative, then the digits without a zero
// before the point, then one blank. numberString leaves out that last blank: 55 gives " 55".
TEST(NumberImage, Forms) {
  EXPECT_EQ(numberImage(2LL), " 2 ");
  EXPECT_EQ(numberImage(-15LL), "-15 ");
  EXPECT_EQ(numberImage(0LL), " 0 ");
  EXPECT_EQ(numberImage(0.24f), " .24 ");
  EXPECT_EQ(numberImage(125.0f), " 125 ");
  EXPECT_EQ(numberImage(4.4f), " 4.4 ");
  EXPECT_EQ(numberImage(-0.5f), "-.5 ");
  EXPECT_EQ(numberString(55LL), " 55");
  EXPECT_EQ(numberString(24.0f), " 24");
}

TEST(NumberImage, StoredDecimalsReadBackUnchanged) {
  // The products and neighbours of round values are here because they differ from the round value
  // only in the last bits, which a short image would lose.
  for (float v : {0.24f, 0.044f, 0.99f, 1.2345678f, 3.2767f, 125.0f, 1e-5f, 123456.7f,
                  0.3f * 100.0f, std::nextafter(0.3f, 1.0f)}) {
    TextWriter w;
    writeItem(w, v);
    ItemReader r = itemReaderFromBytes(w.bytes + "\r\n");
    // Equality is exact on purpose: a tolerance would hide a lost last bit, and a value could then
    // drift each time it is saved and loaded.
    EXPECT_EQ(readDecimal(r), v) << w.bytes;
  }
  // Shown, the same values keep to seven digits.
  EXPECT_EQ(numberImage(0.3f * 100.0f), " 30 ");
  // 0.3f * 100.0f is not exactly 30 as a float. Seven digits round the difference away, so the
  // stored form needs the eighth: 30.000002.
  EXPECT_EQ(storedImage(0.3f * 100.0f), " 30.000002 ");
  EXPECT_EQ(numberImage(std::nextafter(0.3f, 1.0f)), " .3 ");
  EXPECT_EQ(storedImage(std::nextafter(0.3f, 1.0f)), " .30000004 ");
}

TEST(Picture, Formats) {
  struct Case {
    const char* picture;
    std::vector<double> values;
    const char* expected;
  };
  // Each # is one place, and a minus sign uses one too. So -70 just fills "###", while -700 needs
  // four places and is printed whole behind a % mark. No digits are ever cut to fit.
  const std::vector<Case> cases = {
      {"###", {35}, " 35"},
      {"###", {5}, "  5"},
      {"###", {1234}, "%1234"},
      {"###", {-70}, "-70"},
      {"###", {1000}, "%1000"},
      {"###", {-700}, "%-700"},
      {"####", {412}, " 412"},
      {"###:##", {12, 35}, " 12:35"},
      {"###:##", {2, 5}, "  2: 5"},
      {"###:0#", {2, 5}, "  2:05"},
      {"###:0#", {5, 7}, "  5:07"},
      {"$####.##", {12.5}, "$  12.50"},
      {"$####.##", {0.5}, "$   0.50"},
      {"$####.##", {28.08}, "$  28.08"},
      {"$####.##", {12345.5}, "$%12345.50"},
      {"$####.##", {-3.25}, "$  -3.25"},
      // Far past 64 bits (a huge rate from a hand-edited file): still the whole value.
      {"###", {1e20}, "%100000000000000000000"},
      {"$####.##", {-1e20}, "$%-100000000000000000000.00"},
  };
  for (const auto& c : cases) {
    std::string got;
    // The number of values in the braced list is fixed at compile time, hence one call for each
    // count. A case must hold one or two values, since any size but 1 reads values[1].
    if (c.values.size() == 1)
      got = formatPicture(c.picture, {c.values[0]});
    else
      got = formatPicture(c.picture, {c.values[0], c.values[1]});
    EXPECT_EQ(got, c.expected) << c.picture;
  }
}

TEST(RoundHalfEven, HalvesToEvenAndSaturatesOutOfRange) {
  // 2.5 and 3.5 both lie halfway and go to the even neighbours 2 and 4. Converting 1e30, infinity
  // or NaN straight to long long is undefined in C++, so the clamped results and the 0 depend on a
  // check before the conversion.
  const std::pair<double, long long> cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {0.49, 0},
      {1e30, std::numeric_limits<long long>::max()},
      {-1e30, std::numeric_limits<long long>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<long long>::max()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& [v, expected] : cases) EXPECT_EQ(roundHalfEven(v), expected) << v;
}

TEST(Writer, LinesEndWithCrLf) {
  TextWriter w;
  writeItem(w, 2LL);
  endLine(w);
  writeLine(w, "Hercules");
  // A negative count writes nothing. In the expected bytes, two of the three blanks before .24
  // come from the next call and the third is the sign place of the number.
  writeSpaces(w, -3);
  writeSpaces(w, 2);
  writeItem(w, 0.24f);
  EXPECT_EQ(w.bytes, " 2 \r\nHercules\r\n   .24 ");
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs in parallel out of each other's directory.
    dir = std::filesystem::temp_directory_path() /
          ("tv-textio-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reached TearDown, and its files would upset the entry counts if
    // the process id came round again.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A failed read marks the test as failed but does not stop it; the caller then gets whatever is
  // in s.
  std::string slurp(const std::filesystem::path& p) {
    std::string s;
    EXPECT_TRUE(readFileBytes(p, s));
    return s;
  }
  // Names with a leading dot are counted, so a forgotten temporary file shows up. Subdirectories
  // count as one entry and are not entered.
  size_t entries() { return size_t(std::distance(std::filesystem::directory_iterator(dir), {})); }
  std::filesystem::path dir;
};

TEST_F(TempDir, AtomicWriteReplacesAndFailureKeepsOld) {
  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / "A.TXT", "one\r\n", error)) << error;
  ASSERT_TRUE(writeFileAtomically(dir / "A.TXT", "two\r\n", error)) << error;
  EXPECT_EQ(slurp(dir / "A.TXT"), "two\r\n");
  EXPECT_EQ(entries(), 1u);

  // A target that cannot be replaced (a non-empty directory) fails cleanly.
  std::filesystem::create_directories(dir / "B.TXT" / "inside");
  EXPECT_FALSE(writeFileAtomically(dir / "B.TXT", "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "B.TXT" / "inside"));
  EXPECT_EQ(entries(), 2u);  // no temporary file left behind
}

TEST_F(TempDir, AtomicWriteRemovesStaleTemporariesOfItsTargetOnly) {
  namespace fs = std::filesystem;
  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / "A.TXT", "old", error)) << error;
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Left {
    const char* name;
    bool stale;  // written an hour ago
    bool stays;  // still there after the next write of A.TXT
  };
  // A temporary file is named with a dot, the target's name, another dot and six letters or
  // digits. Only a file that has this form, belongs to this target and is old may go; each row but
  // the first breaks one of these conditions.
  const std::vector<Left> left = {
      {".A.TXT.Ab3xYz", true, false},  // a killed writer's file
      {".A.TXT.Qq9Rr8", false, true},  // a writer that may still be running
      {".B.TXT.Ab3xYz", true, true},   // another target's
      {".A.TXT.Ab3x", true, true},     // not a name mkostemp makes
      {".A.TXT.Ab3-yz", true, true},
  };
  for (const Left& l : left) {
    std::ofstream(dir / l.name) << "x";
    // The unnamed stream above is closed at the end of its statement, so no later write can reset
    // the time set here.
    if (l.stale) fs::last_write_time(dir / l.name, old);
  }
  ASSERT_TRUE(writeFileAtomically(dir / "A.TXT", "new", error)) << error;
  EXPECT_EQ(slurp(dir / "A.TXT"), "new");
  for (const Left& l : left) EXPECT_EQ(fs::exists(dir / l.name), l.stays) << l.name;
}

TEST_F(TempDir, AtomicWriteKeepsTheModeAndReportsItsFailuresByName) {
  namespace fs = std::filesystem;
  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / "A.TXT", "one", error)) << error;
  // mkostemp creates files with mode 0600, so finding 0640 after the second write shows that the
  // mode of the replaced file was carried over.
  fs::permissions(dir / "A.TXT", fs::perms(0640));
  ASSERT_TRUE(writeFileAtomically(dir / "A.TXT", "two", error)) << error;
  EXPECT_EQ(fs::status(dir / "A.TXT").permissions(), fs::perms(0640));

  // The parent directory does not exist, so the write fails early. The error must still name the
  // target the caller asked for, along with the system's reason.
  EXPECT_FALSE(writeFileAtomically(dir / "missing" / "C.TXT", "x", error));
  EXPECT_NE(error.find((dir / "missing" / "C.TXT").string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST_F(TempDir, GroupWriteReplacesAllOrNone) {
  namespace fs = std::filesystem;
  std::string error;
  for (const char* f : {"A.TXT", "B.TXT"}) ASSERT_TRUE(writeFileAtomically(dir / f, "old", error));
  const FileBytes both[] = {{dir / "A.TXT", "new A"}, {dir / "B.TXT", "new B"}};
  ASSERT_TRUE(writeFilesAtomically(both, error)) << error;
  EXPECT_EQ(slurp(dir / "A.TXT"), "new A");
  EXPECT_EQ(slurp(dir / "B.TXT"), "new B");
  EXPECT_EQ(entries(), 2u);

  // The second target cannot be replaced (a directory that is not empty): the first
  // is put back as it was.
  fs::create_directories(dir / "C.TXT" / "inside");
  // The good target comes first, so that a failure at the second one has something to put back.
  const FileBytes broken[] = {{dir / "A.TXT", "newer A"}, {dir / "C.TXT", "C"}};
  EXPECT_FALSE(writeFilesAtomically(broken, error));
  EXPECT_NE(error.find("no file was replaced"), std::string::npos) << error;
  EXPECT_EQ(slurp(dir / "A.TXT"), "new A");
  // The three are A.TXT, B.TXT and the folder C.TXT; a fourth would be a temporary or backup file
  // of the failed group.
  EXPECT_EQ(entries(), 3u);
}

TEST_F(TempDir, UnreadableFilesSayWhy) {
  std::filesystem::create_directory(dir / "D.TXT");
  EXPECT_EQ(unreadableFile(dir / "X.TXT"), "X.TXT was not found in " + dir.string());
  EXPECT_EQ(unreadableFile(dir / "D.TXT"), "D.TXT in " + dir.string() + " is a folder, not a file");
  // The directory "sub" is never created: the ".." is resolved without it having to exist. In the
  // next line, the final "." must not leave a separator at the end.
  EXPECT_EQ(userPath(dir / "sub" / ".." / "X.TXT"), (dir / "X.TXT").string());
  EXPECT_EQ(userPath(dir / "."), dir.string());
}

}  // namespace
}  // namespace tv
