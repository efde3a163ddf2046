/*
 * Writes and reads the road class block of a database, in one of two line forms chosen by class
 * version and market. The reader does not ask which form it has and accepts the keys of both in
 * any order. A new block takes its starting class version from the road-type record, so that
 * record must already be in the database. The block is handed over once its lines are read.
 */
#include "roadfile/sfsectroaddim.h"

#include <cstring>

#include "design/roadparams.h"
#include "design/roadtype.h"
#include "foundation/str.h"
#include "roadfile/sfsection.h"

namespace {

constexpr int kVehicleClassMax = 4;  // characters of VEHICLECLASS

bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

bool WriteRoadDim(SfFileWriter& w) {
  vSfFileWriteRoadDimParams(pSfDbGetRoadDimParams(w.db), sSfDbGetMarket(w.db), w.doc, w.sect);
  return true;
}

bool ReadRoadDim(SfFileReader& r) {
  vSfFileReadRoadDimParams(r.db, r.doc, r.sect);
  return true;
}

}  // namespace

void vSfFileWriteRoadDimParams(const SfRoadDimParams* block, const char* market, AfDoc* doc, AfSect* sect) {
  if (!block) return;
  // The older form has no CLASSVERSION line, so it is kept for version 0. A version 0 block of
  // another market is written as ROADCLASS and "CLASSVERSION 0", without its speed, ydt, basicRoad
  // and vehicleClass.
  if (block->classVersion == 0 && iSfRoadDimParamsMarketKind(market) == 0) {
    vSfFileWriteKeyLineFmt(doc, sect, "SPEED {}", block->speed);
    vSfFileWriteKeyLineFmt(doc, sect, "YDT {}", block->ydt);
    vSfFileWriteKeyLineFmt(doc, sect, "BASICROAD {}", block->basicRoad);
    vSfFileWriteKeyLineFmt(doc, sect, "ROADCLASS {}", SfFileTokenText(block->roadClass));
    vSfFileWriteKeyLineFmt(doc, sect, "VEHICLECLASS {}", SfFileTokenText(block->vehicleClass));
  } else {
    vSfFileWriteKeyLineFmt(doc, sect, "ROADCLASS {}", SfFileTokenText(block->roadClass));
    vSfFileWriteKeyLineFmt(doc, sect, "CLASSVERSION {}", block->classVersion);
  }
}

void vSfFileReadRoadDimLines(SfRoadDimParams* block, AfDoc* doc, AfSect* sect) {
  if (!block) return;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  char value[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (Key(key, "SPEED")) {
      block->speed = iSfFileNextInt(&cur);
    } else if (Key(key, "YDT")) {
      block->ydt = iSfFileNextInt(&cur);
    } else if (Key(key, "BASICROAD")) {
      block->basicRoad = iSfFileNextInt(&cur);
    } else if (Key(key, "CLASSVERSION")) {
      const char* p = cur ? cur : "";
      while (*p == ' ') ++p;
      // A missing number would read as 0 and overwrite the start value. With a start of 2,
      // "CLASSVERSION" alone keeps 2 and "CLASSVERSION 0" sets 0.
      if (*p) block->classVersion = iSfFileNextInt(&cur);
    } else if (Key(key, "ROADCLASS")) {
      sStrCopy(block->roadClass, sSfFileNextToken(value, &cur), static_cast<int>(sizeof block->roadClass));
    } else if (Key(key, "VEHICLECLASS")) {
      // The extra one is room for the terminating zero: "ABCDE" is stored as "ABCD".
      sStrCopy(block->vehicleClass, sSfFileNextToken(value, &cur), kVehicleClassMax + 1);
    }
  }
}

void vSfFileReadRoadDimParams(SfDb* db, AfDoc* doc, AfSect* sect) {
  if (!db) return;
  if (SfRoadDimParams* old = pSfDbGetRoadDimParams(db)) {
    // The database lets go of the old block before it is freed, so it never points to freed
    // memory. If no new block can be made, it is left without one.
    vSfDbSetRoadDimParams(db, nullptr);
    vSfRoadDimParamsFree(&old);
  }
  SfRoadDimParams* block = SfRoadDimParamsCreate();
  if (!block) return;
  if (const RoadTypeParameters* roadType = pSfDbGetRoadTypeParams(db))
    block->classVersion = static_cast<int32_t>(roadType->classVersion);
  vSfFileReadRoadDimLines(block, doc, sect);
  // Nothing uses the block after this call, so the result needs no check.
  SfFileGivePart(db, block, vSfDbSetRoadDimParams, pSfDbGetRoadDimParams,
                 [](SfRoadDimParams* part) { vSfRoadDimParamsFree(&part); });
}

extern const SfFileSection kSfSectRoadDimParams = {
    .name = "ROADDIMPARAMS",
    .present = [](const SfDb* db) { return pSfDbGetRoadDimParams(db) != nullptr; },
    .write = WriteRoadDim,
    .read = ReadRoadDim,
};
