// Resident memory of the benchmark process, for the peak a step needs beside its time.
//
// PeakWatch marks the resident size when made and resets the kernel's high-water mark
// (/proc/self/clear_refs); Extra() is then the peak reached since, above the mark. Where the reset is
// refused (an older kernel, a locked-down /proc), the high-water mark is that of the whole process
// and Reset() says so. glibc's freed memory is handed back first (malloc_trim), so that what the
// benchmark itself freed before the step does not stand in for memory the step takes.
#pragma once

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace vnt_bench {

// A field of /proc/self/status in MB (VmRSS, VmHWM); 0 when it cannot be read.
inline double StatusMB(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      std::sscanf(line + n + 1, "%lf", &kb);
      break;
    }
  std::fclose(f);
  return kb / 1024.0 * 1.048576;
}

class PeakWatch {
 public:
  PeakWatch() { Reset(); }

  // Marks the present size as the start; false when the high-water mark could not be reset.
  bool Reset() {
    malloc_trim(0);
    bool reset = false;
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      reset = std::fputs("5", f) >= 0;
      reset = std::fclose(f) == 0 && reset;
    }
    start_ = StatusMB("VmRSS");
    return reset;
  }

  double Start() const { return start_; }                       // resident MB at the mark
  double Peak() const { return StatusMB("VmHWM"); }             // resident MB at the peak since
  double Extra() const { return Peak() - start_; }              // the peak above the mark
  double Now() const { return StatusMB("VmRSS") - start_; }     // resident now, above the mark

 private:
  double start_ = 0;  // resident MB at the mark
};

}  // namespace vnt_bench
