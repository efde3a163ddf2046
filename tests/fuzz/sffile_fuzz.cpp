// Fuzz entry point: the road file load. The input is taken as a road file held in memory, checked
// as the open from disk checks it, read into a fresh database with its design data through every
// registered section, and written back out (to memory) from what was read.
#include <cstddef>
#include <cstdint>

#include "design/design.h"
#include "foundation/textstd.h"
#include "platform/msgbox.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"

namespace {

void DeleteDb(SfDb* db) {
  SfDesign* design = pSfDbGetDesign(db);
  db->design = nullptr;
  vSfDesignDelete(&design);
  vSfDbDelete(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    plat::SetMessageBoxHandler([](plat::MsgKind, const std::string&, const std::string&, unsigned) { return plat::kIdOk; });
    return true;
  }();
  (void)quiet;
  AfDoc* doc = AfDocOpenMem(reinterpret_cast<const char*>(data), static_cast<long>(size));
  if (!doc) return 0;
  if (!EqualsNoCase(sAfDocGetType(doc), "sfi") || iSfFileDataVersion(doc) > kSfFileDataVersion) {
    vAfDocClose(doc);
    return 0;
  }
  SfDb* db = SfDbCreate();
  vSfFileReadDb(doc, db, nullptr);
  vAfDocClose(doc);
  boSfFileWriteDb(db, nullptr);  // a null path writes to memory
  DeleteDb(db);
  return 0;
}
