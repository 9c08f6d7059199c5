// A scratch directory for tests that read and write files, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace tv::testing {

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
    // writable string of our own, not a literal.
    std::string templ = (std::filesystem::temp_directory_path() / "tv-test-XXXXXX").string();
    path = ::mkdtemp(templ.data());
  }
  ~ScratchDir() {
    // With an error code, a failed removal is dropped instead of thrown; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // A copy would hold the same path, and whichever object died first would remove the directory
  // under the other.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  void write(const std::filesystem::path& name, std::string_view bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
  std::string read(const std::filesystem::path& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::filesystem::path& name) const {
    return std::filesystem::exists(path / name);
  }
};

// Lines joined with CR LF, each ended by one.
inline std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (auto l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace tv::testing
