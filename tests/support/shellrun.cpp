#include "support/shellrun.h"

#include <sys/wait.h>

#include <cstdio>

#include "support/tempdir.h"

namespace vnt_test {

Outcome RunShell(const std::string& command, const std::filesystem::path& errFile) {
  Outcome o{-1, {}, {}};
  FILE* p = popen((command + " 2>" + Q(errFile)).c_str(), "r");
  if (!p) return o;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) o.out.append(buf, n);
  const int st = pclose(p);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  o.err = ReadFile(errFile.string());
  return o;
}

std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace vnt_test
