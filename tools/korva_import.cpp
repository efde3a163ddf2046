// korva-import: imports a KORVA project into a road file from the command line.
//
// It loads libvntkorva.so as a host application does (dlopen, then the exported entry by name), runs
// the import, prints the import log (Windows-1252 with CR LF in the file, shown in the terminal's
// encoding) and a summary of two lines (the road file written with its size, the log's path), and
// exits with 0 when the road file was written, 1 when the import failed or a file was refused and 2
// for a usage error or a library that cannot be loaded. Failures, and the message boxes of the
// library, go to standard error; the log and the summary of a written road file to standard output.
// Flags that name no import part and empty file arguments are refused as usage errors before
// anything is read. A project, road file or factory-settings file that is there but is no regular
// file (links followed: a folder, a pipe, a device, which the import would wait on or read without
// end) is refused before the import, so nothing is written, not even a log; and so is a
// factory-settings file in which none of the sections of the factory settings is found (the library
// would take it with a warning and write a road file whose codes have no names); and so is a road
// file the import could not write or would destroy (locked by another process, not the caller's to
// write, at the import log's path, a path longer than a road file's path may be). A failed import is
// explained as far as the log of the run tells (the converter's error, the design model that could
// not be read with the reader's reason), else by how the converter ended and by the design model
// itself, and by what keeps the road file's folder from taking the file.
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "KvDesignModel.h"
#include "foundation/pathstd.h"
#include "foundation/wrappers.h"
#include "platform/codepage.h"
#include "platform/fileio.h"
#include "platform/winerror.h"
#include "roaddb/factorysettings.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "vntlib.h"

#ifndef VNT_DEFAULT_FACTORY_SETTINGS
#define VNT_DEFAULT_FACTORY_SETTINGS "factory-settings.ini"
#endif
#ifndef VNT_VERSION
#define VNT_VERSION "0"
#endif

namespace {

using ConvertFn = int (*)(const char*, const char*, unsigned, char**, const char*, unsigned, unsigned);

void PrintHelp(FILE* out) {
  std::fprintf(out,
               "Usage: korva-import [options] PROJECT.gen ROADFILE\n"
               "\n"
               "Takes a KORVA road project over into a road file. The road file is read first (a missing\n"
               "one is created), filled from the project's design model and written back; when it cannot\n"
               "be written it keeps its previous content. The import log is written beside PROJECT.gen\n"
               "(PROJECT.log), or under that name in the current folder when the project's folder cannot\n"
               "take it, and is printed here in the terminal's encoding (the file itself is Windows-1252\n"
               "with CR LF line ends).\n"
               "\n"
               "Options (a value may follow its option as the next argument or after '='):\n"
               "  --flags N                what to import, the sum of:\n"
               "                              1  the plan geometry of the reference alignment\n"
               "                              2  its vertical geometry and the elevation differences;\n"
               "                                 these belong to the centre line, which 1 marks, so\n"
               "                                 without 1 they are read but not kept (give 3)\n"
               "                              4  the design tables and the computed cross sections\n"
               "                              8  plan and vertical geometry of the other alignments\n"
               "                           65535 (0xFFFF, the default) imports everything into a road\n"
               "                           file that is first reset to its defaults; 15 (0xF) imports\n"
               "                           everything but keeps the road file's other settings. Every\n"
               "                           import replaces the road file's alignments by those of the\n"
               "                           project. N is decimal, or hexadecimal after 0x; a value\n"
               "                           without 1, 2, 4 or 8 is refused, other bits are ignored.\n"
               "  --factory-settings INI   the factory-settings file (default: %s);\n"
               "                           one in which none of its sections is found (an empty\n"
               "                           file, another kind of file) is refused before the import\n"
               "  --convert                run the KORVA converter on PROJECT.gen first; without it the\n"
               "                           design model already beside the project is read\n"
               "  --status-text            when the design model cannot be opened, log the reason in words\n"
               "                           instead of its error number\n"
               "  --library PATH           the import library (default: libvntkorva.so in ../lib beside\n"
               "                           this program, else beside it, else on the system's library\n"
               "                           path)\n"
               "  --print-log              print the import log (the default)\n"
               "  --quiet                  print the summary only, not the log\n"
               "  --version                the program's version and the road-file version it writes\n"
               "  --help                   this text\n"
               "  --                       the arguments after it are files, even when they start with '-'\n"
               "\n"
               "A road file that the import could not write or would destroy is refused before it: one\n"
               "another process holds locked, one the caller may not write, the import log's path, or a\n"
               "path longer than 256 bytes. An empty road file holds no road and is left as it is.\n"
               "\n"
               "Exit status: 0 the road file was written, 1 the import failed, a file was refused or the\n"
               "road file was not written (the reason is on standard error), 2 wrong arguments or no\n"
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

constexpr const char* kLibraryName = "libvntkorva.so";

// The library beside this program: in ../lib, else in the program's folder; the bare name (for the
// system's library path) when neither holds it. tried receives the places looked at.
std::string DefaultLibrary(std::vector<std::string>& tried) {
  const std::string folder = ProgramFolder();  // a whole path, so its parent is the part before the last '/'
  const auto slash = folder.find_last_of('/');
  const std::string parent = slash == std::string::npos ? folder + "/.." : folder.substr(0, slash);
  tried = {parent + "/lib/" + kLibraryName, folder + "/" + kLibraryName};
  for (const std::string& candidate : tried)
    if (::access(candidate.c_str(), R_OK) == 0) return candidate;
  return kLibraryName;
}

// Flags: decimal digits, or hexadecimal digits after 0x; at most 32 bits.
bool ParseFlags(const std::string& text, unsigned& flags) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return false;
  for (char c : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
      return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
  flags = static_cast<unsigned>(value);
  return true;
}

// The bits of the import flags that name an import part.
constexpr unsigned kKnownFlags = kKorvaFlagRefPlan | kKorvaFlagRefVertical | kKorvaFlagTables | kKorvaFlagOtherAligns;

int Usage(const std::string& problem) {
  std::fprintf(stderr, "korva-import: %s\n", problem.c_str());
  std::fprintf(stderr, "Try 'korva-import --help'.\n");
  return 2;
}

// UTF-8 text in the encoding of the terminal's locale; characters it lacks are transliterated where
// the system knows how, else '?'.
std::string ForTerminal(const std::string& utf8) {
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || !*codeset || strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0) return utf8;
  const std::string target = std::string(codeset) + "//TRANSLIT";
  iconv_t cd = iconv_open(target.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  std::string out;
  char buf[4096];
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* o = buf;
    size_t outLeft = sizeof buf;
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // A character the encoding cannot show at all: one '?' for its UTF-8 bytes.
    out.push_back('?');
    do {
      ++in;
      --inLeft;
    } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Prints the log of this run; false when it cannot be read.
bool PrintLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  for (char c : bytes)
    if (c != '\r') text.push_back(c);
  std::printf("---- import log %s ----\n%s", path.c_str(), ForTerminal(plat::AnsiToUtf8(text)).c_str());
  if (!text.empty() && text.back() != '\n') std::printf("\n");
  std::printf("---- end of log ----\n");
  return true;
}

struct Options {
  std::string gen, road, library;                    // the two files and the library
  std::string flagsText = "65535";                   // the flags as given
  std::string settings = VNT_DEFAULT_FACTORY_SETTINGS;  // the factory-settings file
  unsigned flags = kKorvaFlagsAll;                   // import flags
  unsigned statusText = 0, convert = 0;              // arguments 6 and 7 of the entry
  bool printLog = true;                              // print the import log
};

// The options of the command line; the exit status when the program ends here.
std::optional<int> ParseArgs(int argc, char** argv, Options& o) {
  int positional = 0;
  bool filesOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (!filesOnly && a.size() > 1 && a[0] == '-') {
      if (a == "--") {
        filesOnly = true;
        continue;
      }
      // --name=value or --name value for the options that take a value.
      std::optional<std::string> inlineValue;
      if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
        inlineValue = a.substr(eq + 1);
        a.resize(eq);
      }
      const bool takesValue = a == "--flags" || a == "--factory-settings" || a == "--library";
      if (inlineValue && !takesValue) return Usage("option " + a + " takes no value");
      std::string value;
      if (takesValue) {
        if (inlineValue) {
          value = *inlineValue;
        } else if (i + 1 < argc) {
          value = argv[++i];
        } else {
          return Usage("option " + a + " needs a value");
        }
      }
      if (a == "--help" || a == "-h") {
        PrintHelp(stdout);
        return 0;
      } else if (a == "--version") {
        std::printf("korva-import %s (writes road files of data version %d)\n", VNT_VERSION, kSfFileDataVersion);
        return 0;
      } else if (a == "--flags") {
        if (!ParseFlags(value, o.flags))
          return Usage("--flags needs a whole number from 0 to 4294967295 (decimal, or hexadecimal after 0x), "
                       "not '" + value + "'");
        o.flagsText = value;
      } else if (a == "--factory-settings") {
        if (value.empty()) return Usage("--factory-settings needs a file");
        o.settings = value;
      } else if (a == "--library") {
        if (value.empty()) return Usage("--library needs a file");
        o.library = value;
      } else if (a == "--convert") {
        o.convert = 1;
      } else if (a == "--status-text") {
        o.statusText = 1;
      } else if (a == "--print-log") {
        o.printLog = true;
      } else if (a == "--quiet") {
        o.printLog = false;
      } else {
        return Usage("unknown option " + a);
      }
    } else if (positional == 0) {
      o.gen = a;
      ++positional;
    } else if (positional == 1) {
      o.road = a;
      ++positional;
    } else {
      return Usage("too many arguments: " + a);
    }
  }
  if (positional < 2) return Usage("needs PROJECT.gen and ROADFILE");
  // An empty project would put its log, ".log", in the current folder; an empty road file would be
  // refused by the save only after the whole import.
  if (o.gen.empty()) return Usage("PROJECT.gen is empty: give the path of the project's .gen file");
  if (o.road.empty()) return Usage("ROADFILE is empty: give the path of the road file");
  // The library would empty the road file's alignments and import nothing.
  if ((o.flags & kKnownFlags) == 0)
    return Usage("--flags " + o.flagsText + " names no part to import: give a sum of 1, 2, 4 and 8, or 65535 for "
                 "everything (see --help); the road file is left as it is");
  return std::nullopt;
}

// Warns about flags that import less than they seem to.
void WarnAboutFlags(const Options& o) {
  if (o.flags == kKorvaFlagsAll) return;
  if (const unsigned unknown = o.flags & ~kKnownFlags) {
    std::fprintf(stderr, "korva-import: warning: --flags %s holds bits that name no import part (0x%X); they are ignored%s\n",
                 o.flagsText.c_str(), unknown,
                 (o.flags & kKorvaFlagsAll) == kKorvaFlagsAll ? ", and only 65535 exactly resets the road file first"
                                                               : "");
  }
  if ((o.flags & kKorvaFlagRefVertical) && !(o.flags & kKorvaFlagRefPlan))
    std::fprintf(stderr,
                 "korva-import: warning: --flags %s has 2 without 1: the elevation differences are read but not "
                 "kept, as they belong to the centre line, which only 1 marks (give 3 to keep them)\n",
                 o.flagsText.c_str());
}

// The problem of the road file's folder that keeps the road file from being written; "" when none
// is seen.
std::string RoadFolderProblem(const std::string& roadPath) {
  // A road file reached through links is written in the folder of the file they lead to.
  const std::string behind = SfFileBehindLinks(roadPath);
  const std::string& road = behind.empty() ? roadPath : behind;
  const auto slash = road.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : road.substr(0, slash);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) {
    const int err = errno;
    return "the road file's folder " + folder + " cannot be reached: " + plat::ErrnoText(err);
  }
  if (!S_ISDIR(st.st_mode)) return "the road file's folder " + folder + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    const int err = errno;
    return "the road file's folder " + folder + " is not writable (" + plat::ErrnoText(err) + ")";
  }
  return "";
}

// The lines of the import log, as the file holds them (Windows-1252, without CR).
std::vector<std::string> LogLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Why a file cannot be read; "" when it can.
std::string FileProblem(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    return plat::ErrnoText(err);
  }
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
  if (::access(path.c_str(), R_OK) != 0) {
    const int err = errno;
    return plat::ErrnoText(err);
  }
  return "";
}

// Why the factory-settings file is refused before the import: it can be read but holds none of the
// sections of the factory settings (an empty file, another kind of file), so every code of the road
// file would be left without its name. "" when a section is found, and also when the file cannot be
// read, which the import reports itself with the system's reason.
std::string SettingsProblem(const std::string& path) {
  if (!IsFile(path)) return "";
  VntInif* ini = pVntInifOpenPrivate(path.c_str(), kVntInifRead);
  if (!ini) return "";
  bool found = false;
  for (int i = 0; i < kSfSettingsSectionCount && !found; ++i)
    found = boVntInifSetSection(ini, sSfSettingsSectionName(i));
  vVntInifClose(ini);
  if (found) return "";
  std::error_code error;
  const bool empty = std::filesystem::file_size(path, error) == 0 && !error;
  return "the factory-settings file " + path + " holds none of the " + std::to_string(kSfSettingsSectionCount) +
         " sections of the factory settings ([" + sSfSettingsSectionName(0) + "] to [" +
         sSfSettingsSectionName(kSfSettingsSectionCount - 1) + "]): " +
         (empty ? "it is empty" : "it is no factory-settings file") +
         ", and the codes of the road file would have no names";
}

// Whether a log line is the one the import writes when the design model cannot be opened.
bool IsModelOpenFailure(const std::string& line, bool statusText) {
  if (line.rfind("Feil ved \xE5pning av KORVA database ", 0) == 0) return true;
  if (!statusText) return false;
  for (int code = -2; code >= -9; --code)
    if (*sKorvaFileStatusText(code) && line == sKorvaFileStatusText(code)) return true;
  return false;
}

// The projects in a folder, as ", such as A or B" for a message; "" when it holds none.
std::string ProjectsIn(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (strcasecmp(it->path().extension().c_str(), ".gen") == 0) found.push_back(it->path().string());
  if (found.empty()) return "";
  std::sort(found.begin(), found.end());
  std::string text = ", such as " + found[0];
  if (found.size() > 1) text += " or " + found[1];
  return text;
}

// The path for a message; a symbolic link with the file its links lead to.
std::string Named(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : path + " (a link to " + target.string() + ")";
}

// Why a file named on the command line is refused before the import: the project, the road file
// and the factory-settings file are read as regular files only, so that one that is there but is a
// folder, a pipe or a device (links followed) is refused; the import would wait on a pipe for a
// writer and read a device such as /dev/zero without end. A missing one is left to the import,
// which makes a missing road file and names the others. "" when none is refused.
std::string RefusedFile(const Options& o) {
  if (const std::string kind = plat::FileKindAt(o.gen); !kind.empty())
    return "the project " + Named(o.gen) + " is " + kind + ", not a project: give the project's .gen file" +
           (IsFolder(o.gen) ? ProjectsIn(o.gen) : "");
  if (const std::string kind = plat::FileKindAt(o.road); !kind.empty())
    return "the road file " + Named(o.road) + " is " + kind + ", not a road file: give the path of a file";
  if (const std::string kind = plat::FileKindAt(o.settings); !kind.empty())
    return "the factory-settings file " + Named(o.settings) + " is " + kind +
           ", not a factory-settings file: give the path of an ini file";
  return "";
}

// A path with its folder resolved (links, "." and ".."), the name as given; the path itself when the
// folder cannot be resolved. Two paths naming one place in the folders give the same text.
std::string PlaceOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  char resolved[PATH_MAX];
  if (!::realpath(folder.c_str(), resolved)) return path;
  const std::string base = resolved;
  return (base == "/" ? "" : base) + "/" + name;
}

// Where the import will write its log: beside the project, or under its name in the current folder
// when the project's folder cannot take it.
std::string ExpectedLogPath(const std::string& gen) {
  const std::string beside = KorvaLogPathFor(gen);
  const auto slash = beside.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : beside.substr(0, slash);
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return beside;
  return JoinPath(GetCurrentDir(), GetFileName(KorvaLogPathFor(GetFileName(gen))));
}

// Why the road file is refused before the import, which would otherwise run whole and then fail to
// save or destroy another file: a path longer than a road file's path may be (the road database
// keeps at most 256 bytes of it; the system takes at most 4,095) or that the system cannot take, the
// path of the import log (the log would be written and then replaced by the road file), and a road
// file that the save could not replace (locked by another process, or one the caller may not
// write). "" when none.
std::string RoadFileRefusal(const Options& o) {
  constexpr size_t kRoadPathMax = sizeof(SfDb{}.path) - 1;
  const std::string size = std::to_string(o.road.size());
  if (o.road.size() >= PATH_MAX)
    return "the road file's path is " + size + " bytes long, longer than the system takes (at most " +
           std::to_string(PATH_MAX - 1) + " bytes): give a shorter path";
  if (o.road.size() > kRoadPathMax)
    return "the road file's path is " + size + " bytes long, longer than a road file's path may be (at most " +
           std::to_string(kRoadPathMax) + " bytes): give a shorter path, such as one relative to the current folder";
  struct stat st;
  if (::stat(o.road.c_str(), &st) != 0 && errno == ENAMETOOLONG)
    return "the system cannot take the road file's path " + o.road + ": " + plat::ErrnoText(ENAMETOOLONG);
  // The save writes the file at the end of the road file's links; the log replaces what stands at its
  // own path, a link included.
  const std::string behind = SfFileBehindLinks(o.road);
  const std::string& written = behind.empty() ? o.road : behind;
  const std::string log = ExpectedLogPath(o.gen);
  const std::string logPlace = PlaceOf(log);
  if (PlaceOf(o.road) == logPlace || PlaceOf(written) == logPlace)
    return "the road file " + Named(o.road) + " is the import log " + log +
           ": the road file would replace the log; give another road file";
  if (IsFile(written) && !boFileMayReplace(written.c_str())) {
    const int code = plat::GetLastError();
    if (code == plat::kErrorSharingViolation)
      return "the road file " + Named(o.road) + " is locked by another process, which holds it open: close it "
             "there, or give another road file";
    return "the road file " + Named(o.road) + " cannot be written: " + plat::WinErrorText(code);
  }
  return "";
}

// How the converter ended, as the signal of its end told; the program starts no other child.
volatile sig_atomic_t gConverterEnded = 0;   // 1 once a child ended
volatile sig_atomic_t gConverterHow = 0;     // CLD_EXITED, CLD_KILLED or CLD_DUMPED
volatile sig_atomic_t gConverterStatus = 0;  // its exit status, or the signal that ended it

extern "C" void NoteConverterEnd(int, siginfo_t* info, void*) {
  gConverterHow = info->si_code;
  gConverterStatus = info->si_status;
  gConverterEnded = 1;
}

// Notes how a child (the converter the library starts) ends; the library still waits for it itself.
void WatchConverter() {
  struct sigaction action {};
  action.sa_sigaction = NoteConverterEnd;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGCHLD, &action, nullptr);
}

// The converter the library starts: beside the library.
std::string ConverterPath(void* entry) {
  Dl_info info{};
  if (!::dladdr(entry, &info) || !info.dli_fname) return kKorvaConverterName;
  std::string library = info.dli_fname;
  char resolved[PATH_MAX];
  if (::realpath(library.c_str(), resolved)) library = resolved;
  const auto slash = library.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : library.substr(0, slash)) + "/" + kKorvaConverterName;
}

// Why the converter did not convert, as far as its end tells; "" when it converted. The exit status
// is compared by its low byte, as the library compares it.
std::string ConverterFailure(const std::string& converter) {
  if (!gConverterEnded) return "it could not be started";
  const int status = gConverterStatus;
  if (gConverterHow == CLD_KILLED || gConverterHow == CLD_DUMPED)
    return "it was ended by signal " + std::to_string(status) + " (" + strsignal(status) + ")";
  const std::string exited = "it exited with status " + std::to_string(status);
  switch (iKorvaConverterCode(status)) {
    case kKorvaConvertOk: return "";
    case kKorvaConvertMissing: return exited + ": the project's input files are missing";
    case kKorvaConvertFailed: return exited + ": the conversion failed";
    case kKorvaConvertRunFailed: return exited + ": its run failed";
    default: break;
  }
  // The system's start of a program that cannot be run ends with 127.
  if (::access(converter.c_str(), X_OK) != 0) {
    const int err = errno;
    return "it could not be started: " + converter + ": " + plat::ErrnoText(err);
  }
  return exited + ", a status that names none of its outcomes";
}

// Says why the design model cannot be read, with the reader's reason, and what may explain a
// missing one. A model that opens is named only when the log said it could not be opened.
void ExplainModel(const Options& o, bool loggedAsUnread) {
  const std::string model = KvDesignModel::CDesignModel::ModelFilePath(o.gen);
  int error = 0;
  std::string reason;
  std::unique_ptr<KvDesignModel::CDesignModel> opened(KvDesignModel::CDesignModel::Open(o.gen, error, reason));
  if (error == 0) {
    if (loggedAsUnread)
      std::fprintf(stderr, "korva-import: the design model %s could not be opened while the import ran\n",
                   model.c_str());
    return;
  }
  std::fprintf(stderr, "korva-import: the design model %s cannot be read: %s\n", model.c_str(),
               ForTerminal(reason).c_str());
  // A missing model is explained by a misspelt project or a converter not run; a model that is
  // there but is no regular file has its reason above.
  struct stat st;
  const bool modelMissing = error == -2 && ::stat(model.c_str(), &st) != 0 && errno == ENOENT;
  const bool genIsFile = IsFile(o.gen);
  if (modelMissing && model != o.gen && !genIsFile)
    std::fprintf(stderr, "korva-import: there is no project %s either: is its name misspelt?\n", o.gen.c_str());
  else if (modelMissing && genIsFile && !o.convert)
    std::fprintf(stderr, "korva-import: the converter makes the design model from the project: add --convert\n");
}

// Says on standard error why the import stopped, as far as the log of this run tells: the
// converter's failure, or the design model that could not be read, with the reader's reason. A log
// that tells nothing (the converter ended with a status it does not give, or the log could not be
// written) leaves it to how the converter ended and to the design model itself.
void ExplainImportFailure(const Options& o, const std::string& logPath, const std::string& converter) {
  const std::vector<std::string> lines = LogLines(logPath);
  for (const std::string& line : lines) {
    if (line.rfind("Feil kode ", 0) == 0) {
      std::fprintf(stderr, "korva-import: the converter did not convert %s: %s\n", o.gen.c_str(),
                   ForTerminal(plat::AnsiToUtf8(line)).c_str());
      if (const std::string problem = FileProblem(o.gen); !problem.empty())
        std::fprintf(stderr, "korva-import: the project %s cannot be read: %s\n", o.gen.c_str(), problem.c_str());
      return;
    }
    if (!IsModelOpenFailure(line, o.statusText != 0)) continue;
    ExplainModel(o, true);
    return;
  }
  bool empty = true;
  for (const std::string& line : lines) empty = empty && line.empty();
  if (!empty) return;
  if (o.convert) {
    if (const std::string why = ConverterFailure(converter); !why.empty()) {
      std::fprintf(stderr, "korva-import: the converter did not convert %s: %s\n", o.gen.c_str(), why.c_str());
      return;
    }
  }
  ExplainModel(o, false);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  Options o;
  if (const std::optional<int> done = ParseArgs(argc, argv, o)) return *done;
  std::vector<std::string> tried;  // where the library was looked for, when no --library names it
  if (o.library.empty()) o.library = DefaultLibrary(tried);

  void* handle = ::dlopen(o.library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "korva-import: cannot load %s: %s\n", o.library.c_str(), ::dlerror());
    // A name without '/' is looked for on the system's library path; say where else it was sought.
    if (o.library.find('/') == std::string::npos) {
      std::string places;
      for (const std::string& t : tried) places += "in " + t + ", ";
      std::fprintf(stderr,
                   "korva-import: %s was looked for %s%s the system's library path (LD_LIBRARY_PATH, "
                   "/etc/ld.so.conf); --library PATH names it\n",
                   o.library.c_str(), places.c_str(), places.empty() ? "on" : "then on");
    }
    return 2;
  }
  auto convertDatabase = reinterpret_cast<ConvertFn>(::dlsym(handle, "iVntKorvaConvertDatabase"));
  if (!convertDatabase) {
    std::fprintf(stderr, "korva-import: %s has no iVntKorvaConvertDatabase\n", o.library.c_str());
    return 2;
  }

  std::string refusal = RefusedFile(o);
  if (refusal.empty()) refusal = RoadFileRefusal(o);
  if (refusal.empty()) refusal = SettingsProblem(o.settings);
  if (!refusal.empty()) {
    std::fprintf(stderr, "korva-import: %s\n", refusal.c_str());
    std::fprintf(stderr, "korva-import: nothing was imported: the road file %s is left as it is\n", o.road.c_str());
    return 1;
  }
  WarnAboutFlags(o);
  // The entry shows its message boxes on standard error: keep them after what was printed before.
  std::fflush(stdout);
  if (o.convert) WatchConverter();
  char* logOut = nullptr;
  const int result = convertDatabase(o.gen.c_str(), o.road.c_str(), o.flags, &logOut, o.settings.c_str(),
                                     o.statusText, o.convert);
  // The log path lives in the library's temporary strings: copy it at once.
  const std::string logPath = logOut ? logOut : "";
  const bool logWritten = !logPath.empty() && IsFile(logPath);
  if (logWritten && o.printLog && !PrintLog(logPath))
    std::fprintf(stderr, "korva-import: the import log %s cannot be read\n", logPath.c_str());
  std::fflush(stdout);
  // Every import writes a line at least: an empty log is one whose writes failed (a full disk), as
  // the library's warning above says with the system's reason.
  std::error_code sizeError;
  if (logWritten && std::filesystem::file_size(logPath, sizeError) == 0 && !sizeError)
    std::fprintf(stderr, "korva-import: the import log %s is empty: it was not written\n", logPath.c_str());

  if (result == 0) {
    std::ifstream out(o.road, std::ios::binary | std::ios::ate);
    const long long size = out ? static_cast<long long>(out.tellg()) : -1;
    std::printf("korva-import: imported %s into %s (flags %u): road file written, %lld bytes\n", o.gen.c_str(),
                o.road.c_str(), o.flags, size);
    if (logWritten) std::printf("korva-import: the import log is %s\n", logPath.c_str());
    return 0;
  }

  std::fprintf(stderr, "korva-import: importing %s into %s (flags %u) failed: the road file was not written\n",
               o.gen.c_str(), o.road.c_str(), o.flags);
  // Which log tells of this run: a log beside the project that this run did not write is older.
  const std::string besideProject = KorvaLogPathFor(o.gen);
  if (logWritten) {
    ExplainImportFailure(o, logPath, ConverterPath(reinterpret_cast<void*>(convertDatabase)));
    std::fprintf(stderr, "korva-import: the import log of this run is %s\n", logPath.c_str());
  } else if (!logPath.empty()) {
    ExplainImportFailure(o, logPath, ConverterPath(reinterpret_cast<void*>(convertDatabase)));
    std::fprintf(stderr, "korva-import: the import log %s could not be written\n", logPath.c_str());
  } else {
    std::fprintf(stderr, "korva-import: the import stopped before its log was opened\n");
  }
  if (logPath != besideProject && IsFile(besideProject))
    std::fprintf(stderr, "korva-import: the log %s beside the project is from an earlier run\n",
                 besideProject.c_str());
  else if (logPath.empty())
    std::fprintf(stderr, "korva-import: no import log was written\n");
  if (const std::string problem = RoadFolderProblem(o.road); !problem.empty())
    std::fprintf(stderr, "korva-import: %s\n", problem.c_str());
  return 1;
}
