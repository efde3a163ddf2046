// Stand-in for the KORVA converter program "vntkorva_convert_gen.exe".
//
// It converts no real KORVA database. Given the path of a ".gen" file it answers with the exit
// codes of the converter contract:
//   232  the ".gen" file is missing;
//   N    the file's first line is "#exit N" (lets tests choose any code);
//   233  the file holds a JSON design model, which is written to the sidecar (".kvdm.json");
//   231  anything else, or the sidecar could not be written;
//   1    the program was started without exactly one argument.
// The sidecar is written atomically: a temporary file in the same folder, flushed to disk and then
// renamed over the sidecar, so a reader never sees half a model.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KvDesignModel.h"
#include "designmodel/modelload.h"
#include "platform/fileio.h"

namespace {

constexpr int kConverted = 233, kMissing = 232, kFailed = 231, kRunFailed = 1;

// The N of a first line "#exit N", or false.
bool ExitDirective(const std::string& text, int& code) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string prefix = "#exit ";
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  const char* number = line.c_str() + prefix.size();
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(number, &end, 10);
  if (end == number || *end != '\0' || errno != 0) return false;
  code = static_cast<int>(value);
  return true;
}


}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vntkorva_convert_gen.exe <project.gen>\n");
    return kRunFailed;
  }
  const std::string gen = argv[1];
  struct stat st {};
  if (::stat(gen.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kMissing;
  std::ifstream in(gen, std::ios::binary);
  if (!in) return kFailed;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  int code = 0;
  if (ExitDirective(text, code)) return code;

  int error = 0;
  std::unique_ptr<KvDesignModel::CDesignModel> model(KvDesignModel::detail::ParseModelText(text, error));
  if (error != 0 || !model) return kFailed;
  const std::string sidecar = KvDesignModel::CDesignModel::ModelFilePath(gen);
  if (sidecar == gen) return kFailed;  // a ".json" path is its own model: nothing to convert
  return plat::WriteFileAtomically(sidecar, text) ? kConverted : kFailed;
}
