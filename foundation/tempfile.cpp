#include "foundation/tempfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "foundation/clipboard.h"
#include "foundation/pathstd.h"
#include "platform/winerror.h"

namespace {

std::atomic<bool> gUseSystemTemp{false};

std::mutex gClipFileLock;
std::string gClipFile;  // the file the last PutClipboardTextInTempFile made

std::uint32_t RandomWord() {
  thread_local std::mt19937 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(),
                       static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())),
                       static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return std::mt19937(seed);
  }();
  return engine();
}

}  // namespace

std::string CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(RandomWord()));
    std::string name(prefix);
    name += hex;
    name += suffix;
    const std::string path = JoinPath(folder, name);
    if (path.empty()) return {};
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    if (errno != EEXIST) {
      plat::SetLastErrorFromErrno(errno);
      return {};
    }
  }
  plat::SetLastError(plat::kErrorFileExists);
  return {};
}

void SetUseSystemTempFolder(bool use) { gUseSystemTemp.store(use); }
bool GetUseSystemTempFolder() { return gUseSystemTemp.load(); }

std::string MakeTempFileName(const std::string& path, bool inTempFolder) {
  std::string folder;
  if (inTempFolder) {
    if (!GetUseSystemTempFolder()) return {};
    folder = GetTempDir();
  } else {
    folder = GetDir(path);
    if (folder.empty()) folder = GetCurrentDir();
  }
  if (folder.empty()) return {};
  return CreateUniqueFile(folder, kTempFilePrefix, ".tmp");
}

void AppendClipboardTextToFile(const std::string& path) {
  const char* text = pClipGetText(kClipGetTextAnsi);
  if (!text) return;
  if (FILE* f = std::fopen(path.c_str(), "ab")) {
    std::fwrite(text, 1, std::strlen(text), f);
    std::fclose(f);
  }
  pClipGetText(kClipGetTextRelease);
}

bool PutClipboardTextInTempFile() {
  std::lock_guard<std::mutex> lock(gClipFileLock);
  if (!gClipFile.empty()) {
    unlink(gClipFile.c_str());
    gClipFile.clear();
  }
  const std::string folder = GetTempDir();
  if (folder.empty()) return false;
  std::string path = CreateUniqueFile(folder, "tmp", ".txt");
  if (path.empty()) return false;
  gClipFile = path;
  AppendClipboardTextToFile(path);
  if (!boClipBeginText()) return false;
  iClipAppendText(path.c_str());
  return boClipPutText();
}
