// The file dialog backend and the shell's wildcard match.
#include "platform/filedialog.h"

#include <mutex>
#include <string_view>
#include <utility>

#include "platform/textcase.h"

namespace plat {

namespace {

std::mutex g_factoryLock;
FileDialogFactory g_factory;  // empty: no dialog can be made

bool sameLetter(char a, char b) {
  return ToLowerAnsi(static_cast<unsigned char>(a)) == ToLowerAnsi(static_cast<unsigned char>(b));
}

// Glob match with '*' and '?', iterative with one backtrack point.
bool matchOne(std::string_view name, std::string_view pat) {
  // Taken as "everything", so it also matches names without a dot, which the loop below would
  // refuse.
  if (pat == "*.*") return true;
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || (pat[p] != '*' && sameLetter(pat[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pat.size() && pat[p] == '*') {
      // The star first matches nothing; its place and the name position are kept for a retry.
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // Lets the last star take one more character and tries the rest again. With "*.c" against
      // "a.b.c" the first dot leads to a mismatch at 'b', and the retries reach the second dot.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

}  // namespace

FileDialogFactory SetFileDialogFactory(FileDialogFactory factory) {
  std::lock_guard<std::mutex> lock(g_factoryLock);
  return std::exchange(g_factory, std::move(factory));
}

std::unique_ptr<ShellFileDialog> CreateShellFileDialog(bool save) {
  FileDialogFactory factory;
  {
    std::lock_guard<std::mutex> lock(g_factoryLock);
    // Copied so that the factory runs without the lock and may itself replace the factory.
    factory = g_factory;
  }
  return factory ? factory(save) : nullptr;
}

bool PathMatchSpec(const char* name, const char* spec) {
  if (!name || !spec) return false;
  std::string_view rest(spec);
  while (true) {
    size_t semi = rest.find(';');
    // Without a semicolon, semi is npos and substr takes all that remains. Empty entries match
    // nothing, so "*.a;;*.b" acts as two patterns.
    std::string_view one = rest.substr(0, semi);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    if (!one.empty() && matchOne(name, one)) return true;
    if (semi == std::string_view::npos) return false;
    rest.remove_prefix(semi + 1);
  }
}

}  // namespace plat
