/*
 * Finds the library's own file through the loader and keeps two process-wide values: an atomic
 * handle and a folder text guarded by a mutex.
 */
#include "platform/module.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace plat {
namespace {
std::atomic<void*> gModule{nullptr};
std::mutex gDllLock;
std::string gDllDirectory;
}  // namespace

std::string ModuleFilePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleFilePath), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

std::string ModuleFolder() {
  std::string path = ModuleFilePath();
  const auto slash = path.find_last_of('/');
  // A path without a slash means the current folder; "/x.so" keeps its root slash.
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SetModuleHandle(void* handle) { gModule.store(handle); }
void* GetModuleHandleValue() { return gModule.load(); }

// Returns a copy made under the lock, so a later set cannot change the caller's text.
std::string GetDllDirectory() {
  std::lock_guard<std::mutex> lock(gDllLock);
  return gDllDirectory;
}

void SetDllDirectory(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gDllLock);
  gDllDirectory = folder;
}

}  // namespace plat
