// Test support: a private temporary folder that is removed with everything in it, and whole-file
// reads and writes of bytes.
#pragma once

#include <filesystem>
#include <string>

namespace vnt_test {

class TempDir {
 public:
  // Creates a fresh folder under $TMPDIR (or /tmp) whose name starts with the prefix.
  explicit TempDir(const std::string& prefix = "vnt");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;  // the folder
};

// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes the bytes, replacing the file; false when it cannot be written.
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace vnt_test
