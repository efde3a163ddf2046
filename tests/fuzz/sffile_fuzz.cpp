// Fuzz entry point: the road file load. The input is taken as a road file held in memory, checked
// as the open from disk checks it, read into a fresh database with its design data through every
// registered section, and written back out (to memory) from what was read.
#include <cstddef>
#include <cstdint>

#include "platform/msgbox.h"
#include "roaddb/sfdb.h"
#include "roadbytes.h"
#include "roadfile/sffile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    plat::SetMessageBoxHandler([](plat::MsgKind, const std::string&, const std::string&, unsigned) { return plat::kIdOk; });
    return true;
  }();
  (void)quiet;
  SfDb* db = ReadRoadFileBytes(data, size);
  if (!db) return 0;
  boSfFileWriteDb(db, nullptr);  // a null path writes to memory
  vSfDbDelete(db);
  return 0;
}
