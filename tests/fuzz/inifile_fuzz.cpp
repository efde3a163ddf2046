// Fuzz entry point: the ini reader. The input is an ini file: every section it names (and a few it
// may not have) is walked entry by entry with roomy and tiny buffers; then the file is opened for
// writing, changed, stored and read once more.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vntlib.h"

namespace {

// One scratch file per process, so that parallel fuzzing jobs do not share it.
const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/vnt-inifile-fuzz-" + std::to_string(::getpid()) + ".ini";
  }();
  return path;
}

// Section names as the input spells them on lines starting with "[", at most a few.
std::vector<std::string> SectionNames(const std::string& text) {
  std::vector<std::string> names = {"", "Settings"};
  size_t at = 0;
  while (at < text.size() && names.size() < 12) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text[at] == '[') {
      const size_t close = text.find(']', at);
      names.push_back(text.substr(at + 1, (close < end ? close : end) - at - 1));
    }
    at = end + 1;
  }
  return names;
}

void WalkSection(VntInif* ini, const std::string& name) {
  if (!boVntInifSetSection(ini, name.c_str())) return;
  char key[64], value[256], tiny[2];
  std::vector<std::string> keys;
  for (bool more = boVntInifGetFirstEntry(ini, key, sizeof key, value, sizeof value); more && keys.size() < 1000;
       more = boVntInifGetNextEntry(ini, key, sizeof key, value, sizeof value))
    keys.push_back(key);
  for (bool more = boVntInifGetFirstEntry(ini, tiny, sizeof tiny, tiny, sizeof tiny); more;
       more = boVntInifGetNextEntry(ini, tiny, 1, tiny, 1)) {
  }
  for (const std::string& k : keys) boVntInifGetEntry(ini, k.c_str(), "none", value, sizeof value);
  boVntInifGetEntry(ini, "absent", nullptr, value, sizeof value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string& path = ScratchPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  std::fclose(f);
  if (!written) return 0;
  const std::vector<std::string> names = SectionNames(text);

  if (VntInif* ini = pVntInifOpenPrivate(path.c_str(), kVntInifRead)) {
    for (const std::string& name : names) WalkSection(ini, name);
    vVntInifClose(ini);
  }
  if (VntInif* ini = pVntInifOpenPrivate(path.c_str(), kVntInifWrite)) {
    boVntInifSetSection(ini, names.back().c_str());
    vVntInifPutEntry(ini, "Key", "value");
    vVntInifPutEntry(ini, "Key", nullptr);
    vVntInifPutEntry(ini, "Added", text.substr(0, 40).c_str());
    if (names.size() > 3) {
      boVntInifSetSection(ini, names[2].c_str());
      vVntInifClearSection(ini);
    }
    boVntInifSetSection(ini, "New");
    vVntInifPutEntry(ini, "a", "b");
    vVntInifClose(ini);
  }
  if (VntInif* ini = pVntInifOpenPrivate(path.c_str(), kVntInifRead)) {
    WalkSection(ini, names.back());
    WalkSection(ini, "New");
    // What was put reads back as it was put.
    char value[8];
    if (!boVntInifSetSection(ini, "New") || !boVntInifGetEntry(ini, "a", nullptr, value, sizeof value) ||
        std::string(value) != "b")
      __builtin_trap();
    vVntInifClose(ini);
  }
  std::remove(path.c_str());
  return 0;
}
