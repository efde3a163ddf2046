#include "support/shellrun.h"

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/tempdir.h"

namespace vnt_test {

// The exit statuses of `timeout` for a command it stopped: 124 after its signal, 137 after the
// KILL that follows when the command does not end.
constexpr int kTimedOut = 124;
constexpr int kKilled = 137;

Outcome RunShell(const std::string& command, const std::filesystem::path& errFile, unsigned seconds) {
  Outcome o{-1, {}, {}};
  // timeout leads a process group of its own and stops the whole group.
  const std::string line =
      seconds > 0 ? "timeout -k 5 " + std::to_string(seconds) + " sh -c " + ShellWord(command) : command;
  FILE* p = popen((line + " 2>" + Q(errFile)).c_str(), "r");
  if (!p) return o;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) o.out.append(buf, n);
  const int st = pclose(p);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  o.err = ReadFile(errFile.string());
  if (seconds > 0 && (o.status == kTimedOut || o.status == kKilled)) {
    o.timedOut = true;
    o.status = -1;
    o.err += "[stopped after " + std::to_string(seconds) + " s]\n";
  }
  return o;
}

std::string ShellWord(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  return out + "'";
}

std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace vnt_test
