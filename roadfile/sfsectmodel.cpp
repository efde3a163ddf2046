// The model and calculation sections: mass-calculation settings.
#include <cstring>

#include "design/design.h"
#include "roadfile/sfsection.h"

namespace {

// ---------------------------------------------------------------------------------------------
// MASSCALC: the calculation settings of the database and the design data's superstructure mode.

struct MassCalc {
  int buildMode = 0;                // BUILDMODE
  int calcMode = 1;                 // CALCMODE
  double redundantPointTol = 0.001; // REDUNDANTPOINTTOL
  int tunnelMode = 0;               // TUNNELMODE
  int calcStandard = 0;             // CALCSTANDARD
  int calcTheo = 1;                 // CALCTHEO
  int calcPhys = 2;                 // CALCPHYS
  int roadType = 0;                 // ROADTYPE
  int workArea = 0;                 // WORKAREA
  double workAreaStart = -99999.0;  // WORKAREASTART
  double workAreaEnd = -99999.0;    // WORKAREAEND
  int superstructMode = 1;          // SUPERSTRUCTUREMODE (design data)
};

bool WriteMassCalc(SfFileWriter& w) {
  const SfDb* db = w.db;
  SfDbRange range{};
  pSfDbGetWorkAreaRange(&range, db);
  w.Linef("BUILDMODE {}", iSfDbGetBuildMode(db));
  w.Linef("CALCMODE {}", iSfDbGetCalcMode(db));
  w.Linef("REDUNDANTPOINTTOL {:.3f}", dSfDbGetRedundantPointTol(db));
  w.Linef("TUNNELMODE {}", iSfDbGetTunnelMode(db));
  w.Linef("CALCSTANDARD {}", iSfDbGetCalcStandard(db));
  w.Linef("CALCTHEO {}", iSfDbGetCalcTheo(db));
  w.Linef("CALCPHYS {}", iSfDbGetCalcPhys(db));
  w.Linef("ROADTYPE {}", iSfDbGetRoadType(db));
  w.Linef("WORKAREA {}", iSfDbGetWorkArea(db));
  w.Linef("WORKAREASTART {:.3f}", range.start);
  w.Linef("WORKAREAEND {:.3f}", range.end);
  w.Linef("SUPERSTRUCTUREMODE {}", iSfDesignGetSuperstructMode(pSfDbGetDesign(db)));
  return true;
}

bool ReadMassCalc(SfFileReader& r) {
  MassCalc m;
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!std::strcmp(key, "BUILDMODE")) m.buildMode = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "CALCMODE")) m.calcMode = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "REDUNDANTPOINTTOL")) m.redundantPointTol = dSfFileNextDouble(&cur);
    else if (!std::strcmp(key, "TUNNELMODE")) m.tunnelMode = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "CALCSTANDARD")) m.calcStandard = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "CALCTHEO")) m.calcTheo = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "CALCPHYS")) m.calcPhys = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "ROADTYPE")) m.roadType = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "WORKAREA")) m.workArea = iSfFileNextInt(&cur);
    else if (!std::strcmp(key, "WORKAREASTART")) m.workAreaStart = dSfFileNextDouble(&cur);
    else if (!std::strcmp(key, "WORKAREAEND")) m.workAreaEnd = dSfFileNextDouble(&cur);
    else if (!std::strcmp(key, "SUPERSTRUCTUREMODE")) m.superstructMode = iSfFileNextInt(&cur);
  }
  SfDb* db = r.db;
  vSfDbSetBuildMode(db, m.buildMode);
  vSfDbSetCalcMode(db, m.calcMode);
  vSfDbSetRedundantPointTol(db, m.redundantPointTol);
  vSfDbSetTunnelMode(db, m.tunnelMode);
  vSfDbSetCalcStandard(db, m.calcStandard);
  vSfDbSetCalcTheo(db, m.calcTheo);
  vSfDbSetCalcPhys(db, m.calcPhys);
  vSfDbSetRoadType(db, m.roadType);
  vSfDbSetWorkArea(db, m.workArea);
  const SfDbRange range{m.workAreaStart, m.workAreaEnd};
  vSfDbSetWorkAreaRange(db, &range);
  vSfDesignSetSuperstructMode(pSfDbGetDesign(db), m.superstructMode);
  return true;
}

}  // namespace

extern const SfFileSection kSfSectMassCalc = {
    .name = "MASSCALC",
    .present = [](const SfDb*) { return true; },
    .write = WriteMassCalc,
    .read = ReadMassCalc,
};
