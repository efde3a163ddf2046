// korva-import: imports a KORVA project into a road file from the command line.
//
// It loads libvntkorva.so as a host application does (dlopen, then the exported entry by name), runs
// the import, prints the import log (Windows-1252, shown as UTF-8) and a one-line summary, and exits
// with 0 when the road file was written, 1 when the import failed and 2 for a usage error or a library
// that cannot be loaded. Message boxes of the library appear on standard error.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/codepage.h"

#ifndef VNT_DEFAULT_FACTORY_SETTINGS
#define VNT_DEFAULT_FACTORY_SETTINGS "factory-settings.ini"
#endif

namespace {

using ConvertFn = int (*)(const char*, const char*, unsigned, char**, const char*, unsigned, unsigned);

constexpr unsigned kDefaultFlags = 65535;

void PrintHelp(FILE* out) {
  std::fprintf(out,
               "Usage: korva-import PROJECT.gen ROADFILE [options]\n"
               "\n"
               "Takes a KORVA road project over into a road file. The road file is read first (a missing\n"
               "one is created), filled from the project's design model and written back. The import log\n"
               "is written beside PROJECT.gen (PROJECT.log) and printed here.\n"
               "\n"
               "Options:\n"
               "  --flags N                what to import, the sum of:\n"
               "                              1  the plan geometry of the reference alignment\n"
               "                              2  its vertical geometry and the elevation differences\n"
               "                              4  the design tables and the computed cross sections\n"
               "                              8  plan and vertical geometry of the other alignments\n"
               "                           65535 (the default) imports everything into a road file that\n"
               "                           is first reset to its defaults; 15 imports everything but keeps\n"
               "                           the road file's other settings. Every import replaces the\n"
               "                           road file's alignments by those of the project.\n"
               "  --factory-settings INI   the factory-settings file (default: %s)\n"
               "  --convert                run the KORVA converter on PROJECT.gen first; without it the\n"
               "                           design model already beside the project is read\n"
               "  --status-text            when the design model cannot be opened, log the reason in words\n"
               "                           instead of its error number\n"
               "  --library PATH           the import library (default: libvntkorva.so in ../lib beside\n"
               "                           this program, else beside it)\n"
               "  --help                   this text\n"
               "\n"
               "Exit status: 0 the road file was written, 1 the import failed, 2 wrong arguments or no\n"
               "library.\n",
               VNT_DEFAULT_FACTORY_SETTINGS);
}

// The folder of this program.
std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string DefaultLibrary() {
  const std::string folder = ProgramFolder();
  for (const std::string& candidate : {folder + "/../lib/libvntkorva.so", folder + "/libvntkorva.so"})
    if (::access(candidate.c_str(), R_OK) == 0) return candidate;
  return "libvntkorva.so";
}

bool ParseFlags(const char* text, unsigned& flags) {
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (end == text || *end != '\0' || errno != 0 || value > 0xFFFFFFFFul || text[0] == '-') return false;
  flags = static_cast<unsigned>(value);
  return true;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "korva-import: %s\n", problem);
  std::fprintf(stderr, "Try 'korva-import --help'.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string gen, road, library, settings = VNT_DEFAULT_FACTORY_SETTINGS;
  unsigned flags = kDefaultFlags, statusText = 0, convert = 0;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      PrintHelp(stdout);
      return 0;
    } else if (a == "--flags") {
      const char* v = value();
      if (!v || !ParseFlags(v, flags)) return Usage("--flags needs a whole number from 0 to 4294967295");
    } else if (a == "--factory-settings") {
      const char* v = value();
      if (!v) return Usage("--factory-settings needs a file");
      settings = v;
    } else if (a == "--library") {
      const char* v = value();
      if (!v) return Usage("--library needs a file");
      library = v;
    } else if (a == "--convert") {
      convert = 1;
    } else if (a == "--status-text") {
      statusText = 1;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(("unknown option " + a).c_str());
    } else if (positional == 0) {
      gen = a;
      ++positional;
    } else if (positional == 1) {
      road = a;
      ++positional;
    } else {
      return Usage("too many arguments");
    }
  }
  if (positional < 2) return Usage("needs PROJECT.gen and ROADFILE");
  if (library.empty()) library = DefaultLibrary();

  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "korva-import: cannot load %s: %s\n", library.c_str(), ::dlerror());
    return 2;
  }
  auto convertDatabase = reinterpret_cast<ConvertFn>(::dlsym(handle, "iVntKorvaConvertDatabase"));
  if (!convertDatabase) {
    std::fprintf(stderr, "korva-import: %s has no iVntKorvaConvertDatabase\n", library.c_str());
    return 2;
  }

  char* logOut = nullptr;
  const int result = convertDatabase(gen.c_str(), road.c_str(), flags, &logOut, settings.c_str(), statusText, convert);
  // The log path lives in the library's temporary strings: copy it at once.
  const std::string logPath = logOut ? logOut : "";

  if (!logPath.empty()) {
    std::ifstream in(logPath, std::ios::binary);
    if (in) {
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string text;
      for (char c : bytes)
        if (c != '\r') text.push_back(c);
      std::printf("---- import log %s ----\n%s", logPath.c_str(), plat::AnsiToUtf8(text).c_str());
      if (!text.empty() && text.back() != '\n') std::printf("\n");
      std::printf("---- end of log ----\n");
    } else {
      std::printf("(the import log %s cannot be read)\n", logPath.c_str());
    }
  } else {
    std::printf("(no import log was written)\n");
  }

  if (result == 0) {
    std::ifstream out(road, std::ios::binary | std::ios::ate);
    const long long size = out ? static_cast<long long>(out.tellg()) : -1;
    std::printf("korva-import: imported %s into %s (flags %u): road file written, %lld bytes\n", gen.c_str(),
                road.c_str(), flags, size);
  } else {
    std::printf("korva-import: importing %s into %s (flags %u) failed (result %d); the road file was not written\n",
                gen.c_str(), road.c_str(), flags, result);
  }
  std::fflush(stdout);
  return result == 0 ? 0 : 1;
}
