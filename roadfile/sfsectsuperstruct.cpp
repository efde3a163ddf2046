// SUPERSTRUCT: the older form of the pavement, read only when a file has no PAVEMENT section and never
// written. It holds section-wide slopes, chainage ranges with their own slopes, and per range a soil
// and a rock package of surfaces with the thicknesses of three layers (slots 0, 3 and 6). Reading
// turns it into a pavement and excavation slopes.
#include <cstdio>
#include <utility>
#include <vector>

#include "design/pavement.h"
#include "design/rangetables.h"
#include "foundation/geo.h"
#include "roadfile/sfsectdesign.h"

namespace {

constexpr int kOldSlots[] = {0, 3, 6};  // the layer slots the older form holds
constexpr double kGap = 0.001;          // a gap between two excavation slopes that gets filled

SfExcavSlope* AddSlope(SfExcavSlopes* t, double from, double to, double stoneSide, double stoneIntermed,
                       double excav) {
  SfExcavSlope* e = pSfExcavSlopeInsert(t, from);
  if (!e) return nullptr;
  e->to = to;
  e->stoneSideLeft = stoneSide;
  e->stoneIntermedLeft = stoneIntermed;
  e->excavLeft = excav;
  return e;
}

struct Reading {
  SfPavement* pavement = nullptr;           // the pavement being built
  SfExcavSlopes* slopes = nullptr;          // the excavation slopes, made on first need
  int underMedian[3] = {0, 0, 0};           // UNDERMEDIAN of slots 0, 3 and 6 for the next packages
  double stoneSide = 0.0;                   // STONESLOPESIDE
  double stoneIntermed = 0.0;               // STONESLOPEINTERMED
  double excav = 0.0;                       // EXCAVATIONSLOPE
  SfPavementSection* soil = nullptr;        // the current soil section; none before ":SUPERCHAIN"
  SfPavementSection* rock = nullptr;        // the current rock section
  int packageCount = 1;                     // id of the next package
  int soilCount = 1;                        // number in the name of the next soil package
  int rockCount = 1;                        // number in the name of the next rock package
};

void ReadSuperChain(Reading& st, const char* cur) {
  const double from = dSfFileNextDouble(&cur);
  const double to = dSfFileNextDouble(&cur);
  double v[3];
  for (double& x : v) x = dSfFileNextDouble(&cur);
  const double range[2] = {from, to};
  st.soil = pSfPavementInsertSection(st.pavement, from, 0);
  vSfPavementSectionSetRange(st.soil, range);
  st.rock = pSfPavementInsertSection(st.pavement, from, 1);
  vSfPavementSectionSetRange(st.rock, range);
  if (!boSfTableIsDefined(v[0]) && !boSfTableIsDefined(v[1]) && !boSfTableIsDefined(v[2])) return;
  if (!st.slopes) st.slopes = SfExcavSlopesCreate();
  if (st.slopes) AddSlope(st.slopes, from, to, v[0], v[1], v[2]);
}

// A package for the current soil or rock section and its surface rows. Without a current section
// (before the first ":SUPERCHAIN") the package is kept without one.
void ReadPackage(Reading& st, SfFileLines& lines, bool rock) {
  SfPavementPackage* p = pSfPavementAddPackage(st.pavement, st.packageCount);
  if (p) {
    char name[32];
    std::snprintf(name, sizeof name, rock ? "Rock %d" : "Soil %d", rock ? st.rockCount : st.soilCount);
    vSfPavementPackageSetName(p, name);
    for (int i = 0; i < 3; ++i) vSfPavementPackageSetUnderMedian(p, kOldSlots[i], st.underMedian[i]);
    vSfPavementSectionSetPackage(rock ? st.rock : st.soil, st.packageCount);
  }
  ++st.packageCount;
  ++(rock ? st.rockCount : st.soilCount);
  for (const char* line; sfsect::NextRow(lines, &line);) {
    const char* cur = line;
    SfPavementSurface* s = p ? pSfPavementPackageAddSurface(p, iSfFileNextInt(&cur)) : nullptr;
    if (!s) continue;
    for (int slot : kOldSlots) vSfPavementSurfaceSetThickness(s, slot, dSfFileNextDouble(&cur));
  }
}

bool ReadSuperstruct(SfFileReader& r) {
  SfDesign* design = pSfDbGetDesign(r.db);
  if (!design) return false;
  Reading st;
  st.pavement = SfPavementCreate();
  if (!st.pavement) return false;
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (sfsect::Key(key, "UNDERMEDIAN")) {
      for (int& flag : st.underMedian) flag = iSfFileNextInt(&cur);
    } else if (sfsect::Key(key, "STONESLOPESIDE")) {
      st.stoneSide = dSfFileNextDouble(&cur);
    } else if (sfsect::Key(key, "STONESLOPEINTERMED")) {
      st.stoneIntermed = dSfFileNextDouble(&cur);
    } else if (sfsect::Key(key, "EXCAVATIONSLOPE")) {
      st.excav = dSfFileNextDouble(&cur);
    } else if (sfsect::Key(key, ":SUPERCHAIN")) {
      ReadSuperChain(st, cur);
    } else if (sfsect::Key(key, ":SURFACESOIL") || sfsect::Key(key, ":SURFACEROCK")) {
      ReadPackage(st, lines, sfsect::Key(key, ":SURFACEROCK"));
    }
  }
  if (!boGeoEqual(st.stoneSide, 0.0) || !boGeoEqual(st.stoneIntermed, 0.0) || !boGeoEqual(st.excav, 0.0))
    st.slopes = vSfConvSuperstructSlopes(st.pavement, st.slopes, st.stoneSide, st.stoneIntermed, st.excav);
  if (st.slopes) {
    SfExcavSlopes* old = pSfDesignGetExcavSlopes(design);
    vSfExcavSlopesDelete(&old);
    vSfDesignSetExcavSlopes(design, st.slopes);
  }
  SfPavement* old = pSfDesignGetPavement(design);
  vSfPavementDelete(&old);
  vSfDesignSetPavement(design, st.pavement);
  return true;
}

}  // namespace

SfExcavSlopes* vSfConvSuperstructSlopes(const SfPavement* pavement, SfExcavSlopes* slopes, double stoneSide,
                                        double stoneIntermed, double excav) {
  const SfPavementSection* first = pSfPavementFirstSection(pavement, 0);
  const SfPavementSection* last = pSfPavementLastSection(pavement, 0);
  if (!first || !last) return slopes;  // no soil section: no stretch to fill
  if (!slopes) slopes = SfExcavSlopesCreate();
  if (!slopes) return nullptr;
  const double start = first->from, end = last->to;
  std::vector<std::pair<double, double>> ranges;  // the entries to add
  const SfExcavSlope* e = pSfExcavSlopeFirst(slopes);
  if (!e) {
    ranges.push_back({start, end});
  } else {
    if (e->from > start && !boGeoEqual(e->from, start)) ranges.push_back({start, e->from});
    for (const SfExcavSlope* next = pSfExcavSlopeNext(e); next; e = next, next = pSfExcavSlopeNext(next))
      if (next->from - e->to > kGap) ranges.push_back({e->to, next->from});
    if (end > e->to && !boGeoEqual(end, e->to)) ranges.push_back({e->to, end});
  }
  for (const auto& [from, to] : ranges) AddSlope(slopes, from, to, stoneSide, stoneIntermed, excav);
  return slopes;
}

extern const SfFileSection kSfSectSuperstruct = {
    .name = "SUPERSTRUCT",
    .flags = kSfSectNeedsDesign,
    .read = ReadSuperstruct,
    .unlessFound = "PAVEMENT",
};
