// Design tables from the coded road parameters.
#include "calc/nrmdesign.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "calc/codeparam.h"
#include "calc/owners.h"
#include "calc/regions.h"
#include "calc/stages.h"
#include "design/design.h"
#include "design/gradings.h"
#include "design/nrmparams.h"
#include "design/pavement.h"
#include "design/pavementquery.h"
#include "design/rangetables.h"
#include "design/sectionskew.h"
#include "design/sideboundary.h"
#include "design/stringlines.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/partcode.h"
#include "roaddb/pointsearch.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "vx2gr.h"

namespace {

// Marks a field or working variable that holds no value. Tests go through Defined, not through a
// comparison with this number.
constexpr double kUndef = -99999.0;
constexpr double kOpenLimit = 1000000.0;  // an undefined width-rule limit, and the end of an open road
constexpr double kStep = 0.001;           // a step point stands this far before the value it steps to
constexpr int kBlastLevels = 9;           // the last level of splitting the deep rock blasts allow

bool Defined(double v) { return boSfXsValueDefined(v); }
// The fallback may itself be undefined, so a result that must hold a value still needs its own
// check.
double Or(double v, double fallback) { return Defined(v) ? v : fallback; }

// The sweep's result is a list of generic links. The casts here and in NextInterval hold only as
// long as the nodes are SfXsParamInterval.
const SfXsParamInterval* FirstInterval(const SfXsParamSweep& sweep) {
  return static_cast<const SfXsParamInterval*>(sweep.result.first);
}
const SfXsParamInterval* NextInterval(const SfXsParamInterval* iv) {
  return static_cast<const SfXsParamInterval*>(iv->link.next);
}

// The delete function takes the address of a pointer, so the deleter hands it its own by-value
// copy.
struct SurfGenFree {
  void operator()(SfSurfGenList* list) const { vSfSurfGenDelete(&list); }
};
using SurfGenPtr = std::unique_ptr<SfSurfGenList, SurfGenFree>;

// Stores the section skew for one section and clears it again on every way out.
struct SkewGuard {
  SkewGuard(const GrLine* line, const SfSection* section) { vSfDesignSetSectionSkew(line, section); }
  ~SkewGuard() { vSfDesignClearSectionSkew(); }
  // A copied guard would clear the stored skew when it went out of scope, while the first one
  // still needed it.
  SkewGuard(const SkewGuard&) = delete;
  SkewGuard& operator=(const SkewGuard&) = delete;
};

// ---- pavement ------------------------------------------------------------------------------------

// The swept pavement numbers, all read on side 1; the index of each in an interval's values.
enum PavementValue {
  // The order must match the number list in BuildPavement position by position, because the sweep
  // returns its values in that order. For example k1162 is 7 and reads the eighth number, 1162. A
  // number added in one place has to be added at the same place in the other.
  k1111, k1112, k1121, k1131, k1141, k1151, k1161, k1162, k1171, k1181,
  k1311, k1312, k1321, k1341, k1361, k1362, k1381, k1910, k1920,
};

// Writes the same surfaces into the soil and the rock package of one interval. The two differ only
// in slot 6, which comes from 1161 and 1361 for soil and from 1162 and 1362 for rock. The argument
// lists jump from slot 4 to slot 6, since there is no argument for slot 5.
void FillPavementSide(SfPavementPackage* soil, SfPavementPackage* rock, const double* v, int side, bool with004) {
  const auto code = [side](int major, int middle) { return iSfCodeMake2Side(major, middle, side); };
  // Surface 3.05 falls back, slot by slot, on the numbers used for 2.01; 3.06 and 3.07 do not.
  // With 1312 undefined and 1112 at 0.05, slot 0 of 3.05 becomes 0.05, while slot 0 of 3.07 stays
  // undefined.
  const double s3050 = Or(v[k1312], v[k1112]);
  const double s3051 = Or(v[k1321], v[k1121]);
  const double s3053 = Or(v[k1341], v[k1141]);
  const double s3056 = Or(v[k1361], v[k1161]);
  const double r3056 = Or(v[k1362], v[k1162]);
  const double s3058 = Or(v[k1381], v[k1181]);
  for (SfPavementPackage* p : {soil, rock}) {
    const bool isRock = p == rock;
    const double slot6 = isRock ? v[k1162] : v[k1161];
    pSfXsPavementSurfaceFill(p, code(1, 1), v[k1111], v[k1121], v[k1131], v[k1141], v[k1151], slot6, v[k1171],
                             v[k1181]);
    pSfXsPavementSurfaceFill(p, code(2, 1), v[k1112], v[k1121], v[k1131], v[k1141], v[k1151], slot6, v[k1171],
                             v[k1181]);
    // Surface 0.04 takes the same thicknesses as 2.01. The caller asks for it when the parameter
    // set holds number 40.
    if (with004)
      pSfXsPavementSurfaceFill(p, code(0, 4), v[k1112], v[k1121], v[k1131], v[k1141], v[k1151], slot6, v[k1171],
                               v[k1181]);
    // The zeros matter: zero is a defined thickness, so the surface is created. With undefined
    // values pSfXsPavementSurfaceFill would add nothing.
    pSfXsPavementSurfaceFill(p, code(3, 1), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    pSfXsPavementSurfaceFill(p, code(3, 5), s3050, s3051, 0.0, s3053, 0.0, isRock ? r3056 : s3056, 0.0, s3058);
    const double slot6Own = isRock ? v[k1362] : v[k1361];
    pSfXsPavementSurfaceFill(p, code(3, 6), v[k1311], v[k1321], 0.0, v[k1341], 0.0, slot6Own, 0.0, v[k1381]);
    pSfXsPavementSurfaceFill(p, code(3, 7), v[k1312], v[k1321], 0.0, v[k1341], 0.0, slot6Own, 0.0, v[k1381]);
    pSfXsPavementSurfaceFill(p, code(3, 8), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    // The two edge switches are turned on together with the slope, so a side without 1910 keeps
    // whatever the package had.
    if (Defined(v[k1910])) {
      vSfPavementPackageSetEdgeTerrSlope(p, side, v[k1910]);
      vSfPavementPackageSetUseSurfEdge(p, side, 1);
      vSfPavementPackageSetEdgeToTerrain(p, side, 1);
    }
    if (Defined(v[k1920])) vSfPavementPackageSetExcavSlope(p, side, v[k1920]);
  }
}

SfPavementPackage* NewPackage(SfPavement* t, int id, const char* kind, int k) {
  SfPavementPackage* p = pSfPavementAddPackage(t, id);
  if (!p) return nullptr;
  char name[32];
  std::snprintf(name, sizeof name, "%s %d", kind, k);
  vSfPavementPackageSetName(p, name);
  vSfPavementPackageUnderMedianOn(p);
  return p;
}

// The section refers to its package by id, not by pointer, which is why BuildPavement can make the
// section before the package exists.
void NewPavementSection(SfPavement* t, int kind, const SfXsParamInterval* iv, int package) {
  SfPavementSection* s = pSfPavementNewSection(t, nullptr, kind);
  const double range[2] = {iv->from, iv->to};
  vSfPavementSectionSetRange(s, range);
  vSfPavementSectionSetPackage(s, package);
}

// Pavement sections and packages, one soil and one rock package per interval of side 1's thickness
// parameters; side 2 takes the same values.
void BuildPavement(SfDesign* design, const DLinkList* params, const DblRange* range, bool with004) {
  SfXsParamSweep sweep({1111, 1112, 1121, 1131, 1141, 1151, 1161, 1162, 1171, 1181, 1311, 1312, 1321, 1341, 1361,
                        1362, 1381, 1910, 1920},
                       kSfSideLeft);
  // Leaves before the edit table is opened, so a road without thickness parameters does not touch
  // the pavement.
  if (!boSfXsParamSweep(&sweep, params, range)) return;
  SfPavement* t = pSfDesignEditPavement(design);
  if (!t) return;
  int k = 1;
  for (const SfXsParamInterval* iv = FirstInterval(sweep); iv; iv = NextInterval(iv), ++k) {
    // Interval k owns package ids 2k-1 for soil and 2k for rock: the first gives 1 and 2, the
    // second 3 and 4. Since k advances in the loop header, the continue below does not shift the
    // ids of later intervals.
    NewPavementSection(t, 0, iv, 2 * k - 1);
    SfPavementPackage* soil = NewPackage(t, 2 * k - 1, "Soil", k);
    NewPavementSection(t, 1, iv, 2 * k);
    SfPavementPackage* rock = NewPackage(t, 2 * k, "Rock", k);
    if (!soil || !rock) continue;
    // The values were swept on side 1 only; the side passed here changes the surface codes and the
    // side settings, not the numbers.
    for (int side : {kSfSideLeft, kSfSideRight}) FillPavementSide(soil, rock, iv->values, side, with004);
  }
}

// ---- special grading, deep rock blasts, width rules, rock benches --------------------------------

void SetGradingSect(SfKorvaGradingSect* c, int side, double slope) {
  vSfKorvaGradingSectSetWidthMethod(c, 1);
  vSfKorvaGradingSectSetWidthCode(c, iSfCodeMake2Side(7, 99, side));
  vSfKorvaGradingSectSetSlopeMethod(c, 0);
  vSfKorvaGradingSectSetSlope(c, slope);
}

// A section that the lookup finds is reused, so where two intervals meet at one chainage the later
// one overwrites the slope instead of adding a second section.
SfKorvaGradingSect* GradingSectAt(SfKorvaGradingSurf* surf, double x) {
  SfKorvaGradingSect* c = pSfKorvaGradingSurfFindSect(surf, x);
  return c ? c : pSfKorvaGradingSurfInsertSect(surf, x);
}

// Special grading of layer 73 from 9201: width to code 7.99 and the slope of the parameter.
void BuildSpecialGrading(SfDesign* design, const DLinkList* params, const DblRange* range) {
  // Shared by both sides and added at the first defined 9201 value, so a road with no such value
  // gets no layer 73.
  SfKorvaGrading* layer = nullptr;
  for (int side : {kSfSideLeft, kSfSideRight}) {
    SfXsParamSweep sweep({9201}, side);
    if (!boSfXsParamSweep(&sweep, params, range)) continue;
    for (const SfXsParamInterval* iv = FirstInterval(sweep); iv; iv = NextInterval(iv)) {
      if (!Defined(iv->values[0])) continue;
      if (!layer) {
        SfKorvaGradings* k = pSfDesignEditKorvaGradings(design);
        if (!k || !(layer = pSfKorvaGradingAdd(k, lSfLayerIdMake(1, 73)))) return;
      }
      DLinkList* surfs = side == kSfSideLeft ? pSfKorvaGradingGetLeftSurfs(layer) : pSfKorvaGradingGetRightSurfs(layer);
      SfKorvaGradingSurf* surf = pSfKorvaGradingSurfFirst(surfs);
      if (!surf && !(surf = pSfKorvaGradingSurfAppend(surfs))) return;
      // A section at each end with the same slope keeps the slope constant over the interval.
      for (double x : {iv->from, iv->to})
        if (SfKorvaGradingSect* c = GradingSectAt(surf, x)) SetGradingSect(c, side, iv->values[0]);
    }
  }
}

// Deep rock blasts from 9101 (side 1), then their side slopes from 9102 on each side.
void BuildDeepRockBlasts(SfDesign* design, const DLinkList* params, const DblRange* range) {
  {
    SfXsParamSweep sweep({9101}, kSfSideLeft);
    if (boSfXsParamSweep(&sweep, params, range)) {
      SfDeepRockBlasts* blasts = pSfDesignEditDeepRockBlasts(design);
      for (const SfXsParamInterval* iv = FirstInterval(sweep); blasts && iv; iv = NextInterval(iv)) {
        SfDeepRockBlast* e = pSfDeepRockBlastInsert(blasts, iv->from);
        if (!e) continue;
        e->to = iv->to;
        e->type = 4;
        e->depth = iv->values[0];
        // Width and left slope start undefined; the slopes are filled in by the 9102 pass below.
        e->width = kUndef;
        e->slopeLeft = kUndef;
      }
    }
  }
  // This pass must follow the one for 9101, because vSfXsBlastApplySideSlope changes and splits
  // existing entries and does not create blasts where there are none. Left is done before right,
  // and the splitting code relies on that when it carries slopes over.
  for (int side : {kSfSideLeft, kSfSideRight}) {
    SfXsParamSweep sweep({9102}, side);
    if (!boSfXsParamSweep(&sweep, params, range)) continue;
    for (const SfXsParamInterval* iv = FirstInterval(sweep); iv; iv = NextInterval(iv)) {
      const DblRange r{iv->from, iv->to};
      vSfXsBlastApplySideSlope(design, &r, iv->values[0], 0, side);
    }
  }
}

// Width rules of surface 7.01 and 2.03 from 790 (height limit), 711 (value below), 791 (value above)
// and 230 (fourth value).
void BuildWidthRules(SfDesign* design, const DLinkList* params, const DblRange* range) {
  for (int side : {kSfSideLeft, kSfSideRight}) {
    SfXsParamSweep sweep({790, 711, 791, 230}, side);
    if (!boSfXsParamSweep(&sweep, params, range)) continue;
    for (const SfXsParamInterval* iv = FirstInterval(sweep); iv; iv = NextInterval(iv)) {
      // Fetched anew for each interval: the first one that finds no table creates it and hands it
      // to the design at once, so both sides end up in the same table.
      SfSurfWidthRule* rules = pSfDesignGetSurfWidthRule(design);
      if (!rules) {
        if (!(rules = SfSurfWidthRuleCreate())) return;
        vSfDesignSetSurfWidthRule(design, rules);
      }
      SLinkList* list = side == kSfSideLeft ? pSfSurfWidthRuleGetLeft(rules) : pSfSurfWidthRuleGetRight(rules);
      SfSurfWidthRuleEntry* e = pSfSurfWidthRuleInsert(list, iv->from);
      if (!e) continue;
      e->to = iv->to;
      // With 790 undefined the limit is far above any ditch height, so the value below applies
      // throughout. The other three may stay undefined here; vSfXsApplySurfWidthRules chooses
      // between them.
      e->limit = Or(iv->values[0], kOpenLimit);
      e->below = iv->values[1];
      e->above = iv->values[2];
      e->fourth = iv->values[3];
    }
  }
}

void BuildRockBenches(SfDesign* design, const DLinkList* params, const DblRange* range) {
  for (int side : {kSfSideLeft, kSfSideRight}) {
    SfXsParamSweep sweep({591, 592}, side);
    if (!boSfXsParamSweep(&sweep, params, range)) continue;
    SfRockBenches* benches = pSfDesignEditRockBenches(design);
    if (!benches) return;
    SLinkList* list = side == kSfSideLeft ? pSfRockBenchesGetLeft(benches) : pSfRockBenchesGetRight(benches);
    for (const SfXsParamInterval* iv = FirstInterval(sweep); iv; iv = NextInterval(iv)) {
      const DblRange r{iv->from, iv->to};
      // An interval may define just one of 591 and 592; the other then counts as zero.
      pSfXsRockBenchAdd(list, &r, Or(iv->values[0], 0.0), Or(iv->values[1], 0.0));
    }
  }
}

// ---- surfaces of the group -------------------------------------------------------------------------

const SfXsCodeParam* NextNode(const SfXsCodeParam* n) { return static_cast<const SfXsCodeParam*>(n->link.next); }

// Whether no further node of the merged view shares the node's chainage.
bool LastOfChainage(const SfXsCodeParam* n) {
  const SfXsCodeParam* next = NextNode(n);
  // Relies on the view being in ascending chainage. Nodes at 100.0 and 100.00005 count as one
  // chainage, nodes at 100.0 and 100.001 as two.
  return !next || next->chainage - n->chainage > 0.0001;
}

// How a surface turns the merged view of its parameters into points.
enum class Rule {
  kB,       // width nodes and slope nodes, the missing one looked up; emitted once a width is known
  kB0,      // as kB; a width node without a slope takes the slope of 1.01
  kB2,      // as kB with the slope always the parameter's or the base slope
  kC,       // every chainage emitted, the missing values looked up
  kD,       // width nodes only, the slope from a slope number or the base of 3.06
};

struct SurfaceSpec {
  int code;       // the surface's signed part code
  int width;      // width number W
  int slope;      // slope number S (kD: the own slope number, 0 for none)
  Rule rule;
};

// Walks the merged view once and gathers the width and slope of one chainage in w and s until its
// last node, so that several nodes at one place give a single point. The numbers decide which
// parameters contribute a chainage; they may include some whose own values are not used, such as
// 111 and 212.
void GenerateSurface(SfSurfGroup* group, const DLinkList* params, int side, const SurfaceSpec& spec,
                     std::initializer_list<int32_t> numbers) {
  SfXsParamSweep view(numbers, side);
  vSfXsCodeParamMergedNodes(&view, params);
  // Settled once for the whole view, so the points of one surface are either all stepped or all
  // joined directly.
  const int stepwise = boSfXsParamsStepwise(&view);
  const auto at = [&](int number, double c) { return dSfXsCodeParamValueAt(params, number, side, c); };
  const auto orBase = [&](int number, double c) { return dSfXsCodeParamValueOrBase(params, number, side, c); };
  double w = kUndef;
  double s = kUndef;
  for (auto* n = static_cast<const SfXsCodeParam*>(view.result.first); n; n = NextNode(n)) {
    const double c = n->chainage;
    const bool last = LastOfChainage(n);
    const bool isWidth = n->number == spec.width;
    switch (spec.rule) {
      case Rule::kB:
      case Rule::kB0:
      case Rule::kB2:
        // Take 110 = 3.5 and 111 = -0.03, both at chainage 100, the width first. The width node
        // sets w to 3.5 and looks s up; the slope node sets s to -0.03 and, being last, emits
        // (100, 3.5, -0.03). In the opposite order the slope is already known and the lookup is
        // skipped.
        if (isWidth) {
          w = n->value;
          if (!Defined(s)) s = spec.rule == Rule::kB2 ? orBase(spec.slope, c) : at(spec.slope, c);
          if (spec.rule == Rule::kB0 && !Defined(s)) s = at(111, c);
        } else {
          // Under kB2 the node may be 111 or 212, whose value is not this surface's slope, so the
          // slope is looked up again instead of taken from the node.
          s = spec.rule == Rule::kB2 ? orBase(spec.slope, c) : n->value;
          if (!Defined(w)) w = at(spec.width, c);
        }
        // A slope without a known width emits nothing and is not reset, so a width node at a later
        // chainage can still pick it up.
        if (Defined(w) && last) {
          pSfXsSurfAddPoint(group, spec.code, c, w, s, stepwise);
          w = s = kUndef;
        }
        break;
      case Rule::kC:
        if (isWidth)
          w = n->value;
        else
          s = n->value;
        // Unlike the other rules, this one emits a point even when the lookups leave the width or
        // the slope undefined.
        if (last) {
          if (!Defined(w)) w = at(spec.width, c);
          if (!Defined(s)) s = at(spec.slope, c);
          pSfXsSurfAddPoint(group, spec.code, c, w, s, stepwise);
          w = s = kUndef;
        }
        break;
      case Rule::kD:
        // Nodes other than the width only add a chainage here; their values are ignored and the
        // slope is looked up at the point itself.
        if (isWidth) w = n->value;
        if (last) {
          if (!Defined(w)) w = at(spec.width, c);
          // The own slope number comes first and 361 or its base second. For 3.05 an undefined 351
          // leads to 361; 3.06 passes 0 and goes to 361 directly.
          double slope = spec.slope ? at(spec.slope, c) : kUndef;
          if (!Defined(slope)) slope = orBase(361, c);
          if (Defined(w)) pSfXsSurfAddPoint(group, spec.code, c, w, slope, stepwise);
          w = kUndef;
        }
        break;
    }
  }
}

// The surfaces of one side: majors 0 to 7 in order, each with its indexes.
void GenerateSideSurfaces(SfSurfGroup* group, const DLinkList* params, int side) {
  for (int major = 0; major <= 7; ++major) {
    const int last = major >= 5 ? 8 : 9;
    for (int i = 1; i <= last; ++i) {
      const int code = iSfCodeMake2Side(major, i, side);
      // The parameter numbers follow from the code: surface 4.02 has its width in 420 and its
      // slope in 421. They are the same for both sides; the side goes separately into the lookup.
      const int w = 100 * major + 10 * i;
      const int s = w + 1;
      if (major == 2) {
        // Surface 2.03 gets its points from vSfXsApplySurfWidthRules instead.
        if (i == 3) continue;
        GenerateSurface(group, params, side, {code, w, s, Rule::kB2}, {w, s, 111, 212});
      } else if (major == 3 && i == 5) {
        // 361 is listed because the slope can fall back on it, so a change in 361 needs a point of
        // its own even where 350 and 351 stay the same.
        GenerateSurface(group, params, side, {code, 350, 351, Rule::kD}, {350, 351, 111, 212, 361});
      } else if (major == 3 && i == 6) {
        GenerateSurface(group, params, side, {code, 360, 0, Rule::kD}, {360, 361, 111, 212});
      } else if (major == 3 && i == 7) {
        GenerateSurface(group, params, side, {code, 370, 371, Rule::kD}, {370, 371, 111, 212, 361});
      } else {
        const Rule rule = major == 3 ? Rule::kC : major == 0 ? Rule::kB0 : Rule::kB;
        GenerateSurface(group, params, side, {code, w, s, rule}, {w, s});
      }
    }
  }
}

// The group of the layer in the SURFGEN edit copy, with the road's surface border lines as its surface
// bounds for the road surface, and its surfaces from the parameters.
SfSurfGroup* BuildSurfaceGroup(SfDb* db, SfDesign* design, const DLinkList* params, SfLayerId layerId) {
  SfSurfGenList* list = pSfDesignEditSurfGen(design);
  SfSurfGroup* group = list ? pSfSurfGenInsertGroup(list, layerId) : nullptr;
  // The build goes on with a null group; vSfXsSurfExtendToEnd and vSfXsApplySurfWidthRules return
  // at once when they get one.
  if (!group) return nullptr;
  vSfSurfGroupSetRefSurf(group, iSfCodeMake2(1, 1));
  if (layerId == lSfLayerIdMake(1, 0)) {
    if (const SfSurfBorderLines* borders = pSfDbGetSurfBorderLines(db)) {
      // One list in the group's single bound slot: the group owns it and frees it once.
      if (SfSurfBorderLines* bounds = SfSurfBorderLinesCreate()) {
        vSfSurfBorderLinesCopy(bounds, borders);
        vSfSurfGroupSetSurfBounds(group, bounds);
      }
    }
  }
  for (int side : {kSfSideLeft, kSfSideRight}) GenerateSideSurfaces(group, params, side);
  return group;
}

// ---- width rules on the cross sections -------------------------------------------------------------

// The group's surface line on a section, built into line as for the road surface.
void BuildGroupSurfaceLine(SfDb* db, const SfDesign* design, SfSection* section, const GrPolygonSet* regions,
                           SfSectionLine* line, const SfSurfGroup* group, const SfLayerNameList* names) {
  const GrLine* centre = pSfDbGetCentreLine(db);
  const SfVerLine* verLine = pSfDbGetCentreVerLine(db);
  const SfTopsoilRemoval* topsoil = nullptr;
  const SfUnsuitableSoil* unsuitable = nullptr;
  // Both pointers stay null unless the design has an active table and the section has a matching
  // region polygon. For topsoil either of two region kinds is enough.
  if (const SfTopsoilRemovals* t = pSfDesignActiveTopsoilRemovals(design);
      t && (pSfXsBuildFindRegionPolygon(regions, kSfRegionTopsoil) ||
            pSfXsBuildFindRegionPolygon(regions, kSfRegionBlock16)))
    topsoil = pSfTopsoilRemovalFindAt(t, section->chainage);
  if (const SfUnsuitableSoils* u = pSfDesignActiveUnsuitableSoils(design);
      u && pSfXsBuildFindRegionPolygon(regions, kSfRegionUnsuitable))
    unsuitable = pSfUnsuitableSoilFindAt(u, section->chainage);
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement
  // and clear the skew before the stage below runs.
  SkewGuard skew(centre, section);
  SfCalcStageTable().surfaceGroup(db, section, regions, 1, 1, 0, 0, line, group, verLine, centre, topsoil, unsuitable,
                                  names);
}

void RemoveSurface(SfSurfGroup* group, int number) {
  if (SfSurface* s = pSfSurfGroupFindSurface(group, number)) vSfSurfGroupRemoveSurface(group, s);
}

// ---- deep rock blasts ------------------------------------------------------------------------------

void SetSideSlope(SfDeepRockBlast* e, int side, double slope) {
  if (side == kSfSideLeft)
    e->slopeLeft = slope;
  else
    e->slopeRight = slope;
}

}  // namespace

// ---- building blocks ---------------------------------------------------------------------------------

SfSurfPoint* pSfXsSurfAddPoint(SfSurfGroup* group, int number, double chainage, double width, double slope,
                               int stepwise) {
  if (!group) return nullptr;
  SfSurface* s = pSfSurfGroupFindSurface(group, number);
  // The surface is created with its first point, so a code that never receives a point does not
  // appear in the group.
  if (!s && !(s = pSfSurfGroupAddSurface(group, number))) return nullptr;
  SfSurfPoint* p = pSfSurfaceAddPoint(s, chainage, width, slope);
  if (!p || !stepwise) return p;
  // A stepwise surface holds its old values up to just before the new point. With width 3.5 at 100
  // and 4.0 at 200, a point (199.999, 3.5) goes in before the one at 200, so the width jumps
  // instead of changing gradually over 100 units. The first point has no predecessor and gets no
  // step.
  const SfSurfPoint* prev = pSfSurfPointPrev(p);
  if (prev && (Defined(prev->width) || Defined(prev->slope))) {
    const double w = prev->width;
    const double sl = prev->slope;
    if (SfSurfPoint* step = pSfSurfaceNewPoint(s, p)) vSfSurfPointSet(step, chainage - kStep, w, sl);
  }
  return p;
}

// Slope comes before width here, the reverse of pSfXsSurfAddPoint. New points go at the end of the
// surface, so calls for one surface must come in ascending chainage.
void vSfXsSurfAppendValue(SfSurfGroup* group, int number, double chainage, double slope, double width) {
  if (!group || (!Defined(slope) && !Defined(width))) return;
  SfSurface* s = pSfSurfGroupFindSurface(group, number);
  if (!s && !(s = pSfSurfGroupAddSurface(group, number))) return;
  const auto append = [s](double c, double w, double sl) {
    if (SfSurfPoint* p = pSfSurfaceNewPoint(s, nullptr)) vSfSurfPointSet(p, c, w, sl);
  };
  SfSurfPoint* last = pSfSurfaceLastPoint(s);
  if (!last) {
    append(chainage, width, slope);
    return;
  }
  // Only one quantity drives the comparison: the slope when it is defined, otherwise the width.
  const bool bySlope = Defined(slope);
  const double value = bySlope ? slope : width;
  const auto q = [bySlope](const SfSurfPoint* p) { return bySlope ? p->slope : p->width; };
  const SfSurfPoint* prev = pSfSurfPointPrev(last);
  const bool run = prev && boSfXsValuesEqual(q(prev), q(last));  // last only lengthens a run of equal values
  // Keeps a run of equal values down to its two end points. Slopes -0.3 at 0, 20 and 40, then -0.5
  // at 60, go like this: 0 and 20 are added, the point at 20 moves to 40, then to 59.999, and 60
  // is added. The surface ends up with 0, 59.999 and 60.
  if (!boSfXsValuesEqual(q(last), value)) {
    if (run)
      last->chainage = chainage - kStep;
    else
      append(chainage - kStep, last->width, last->slope);
    // After a single point that began no run, a copy of it is placed just before the change, so
    // the old value holds until the new chainage.
    append(chainage, width, slope);
  } else if (run) {
    last->chainage = chainage;
  } else {
    append(chainage, width, slope);
  }
}

void vSfXsSurfExtendToEnd(SfSurfGroup* group, const DblRange* range) {
  if (!group || !range) return;
  for (SfSurface* s = pSfSurfGroupFirstSurface(group); s; s = pSfSurfaceNext(s)) {
    const SfSurfPoint* last = pSfSurfaceLastPoint(s);
    // Surfaces without points, and those that already reach the end, are left alone. One that
    // stops at 800 on a road ending at 1000 gets a copy of its last point at 1000.
    if (!last || !(last->chainage < range->hi)) continue;
    const double w = last->width;
    const double sl = last->slope;
    if (SfSurfPoint* p = pSfSurfaceNewPoint(s, nullptr)) vSfSurfPointSet(p, range->hi, w, sl);
  }
}

SfPavementSurface* pSfXsPavementSurfaceFill(SfPavementPackage* package, int code, double t0, double t1, double t2,
                                            double t3, double t4, double t6, double t7, double t8) {
  const double values[8] = {t0, t1, t2, t3, t4, t6, t7, t8};
  const int slots[8] = {0, 1, 2, 3, 4, 6, 7, 8};
  bool any = false;
  // One defined thickness is enough to create the surface; the undefined ones are then written
  // into their slots as well.
  for (double v : values) any = any || Defined(v);
  if (!package || !any) return nullptr;
  SfPavementSurface* s = pSfPavementPackageSurfaceFor(package, code, nullptr);
  // The lookup can return a surface with another number. Filling that one would change the wrong
  // surface, so a new one is added for the exact code.
  if (!s || s->number != code) s = pSfPavementPackageAddSurface(package, code);
  if (!s) return nullptr;
  for (int i = 0; i < 8; ++i) vSfPavementSurfaceSetThickness(s, slots[i], values[i]);
  return s;
}

SfRockBench* pSfXsRockBenchAdd(SLinkList* sideList, const DblRange* range, double minWidth, double addWidth) {
  if (!sideList || !range) return nullptr;
  SfRockBench* e = pSfRockBenchInsert(sideList, range->lo);
  if (!e) return nullptr;
  e->to = range->hi;
  e->minWidth = minWidth;
  e->addWidth = addWidth;
  return e;
}

// Replaces both tables with a single entry each that covers the whole range; whatever the design
// held before is deleted.
void vSfXsSetTopsoilAndSoils(SfDesign* design, const DblRange* range) {
  if (!design || !range) return;
  const double r[2] = {range->lo, range->hi};
  SfTopsoilRemovals* topsoil = SfTopsoilRemovalsCreate();
  if (topsoil) {
    SfTopsoilRemoval* e = pSfTopsoilRemovalInsert(topsoil, range->lo);
    vSfTopsoilRemovalSetRange(e, r);
    vSfTopsoilRemovalSetCutOn(e);
    vSfTopsoilRemovalSetFillOn(e);
    vSfTopsoilRemovalSetCriteriaOn(e);
  }
  SfUnsuitableSoils* soils = SfUnsuitableSoilsCreate();
  if (soils) {
    SfUnsuitableSoil* e = pSfUnsuitableSoilInsert(soils, range->lo);
    vSfUnsuitableSoilSetRange(e, r);
    vSfUnsuitableSoilSetModeOne(e);
  }
  SfTopsoilRemovals* oldTopsoil = pSfDesignGetTopsoilRemovals(design);
  // The delete works on a local copy of the pointer and leaves the design's own unchanged, so the
  // set has to follow directly. If the new table could not be created, the design is left with
  // none.
  vSfTopsoilRemovalsDelete(&oldTopsoil);
  vSfDesignSetTopsoilRemovals(design, topsoil);
  SfUnsuitableSoils* oldSoils = pSfDesignGetUnsuitableSoils(design);
  vSfUnsuitableSoilsDelete(&oldSoils);
  vSfDesignSetUnsuitableSoils(design, soils);
}

double dSfXsDitchHeightStep(const SfSectionLine* line, int side) {
  const SfSectionPoint* p = pSfSectLineFindCodeFrom(line, iSfCodeMake2Side(7, 0, side), side);
  // The search may stop at another code, so the major is checked before the point counts as the
  // ditch.
  if (!p || iSfCodeGetMajor(iSfSectPtGetCode(p)) != 7) return kUndef;
  const SfSectionPoint* in = pSfSectPtStepIn(p, side);
  // A gap point has no height; its -99999 would make a step that looks like a value.
  if (!in || !boSfSectPtIsDefined(in) || !boSfSectPtIsDefined(p)) return kUndef;
  // Positive when the neighbour towards the centre is higher: 12.4 inside and 12.1 at the ditch
  // point give 0.3.
  return static_cast<double>(in->height) - static_cast<double>(p->height);
}

// For each cross section, builds the surface line from the group, measures the ditch step on both
// sides and appends the value chosen by the rule to 7.01, and at times to 2.03. The checks and the
// copy come before the removal, so an early return there leaves the group as the parameters made
// it.
void vSfXsApplySurfWidthRules(SfDb* db, SfDesign* design, SfSurfGroup* group) {
  const SfSectionSet* set = pSfDbGetCrossSections(db);
  const SfSurfWidthRule* rules = pSfDesignGetSurfWidthRule(design);
  if (!set || !rules || !group) return;
  // The surface lines are built from the group as it stands before its surfaces 7.01 and 2.03 are
  // rewritten here; a copy keeps that shape for the whole walk.
  SurfGenPtr shape(SfSurfGenCreate());
  SfSurfGroup* original = shape ? pSfSurfGenInsertGroup(shape.get(), lSfSurfGroupGetLayerId(group)) : nullptr;
  if (!original) return;
  vSfSurfGroupCopy(original, group);
  for (int side : {kSfSideLeft, kSfSideRight}) {
    RemoveSurface(group, iSfCodeMake2Side(7, 1, side));
    RemoveSurface(group, iSfCodeMake2Side(2, 3, side));
  }

  const SfLayerNameList* names = pSfDbGetLayerNames(db);
  const SfLayerId surfaceId = lSfLayerIdMake(1, 0);
  const SLinkList* lists[2] = {pSfSurfWidthRuleGetLeft(rules), pSfSurfWidthRuleGetRight(rules)};
  // Remembers per side whether 2.03 has received a width; until then no zero widths are written
  // for it.
  bool written203[2] = {false, false};
  for (const SfSection* section = pSfSectsGetFirst(set); section; section = pSfSectGetNext(section)) {
    // One temporary section at a time: the ground lines of the section and the group's surface line.
    SfCalcSectionPtr temp(SfSectCreate());
    if (!temp) return;
    vSfSectCopyFiltered(temp.get(), section, lSfLayerIdMake(2, kSfLayerNumberAny), 0);
    SfSectionLine* line = pSfSectAddLine(temp.get(), nullptr, surfaceId);
    if (!line) continue;
    SfCalcLineSetPtr regions(SfXsBuildRegionPolygons(temp.get(), 2, names));
    BuildGroupSurfaceLine(db, design, temp.get(), regions.get(), line, original, names);
    // Looked up again by its layer id after the build, rather than going on with the pointer from
    // before it.
    line = pSfSectFindLine(temp.get(), surfaceId);
    if (!line || !regions) continue;
    const double c = temp->chainage;
    const SfSurfWidthRuleEntry* entries[2] = {pSfSurfWidthRuleFindAt(lists[0], c), pSfSurfWidthRuleFindAt(lists[1], c)};
    for (int side : {kSfSideLeft, kSfSideRight}) {
      // Sides are numbered 1 and 2, so side - 1 indexes the left and right entries.
      const SfSurfWidthRuleEntry* e = entries[side - 1];
      if (!e || !pSfSectLineFindCodeFrom(line, iSfCodeMake2Side(7, 0, side), side)) continue;
      const double h = dSfXsDitchHeightStep(line, side);
      // An undefined step counts as not above. With limit 0.5, below 2 and above 3, a step of 0.3
      // gives 2 and one of 0.6 gives 3; if the chosen value is undefined, the other is used.
      const bool above = Defined(h) && h > e->limit;
      const double value = above ? Or(e->above, e->below) : Or(e->below, e->above);
      // The value goes into the slope field of 7.01, with the width left undefined.
      if (Defined(value)) vSfXsSurfAppendValue(group, iSfCodeMake2Side(7, 1, side), c, value, kUndef);
      // Once 2.03 has a width, later sections with a rule must write zero where it does not apply,
      // or the old width would carry on. A fourth value of 1.5 at 40 and no use of it at 60 give
      // 1.5 at 40 and 59.999, then 0 at 60.
      if (written203[side - 1] || (above && Defined(e->fourth))) {
        const double width = above && Defined(e->fourth) ? e->fourth : 0.0;
        vSfXsSurfAppendValue(group, iSfCodeMake2Side(2, 3, side), c, kUndef, width);
        written203[side - 1] = true;
      }
    }
  }
}

// Sets one side's slope over the range, splitting entries at its ends. For an entry 0 to 100 and a
// range 20 to 60, the first pass cuts it at 20, and the second sets the slope on 20 to 60 and adds
// 60 to 100 as the remainder.
void vSfXsBlastApplySideSlope(SfDesign* design, const DblRange* range, double slope, int depth, int side) {
  SfDeepRockBlasts* blasts = pSfDesignGetDeepRockBlastsEdit(design);
  if (!blasts || !range) return;
  double a = range->lo;
  const double b = range->hi;
  // Each cut at the start and each move to the next entry uses one pass, so a call with depth 0
  // has at most ten.
  for (; depth <= kBlastLevels; ++depth) {
    SfDeepRockBlast* e = pSfDeepRockBlastFindAt(blasts, a);
    if (!e) return;
    if (std::fabs(e->to - a) < 1e-5) {
      // An entry that ends at a hands over to the next one; without a next entry holding a, nothing of
      // the blasts lies beyond a (cutting e there would only leave an entry of no length).
      SfDeepRockBlast* n = pSfDeepRockBlastNext(e);
      if (!n || !(n->from <= a && a <= n->to)) return;
      e = n;
    }
    const bool startsAtA = std::fabs(e->from - a) < 1e-5;
    if (startsAtA && std::fabs(e->to - b) < 1e-5) {
      SetSideSlope(e, side, slope);
      return;
    }
    const double end = e->to;
    if (startsAtA) {
      if (end > b) {
        e->from = a;
        e->to = b;
        SetSideSlope(e, side, slope);
        SfDeepRockBlast* rest = pSfDeepRockBlastNewBefore(blasts, pSfDeepRockBlastNext(e));
        if (!rest) return;
        rest->from = b;
        rest->to = end;
        rest->type = 4;
        rest->depth = e->depth;
        rest->width = kUndef;
        if (side == kSfSideLeft) {
          rest->slopeLeft = kUndef;
        } else {
          // In BuildDeepRockBlasts the left slopes are already in place when the right side is
          // split, so the remainder has to take the left slope along.
          rest->slopeLeft = e->slopeLeft;
          rest->slopeRight = kUndef;
        }
        return;
      }
      // The entry ends before the range does: it gets the slope whole and the walk goes on from
      // its end. Entries 0 to 50 and 50 to 100 under a range 0 to 100 take two passes.
      SetSideSlope(e, side, slope);
      a = end;
      continue;
    }
    // a lies inside e: e is cut there and goes on as a copy from a.
    e->to = a;
    // No slope is set in this pass. The next one starts again at the same a and reaches the new
    // entry, through the handover above if the lookup returns the shortened one.
    SfDeepRockBlast* rest = pSfDeepRockBlastNewBefore(blasts, pSfDeepRockBlastNext(e));
    if (!rest) return;
    rest->from = a;
    rest->to = end;
    rest->depth = e->depth;
    rest->width = e->width;
    rest->slopeLeft = e->slopeLeft;
    rest->type = e->type;
    rest->slopeRight = e->slopeRight;
    rest->code1 = e->code1;
  }
}

// ---- the build -----------------------------------------------------------------------------------

int iSfXsBuildDesignFromNrm(SfDb* db, SfDesign* design, const SfNrmParams* nrm, SfLayerId layerId) {
  SfXsCodeParamListHold params;  // freed on every way out
  const GrLine* centre = db ? pSfDbGetCentreLine(db) : nullptr;
  // The centre line supplies the chainage range for every table, so without it the design is not
  // touched.
  if (!centre) return -1;
  const DblRange range{dSfAlignLineGetStartChain(centre), dSfXsCentreLineEndChain(db, kOpenLimit)};

  if (!design) {
    // The design pointer is passed by value, so a caller that gave null reaches the new design
    // through the database.
    if (!(design = SfDesignCreate())) return -1;
    vSfDbSetDesign(db, design);
  } else {
    vSfDesignClear(design);
  }
  vSfDesignSetSuperstructMode(design, 0);
  vSfDesignSetBuildSetting(design, 0x400000, 0);
  // Without parameters the result is an empty design with its two settings, and that counts as
  // success.
  if (!nrm) return 0;
  vSfXsCodeParamFillFromNrm(nrm, params.get());

  BuildPavement(design, params.get(), &range, pSfNrmParamsFind(nrm, 40) != nullptr);
  if (pSfNrmParamsFind(nrm, 9201)) BuildSpecialGrading(design, params.get(), &range);
  BuildDeepRockBlasts(design, params.get(), &range);
  if (pSfNrmParamsFind(nrm, 790)) BuildWidthRules(design, params.get(), &range);
  BuildRockBenches(design, params.get(), &range);
  SfSurfGroup* group = BuildSurfaceGroup(db, design, params.get(), layerId);

  // Must come before the width rules: the surface lines they build read the design's topsoil and
  // unsuitable soil tables.
  vSfXsSetTopsoilAndSoils(design, &range);
  // Done before the width rules so that sections beyond the last parameter chainage still find
  // surfaces to build their lines from.
  vSfXsSurfExtendToEnd(group, &range);
  vSfXsApplySurfWidthRules(db, design, group);
  // Needed a second time because the rules rewrite 7.01 and 2.03, whose points then stop at the
  // last section that had a rule.
  vSfXsSurfExtendToEnd(group, &range);

  vSfDesignCommitSurfGen(design);
  vSfDesignCommitPavement(design);
  vSfDesignCommitExcavSlopes(design);
  vSfDesignCommitRockBenches(design);
  vSfDesignCommitKorvaGradings(design);
  // The blasts are turned into grading rather than committed; the list is discarded only after the
  // conversion has read it.
  if (const SfDeepRockBlasts* blasts = pSfDesignGetDeepRockBlastsEdit(design)) {
    vSfDesignBlastsToKorvaGrading(design, blasts);
    vSfDesignDiscardDeepRockBlasts(design);
  }
  return 0;
}

int iSfXsBuildDesignFromNrmDefault(SfDb* db, SfDesign* design, const SfNrmParams* nrmParams) {
  // With layer 1, 0 the group also takes over the road's surface border lines.
  return iSfXsBuildDesignFromNrm(db, design, nrmParams, lSfLayerIdMake(1, 0));
}

// ---- string-line layers --------------------------------------------------------------------------

void vSfXsSurfGroupFromStringLines(const SfStringLinesLayer* layer, SfSurfGroup* group) {
  if (!group) return;
  // Clearing comes first, so a layer without lines leaves an empty group rather than the old
  // surfaces.
  vSfSurfGroupClearSurfaces(group);
  const SfAlignLineSet* set = pSfStringLinesLayerGetLines(layer);
  const GrLineSet* lines = set ? set->lines : nullptr;
  if (!lines) return;
  const SfCode limit = iSfCodeMake(3, 99, 99);
  for (const GrLine* l = LiLinesGetFirst(lines); l; l = LiLinesGetNext(lines, l)) {
    const SfCode code = iSfAlignLineGetPCode(lines, l);
    // Lines with code 0 make no surface, and the first line with a given code wins; later ones
    // change neither its method nor its description.
    if (code == 0 || pSfSurfGroupFindSurface(group, code)) continue;
    SfSurface* s = pSfSurfGroupAddSurface(group, code);
    if (!s) continue;
    // The sign of a code tells the side, so the limit is tested in both directions and covers
    // majors up to 3 left and right.
    if (-limit <= code && code <= limit) vSfSurfaceSetMethod(s, 1);
    const char* name = sSfAlignLineGetName(lines, l);
    if (name && *name) vSfSurfaceSetDescr(s, name);
  }
}

void vSfXsSurfGenFromStringLines(const SfStringLinesLayers* layers, SfSurfGenList* surfGen) {
  if (!surfGen) return;
  // The list is rebuilt from the layers, so groups it held before are dropped.
  vSfSurfGenClear(surfGen);
  for (const SfStringLinesLayer* r = pSfStringLinesLayerFirst(layers); r; r = pSfStringLinesLayerNext(r)) {
    SfSurfGroup* group = pSfSurfGenInsertGroup(surfGen, lSfStringLinesLayerGetLayerId(r));
    if (!group) continue;
    vSfSurfGroupSetRefSurf(group, iSfCodeMake2(1, 1));
    vSfXsSurfGroupFromStringLines(r, group);
  }
}

// ---- side boundaries -----------------------------------------------------------------------------

void vSfXsBuildSideBoundsFromParams(SfSideBoundaries* sideBoundaries, const SfNrmParams* nrm, const GrLine* alignLine,
                                    SfDb* db) {
  if (!sideBoundaries || !nrm) return;
  SfXsCodeParamListHold params;
  vSfXsCodeParamFillFromNrm(nrm, params.get());
  // Without an alignment the range starts at 0; the end comes from the database's centre line
  // either way.
  const DblRange range{alignLine ? dSfAlignLineGetStartChain(alignLine) : 0.0, dSfXsCentreLineEndChain(db, 1000000.0)};
  for (SfSide side : {kSfSideLeft, kSfSideRight}) {
    SfSideBoundaryList* list = side == kSfSideLeft ? pSfSideBoundariesGetLeft(sideBoundaries)
                                                   : pSfSideBoundariesGetRight(sideBoundaries);
    // The order matters: values[0] is 9002 and is tested first, so it wins over 9001 where both
    // are set.
    SfXsParamSweep sweep({9002, 9001}, side);
    boSfXsParamSweep(&sweep, params.get(), &range);
    for (auto* iv = static_cast<const SfXsParamInterval*>(sweep.result.first); iv;
         iv = static_cast<const SfXsParamInterval*>(iv->link.next)) {
      // These markers are written too when neither parameter is positive, so a boundary from an
      // earlier interval does not run on through this one. An undefined value is negative and
      // fails the tests in the same way as zero.
      int code = -9999;
      double distance = -99999.0;
      if (iv->values[0] > 0.0) {
        distance = 0.0;
      } else if (iv->values[1] > 0.0) {
        code = iSfCodeMake2Side(1, 99, side);
        distance = 0.0;
      }
      // The second entry stands just before the end, leaving the end itself to the next interval.
      // Intervals 0 to 100 and 100 to 200 give entries at 0, 99.999, 100 and 199.999.
      for (double at : {iv->from, iv->to - 0.001})
        if (SfSideBoundary* e = pSfSideBoundaryInsert(list, at)) vSfSideBoundarySet(e, at, code, distance, kSfUndefined);
    }
  }
}
