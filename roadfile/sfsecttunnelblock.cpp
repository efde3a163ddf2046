// The tunnel-block sections: the named blocks with their tunnel-data text, and the block inserts.
#include <cstring>
#include <string>

#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfdesignpart.h"
#include "roadfile/sfsecttunnel.h"

namespace {

bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// A database without a tunnel-block object has no blocks, and neither does one whose list is
// empty; both leave the section out.
bool HasBlocks(const SfDb* db) {
  const SfTunnelBlockData* b = pSfDbGetTunnelBlocks(db);
  return b && b->Blocks().Count() > 0;
}

bool HasInserts(const SfDb* db) {
  const SfTunnelBlockData* b = pSfDbGetTunnelBlocks(db);
  return b && b->Inserts().Count() > 0;
}

// The block object is used without a null test here and in WriteInserts, so a call needs a
// database for which HasBlocks or HasInserts has returned true.
bool WriteBlocks(SfFileWriter& w) {
  vSfFileWriteTunnelBlocks(w.doc, w.sect, &pSfDbGetTunnelBlocks(w.db)->Blocks());
  return true;
}

bool WriteInserts(SfFileWriter& w) {
  vSfFileWriteTunnelBlockInserts(w.doc, w.sect, &pSfDbGetTunnelBlocks(w.db)->Inserts());
  return true;
}

bool ReadBlocks(SfFileReader& r) {
  SfTunnelBlockData* b = pSfDbGetTunnelBlocks(r.db);
  return b && boSfFileReadTunnelBlocks(r.doc, r.sect, &b->Blocks()) != 0;
}

// The insert reader gives no result, so a missing block object is the one failure this can report;
// ReadBlocks also passes on its reader's result.
bool ReadInserts(SfFileReader& r) {
  SfTunnelBlockData* b = pSfDbGetTunnelBlocks(r.db);
  if (!b) return false;
  vSfFileReadTunnelBlockInserts(r.doc, r.sect, &b->Inserts());
  return true;
}

}  // namespace

void vSfFileWriteTunnelBlocks(AfDoc* doc, AfSect* sect, const SfTunnelBlockList* blocks) {
  if (!blocks) return;
  for (const SfTunnelBlock& b : blocks->Items()) {
    // A block without tunnel data is left out whole, so its name and template chainage are not in
    // the file either.
    if (!b.TunnelData()) continue;
    vSfFileWriteKeyLine(doc, sect, (":TUNNELBLOCK " + SfFileNameToken(b.Name().c_str())).c_str());
    vSfFileWriteKeyLineFmt(doc, sect, "TEMPLATECHAIN {:.4f}", b.TemplateChain());
    vSfFileWriteTunnelData(doc, sect, b.TunnelData());
  }
}

void vSfFileWriteTunnelBlockInserts(AfDoc* doc, AfSect* sect, const SfTunnelBlockInsertList* inserts) {
  if (!inserts) return;
  for (const SfTunnelBlockInsert& i : inserts->Items())
    vSfFileWriteKeyLine(doc, sect,
                        fmt::format(":BLOCKINSERT {:.4f} {}", i.Chain(), SfFileNameToken(i.NameRef().c_str())).c_str());
}

int boSfFileReadTunnelBlocks(AfDoc* doc, AfSect* sect, SfTunnelBlockList* blocks) {
  if (!blocks) return 0;
  // The section replaces the list: blocks held before the read do not mix with those of the file.
  blocks->Clear();
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    if (!Key(sSfFileNextToken(token, &cur), ":TUNNELBLOCK")) continue;  // lines before the first block
    // A name met a second time leads back to the same block, whose tunnel data is then read into
    // further instead of being created anew.
    SfTunnelBlock* block = blocks->FindOrAdd(SfFileNextText(&cur));
    if (!block) continue;
    if (!block->TunnelData()) block->SetTunnelData(SfTunnelDataCreate());
    double chain = block->TemplateChain();
    // The item reader takes its lines from the same SfFileLines object, so this loop goes on from
    // where it stopped. The chainage passes in and out through the local variable because the
    // block offers it by getter and setter.
    boSfFileReadTunnelDataItems(lines, block->TunnelData(), &chain);
    block->SetTemplateChain(chain);
  }
  return 1;
}

void vSfFileReadTunnelBlockInserts(AfDoc* doc, AfSect* sect, SfTunnelBlockInsertList* inserts) {
  if (!inserts) return;
  inserts->Clear();
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    if (!Key(sSfFileNextToken(token, &cur), ":BLOCKINSERT")) continue;
    // The chainage is read in a statement of its own because both reads move cur, and C++ does not
    // fix the order in which call arguments are evaluated.
    const double chainage = dSfFileNextDouble(&cur);
    inserts->Add(chainage, SfFileNextText(&cur));
  }
}

// A const object at namespace scope has internal linkage by default; extern makes it visible to
// other source files.
extern const SfFileSection kSfSectTunnelBlocks = {
    .name = "TUNNELBLOCKS",
    .present = HasBlocks,
    .write = WriteBlocks,
    .read = ReadBlocks,
};

extern const SfFileSection kSfSectTunnelBlockInserts = {
    .name = "TUNNELBLOCKINSERTS",
    .present = HasInserts,
    .write = WriteInserts,
    .read = ReadInserts,
};
