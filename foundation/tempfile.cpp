#include "foundation/tempfile.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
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

// The files a signal removes: a fixed table, so that the handler reads it without locks or memory
// of its own. A slot is free (0), being filled (1) or armed (2); the handler unlinks armed ones only.
constexpr int kArmedSlots = 16;
struct ArmedFile {
  std::atomic<int> state{0};  // 0 free, 1 being filled, 2 armed
  char path[PATH_MAX];        // the file, NUL-terminated, while armed
};
ArmedFile gArmed[kArmedSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

constexpr int kCleanSignals[] = {SIGINT, SIGTERM};

std::mutex gHandlerLock;                                  // guards the two below
int gGuards = 0;                                          // live guards
bool gInstalled[std::size(kCleanSignals)] = {};           // our handler is on that signal
struct sigaction gPrevious[std::size(kCleanSignals)] = {};  // the action it replaced

extern "C" void RemoveArmedFilesAndEnd(int sig) {
  const int saved = errno;
  for (ArmedFile& f : gArmed)
    if (f.state.load(std::memory_order_acquire) == 2) ::unlink(f.path);
  // The default action, which the handler replaced, ends the process once the handler returns and
  // the signal is no longer held back.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
  errno = saved;
}

// Installs the handler on each signal whose action is the default one; the first guard does it.
void ArmHandlers() {
  std::lock_guard<std::mutex> lock(gHandlerLock);
  if (gGuards++ > 0) return;
  for (size_t i = 0; i < std::size(kCleanSignals); ++i) {
    gInstalled[i] = false;
    struct sigaction current {};
    if (::sigaction(kCleanSignals[i], nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
    struct sigaction ours {};
    ours.sa_handler = RemoveArmedFilesAndEnd;
    sigemptyset(&ours.sa_mask);
    for (int other : kCleanSignals) sigaddset(&ours.sa_mask, other);
    if (::sigaction(kCleanSignals[i], &ours, &gPrevious[i]) == 0) gInstalled[i] = true;
  }
}

// Gives each signal its earlier action back when the last guard ends (unless it was changed since).
void DisarmHandlers() {
  std::lock_guard<std::mutex> lock(gHandlerLock);
  if (--gGuards > 0) return;
  for (size_t i = 0; i < std::size(kCleanSignals); ++i) {
    if (!gInstalled[i]) continue;
    gInstalled[i] = false;
    struct sigaction current {};
    if (::sigaction(kCleanSignals[i], nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == RemoveArmedFilesAndEnd)
      ::sigaction(kCleanSignals[i], &gPrevious[i], nullptr);
  }
}

// The slot now holding path, armed; -1 when the path is too long or every slot is taken.
int ArmFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kArmedSlots; ++i) {
    int expected = 0;
    if (!gArmed[i].state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) continue;
    std::memcpy(gArmed[i].path, path.c_str(), path.size() + 1);
    gArmed[i].state.store(2, std::memory_order_release);
    return i;
  }
  return -1;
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

std::string MakeTempFileBeside(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? GetCurrentDir() : slash == 0 ? "/" : path.substr(0, slash);
  if (folder.empty()) return {};
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The prefix, a dot, eight digits and the suffix must fit beside the name in one entry.
  const std::string_view prefix = kTempFilePrefix, suffix = ".tmp";
  const size_t room = NAME_MAX - prefix.size() - 1 - 8 - suffix.size();
  if (name.size() > room) name.resize(room);
  return CreateUniqueFile(folder, std::string(prefix) + name + ".", suffix);
}

TempFileInterruptGuard::TempFileInterruptGuard(const std::string& beside) {
  // Held back while the file is made and armed: a signal in between would leave it behind.
  sigset_t held, previous;
  sigemptyset(&held);
  for (int sig : kCleanSignals) sigaddset(&held, sig);
  const bool blocked = ::pthread_sigmask(SIG_BLOCK, &held, &previous) == 0;
  ArmHandlers();
  path_ = MakeTempFileBeside(beside);
  const int reason = plat::GetLastError();
  // Armed by its whole path: the process may change its current folder while the guard lives.
  if (!path_.empty()) slot_ = ArmFile(path_[0] == '/' ? path_ : JoinPath(GetCurrentDir(), path_));
  if (blocked) ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  plat::SetLastError(reason);
}

TempFileInterruptGuard::~TempFileInterruptGuard() {
  if (slot_ >= 0) gArmed[slot_].state.store(0, std::memory_order_release);
  DisarmHandlers();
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
