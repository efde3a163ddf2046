// The cross-section construction driver run with a recording stage table: the order of its stages by
// the flag word, what it hands them, what it restores, and its entry points over all sections.
#include "calc/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/stages.h"
#include "design/design.h"
#include "design/closedditch.h"
#include "design/sectionskew.h"
#include "design/sideboundary.h"
#include "design/surfgen.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "support/calcsection.h"

namespace {

using vnt_test::CalcSection;
using vnt_test::P;

// What the recording stages write down and how they behave.
struct Recorder {
  // Each entry is a stage name, or a name, a space and a detail. Tests compare the whole vector,
  // or count exact entries, so a changed detail format breaks the expectations below.
  std::vector<std::string> log;
  std::string throwIn;              // the stage that throws
  double skewInThrow = 0.0;         // the section skew the throwing stage saw
  int gradingsResult = 1;           // what the special gradings answer
  int tunnelParamResult = 1;        // what the tunnel parameter lookup answers
  bool removeTopOnSwitch0 = false;  // the final-switch-0 surface pass removes line (theo, 0)
  bool raiseTopOnSwitch0 = false;   // it raises line (theo, 0) by 1.0
  // Stored as a pointer for comparing identity only: tests check whether it equals the root they
  // attached, which tells a working copy from the original.
  const SfDesign* designSeen = nullptr;  // the design data the fill-ditch stage saw
};
// The rows of the stage table are plain functions without room for state, so they reach the
// running test's recorder through this pointer. It is set only while a Driver fixture exists; a
// recording stage called outside one would dereference null.
Recorder* gRec = nullptr;

// Logs first and throws afterwards, so a throwing stage still appears in the log. The skew is read
// here, at the moment of the throw, because the driver has already set it back by the time the
// test catches the exception.
void Note(const std::string& name, const std::string& detail = {}) {
  gRec->log.push_back(detail.empty() ? name : name + " " + detail);
  if (name == gRec->throwIn) {
    gRec->skewInThrow = dSfDesignGetSkewAngle();
    throw std::runtime_error("stage failed");
  }
}
// Turns a layer id into its bare line number, so that log entries do not carry the theoretical
// line kind.
std::string Num(SfLayerId id) { return std::to_string(iSfLayerIdGetNumber(id)); }

int RecSurfaces(SfDb* db, SfSection* section, const GrPolygonSet*, SfLayerId id, int, int, int finalSwitch) {
  Note("surfaces", Num(id) + " " + std::to_string(finalSwitch));
  SfSectionLine* top = pSfSectFindLine(section, lSfLayerIdMake(iSfDbGetCalcTheo(db), 0));
  // At most one of the two switches may be on: with both, the second statement would raise a line
  // just taken out of the section.
  if (finalSwitch == 0 && top && gRec->removeTopOnSwitch0) vSfSectRemoveLine(section, top);
  if (finalSwitch == 0 && top && gRec->raiseTopOnSwitch0) vSfSectLineAddHeight(top, 1.0);
  return 0;
}
// Writes the four numbers without separators, then whether a skew is set. First 1, final switch 1,
// left 0, right 0 and no skew give "surfaceGroup 1100 skew 0".
void RecSurfaceGroup(SfDb*, SfSection*, const GrPolygonSet*, int first, int finalSwitch, int left, int right,
                     SfSectionLine*, const SfSurfGroup*, const SfVerLine*, const GrLine*, const SfTopsoilRemoval*,
                     const SfUnsuitableSoil*, const SfLayerNameList*) {
  Note("surfaceGroup", std::to_string(first) + std::to_string(finalSwitch) + std::to_string(left) +
                           std::to_string(right) + " skew " + std::to_string(dSfDesignGetSkewAngle() != 0.0));
}
int RecSurfaceStart(SfDb*, const SfSurfStart*, SfSection*, const SfSurfGroup*, double, const GrLine*, double*,
                    double*, int, double*) {
  Note("surfaceStart");
  return 0;
}
// The answer steers the driver: 1 lets the second pavement stage follow, 0 suppresses it.
int RecGradings(SfDb*, SfSection*, const GrPolygonSet*, int, int) {
  Note("korvaGradings");
  return gRec->gradingsResult;
}
void RecPavement(SfDb*, SfSection*, const GrPolygonSet*, int, int) { Note("pavement"); }
void RecPavement2(SfDb*, SfSection*, const GrPolygonSet*, bool side) { Note("pavementStage2", side ? "1" : "0"); }
void RecMode3(SfSection*, const SfLayerNameList*, SfDb*) { Note("mode3Lines"); }
void RecPlasters(SfSection*, SfDb*, const GrPolygonSet*) { Note("soilCutPlasters"); }
void RecErosion(SfSection*, SfDb*, const GrPolygonSet*) { Note("erosionProtection"); }
void RecSideSlopes(SfSection*, const SfLayerNameList*, int, SfDb*, int, int, const GrPolygonSet*) { Note("sideSlopes"); }
void RecLandscaping(SfSection*, SfDb*, const GrPolygonSet*) { Note("landscaping"); }
void RecFillDitches(SfDb* db, SfSection* section, const GrPolygonSet*, int flags) {
  // Taken before the note, which may throw: the tests on the temporary design need the pointer on
  // that way out too.
  gRec->designSeen = pSfDbGetDesign(db);
  Note("fillDitches", std::to_string(flags) + " @" + std::to_string(static_cast<int>(section->chainage)));
}
void RecTopsoil(SfSection*, const SfLayerNameList*, int, const GrPolygonSet*, SfDb*) { Note("topsoilRemoval"); }
void RecExcav(SfSection*, const SfLayerNameList*, int, const GrPolygonSet*, SfDb*) { Note("excavSlopes"); }
void RecJunction(SfDb*, SfSection*, const GrPolygonSet*) { Note("markLineJunction"); }
int RecClosedDitches(SfDb*, SfSection*, const GrPolygonSet*, int, int, int) {
  Note("closedDitches");
  return 1;
}
void RecLayerClasses(SfDb*, SfSection*, int mask) { Note("layerClasses", std::to_string(mask)); }
// Adds 0.25 to the rotation it is given, so the section's final value counts the tunnel passes:
// 0.25 after one, 0.5 after two. These values are exact in binary.
double RecTunnel(SfDb*, SfSection*, double rotation, SfTunnelBlock*, int flag) {
  Note("tunnel", std::to_string(flag));
  return rotation + 0.25;
}
int RecTunnelParamAt(const SfDb*, SfLayerId id, double, const SfTunnelBlock*) {
  Note("tunnelParamAt", Num(id));
  return gRec->tunnelParamResult;
}
void RecTunnelSurfaces(SfSection*, const SfLayerNameList*, int, SfDb*, int, int, const GrPolygonSet*) {
  Note("tunnelSurfaces");
}
void RecClipToTunnel(SfDb*, SfSection*, int mask) { Note("clipToTunnel", std::to_string(mask)); }
void RecJoinOutline(SfDb*, SfSection*, int) { Note("joinOutlineEnds"); }
void RecMassLayers(SfDb*, SfSection*, const SfLayerNameList*) { Note("massLayers"); }
// Stands in for the generation from coded parameters and returns 0. Boundaries that already exist
// are kept; otherwise it attaches new ones, which the driver has to take off again when it
// restores an earlier design root.
int RecDesignFromNrm(SfDb* db, SfDesign*, const SfNrmParams*, SfLayerId) {
  Note("designFromNrm");
  // The coded parameters bring side boundaries along.
  if (!pSfDbGetSideBoundaries(db)) vSfDbSetSideBoundaries(db, SfSideBoundariesCreate());
  return 0;
}

// Every row records; rows the driver never calls keep the library's own.
const SfCalcStages kRecording = [] {
  SfCalcStages t = SfCalcDefaultStages();
  t.surfaces = RecSurfaces;
  t.surfaceGroup = RecSurfaceGroup;
  t.surfaceStart = RecSurfaceStart;
  t.korvaGradings = RecGradings;
  t.pavement = RecPavement;
  t.pavementStage2 = RecPavement2;
  t.mode3Lines = RecMode3;
  t.soilCutPlasters = RecPlasters;
  t.erosionProtection = RecErosion;
  t.sideSlopes = RecSideSlopes;
  t.landscaping = RecLandscaping;
  t.fillDitches = RecFillDitches;
  t.topsoilRemoval = RecTopsoil;
  t.excavSlopes = RecExcav;
  t.markLineJunction = RecJunction;
  t.closedDitches = RecClosedDitches;
  t.layerClasses = RecLayerClasses;
  t.tunnel = RecTunnel;
  t.tunnelParamAt = RecTunnelParamAt;
  t.tunnelSurfaces = RecTunnelSurfaces;
  t.clipToTunnel = RecClipToTunnel;
  t.joinOutlineEnds = RecJoinOutline;
  t.massLayers = RecMassLayers;
  // The library's own pass rather than a recorder. Tests call it directly, and it reaches the
  // recorder through the surfaces row.
  t.sectionSurfaces = iSfCalcSectionSurfaces;
  t.designFromNrm = RecDesignFromNrm;
  return t;
}();

// Swaps the recording table in for the length of one test. The table in use is global state, so
// the destructor must put the previous one back, or later tests would run recorders with no
// recorder behind them.
class Driver : public ::testing::Test {
 protected:
  Driver() {
    gRec = &rec;
    previous = pSfCalcStagesUse(&kRecording);
  }
  ~Driver() override {
    pSfCalcStagesUse(previous);
    gRec = nullptr;
  }
  // Committed design data with a closed-ditch table.
  SfDesign* GiveDesign() {
    // The returned pointer is the one attached to the database, so a test can later check that
    // this very root is in place again.
    SfDesign* d = SfDesignCreate();
    vSfDesignSetClosedDitches(d, SfClosedDitchesCreate());
    vSfDbSetDesign(cs.db, d);
    return d;
  }
  // Adds a section beside the fixture's own at chainage 100. The place of insertion is looked up
  // from the chainage, so callers need not add sections in order. It gets 50 on each side and is
  // set on the centre line.
  SfSection* AddSection(double chainage) {
    SfSectionSet* set = pSfDbGetCrossSections(cs.db);
    SfSection* s = pSfSectsAddSection(set, pSfSectsFindFrom(set, chainage), chainage);
    s->leftWidth = s->rightWidth = 50.0f;
    boSfSectPlaceOnLine(s, cs.centre, nullptr);
    return s;
  }
  // Matches whole entries, not parts of them: "fillDitches 111 @50" does not count "fillDitches
  // 111 @150".
  int Count(const std::string& entry) const { return static_cast<int>(std::count(rec.log.begin(), rec.log.end(), entry)); }

  Recorder rec;
  const SfCalcStages* previous = nullptr;
  CalcSection cs;
};

TEST_F(Driver, StagesRunInTheirOrderByTheFlags) {
  GiveDesign();
  cs.AddTheo(0, {{-5, 0, -10100}, {5, 0, 10100}});
  // The part of the log both flag words share. Flags are logged in decimal, 0x6f as 111 and 0x7f
  // as 127, so the fill-ditch entry holds a placeholder filled in for each case. The gradings
  // appear twice because 0x2 and 0x8 are both set.
  const std::vector<std::string> common = {
      "surfaces 0 1", "surfaces 40 1", "surfaces 3 1", "surfaces 4 1", "surfaces 0 0",
      "korvaGradings", "pavement",
      "soilCutPlasters", "erosionProtection", "sideSlopes", "landscaping",
      "korvaGradings", "pavementStage2 1",
      "fillDitches FLAGS @100",
      "topsoilRemoval", "excavSlopes",
      "markLineJunction", "surfaces 45 1", "surfaces 46 1", "surfaces 47 1", "closedDitches",
      "layerClasses 15",
      "tunnel 1", "tunnelSurfaces", "clipToTunnel 15", "tunnelParamAt 31", "joinOutlineEnds"};
  // The two words differ only in bit 0x10. It adds surface 100 and a second round of layer
  // classes, tunnel and clipping with mask 16, after the first round with mask 15; the mass layers
  // come last either way.
  const struct {
    int flags;
    std::vector<std::string> tail;
    double rotation;
  } cases[] = {
      {0x6f, {"massLayers"}, 0.25},
      {0x7f, {"surfaces 100 1", "layerClasses 16", "tunnel 0", "clipToTunnel 16", "massLayers"}, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    rec.log.clear();
    std::vector<std::string> want = common;
    for (std::string& w : want)
      if (w == "fillDitches FLAGS @100") w = "fillDitches " + std::to_string(c.flags) + " @100";
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(iSfCalcSectionStages(cs.db, cs.section, c.flags, 0, 0, nullptr), 1);
    EXPECT_EQ(rec.log, want);
    // The second case also shows that a run starts from 0.0: carrying on from the 0.25 of the
    // first case, its two tunnel passes would end at 0.75 instead of 0.5.
    EXPECT_DOUBLE_EQ(cs.section->tunnelRotation, c.rotation);  // 0.0 without TUNNELDATA, then the stages'
  }
}

TEST_F(Driver, FlagsZeroRebuildAndRestoreTheTopLine) {
  // One round has the switch-0 pass raise the top line, the other has it remove the line. The
  // driver must put the same three points back in both; a raise left in place would show the
  // middle height as 1.2.
  for (int removes = 0; removes <= 1; ++removes) {
    SCOPED_TRACE(removes);
    rec.log.clear();
    rec.removeTopOnSwitch0 = removes == 1;
    rec.raiseTopOnSwitch0 = removes == 0;
    cs.AddTheo(0, {{-5, 0, -10100}, {0, 0.2f}, {5, 0, 10100}});
    // Leftover values on purpose: a rotation of 7.0, a cleared change mark and a skew of 0.3. The
    // run has to replace each of them, even with no flag set.
    cs.section->tunnelRotation = 7.0;
    vSfDbSetChanged(cs.db, 0);
    vSfDesignSetSkewAngle(0.3);
    EXPECT_EQ(iSfCalcSectionStages(cs.db, cs.section, 0, 0, 0, nullptr), 1);
    // With no flags, three stages remain: the switch-0 surface, the fill ditches and the layer
    // classes.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"surfaces 0 0", "fillDitches 0 @100", "layerClasses 0"}));
    vnt_test::ExpectRows(cs.Theo(0), {{-5, 0, -10100}, {0, 0.2f}, {5, 0, 10100}});
    EXPECT_EQ(cs.section->tunnelRotation, 0.0);
    EXPECT_TRUE(boSfDbIsChanged(cs.db));
    EXPECT_EQ(dSfDesignGetSkewAngle(), 0.0);
  }
}

TEST_F(Driver, LockedOrMissingSectionIsLeftAlone) {
  cs.AddTheo(0, {{-5, 0}, {5, 0}});
  cs.section->flags |= kSfSectLocked;
  cs.section->tunnelRotation = 3.0;
  vSfDbSetChanged(cs.db, 0);
  // An arbitrary value, like the rotation of 3.0, that must survive: a refused call returns before
  // it writes to the section, the change mark or this output.
  int missing = 9;
  EXPECT_EQ(iSfCalcSectionStages(cs.db, cs.section, 0x7f, 0, 0, &missing), 0);
  EXPECT_EQ(iSfCalcSectionSurfaces(cs.db, cs.section, cs.TheoId(0)), 0);
  EXPECT_EQ(iSfCalcSectionStages(nullptr, cs.section, 0x7f, 0, 0, nullptr), 0);
  EXPECT_EQ(iSfCalcSectionStages(cs.db, nullptr, 0x7f, 0, 0, nullptr), 0);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_FALSE(boSfDbIsChanged(cs.db));
  EXPECT_EQ(cs.section->tunnelRotation, 3.0);
  EXPECT_EQ(missing, 9);
  vnt_test::ExpectRows(cs.Theo(0), {{-5, 0}, {5, 0}});
}

TEST_F(Driver, OneSectionAfterItsRoadCalculation) {
  SfDesign* d = GiveDesign();
  vSfDesignSetCalcSurfGen(d, SfSurfGenCreate());
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int missing = -1;
  EXPECT_EQ(iSfCalcSection(cs.db, cs.section, 0x2, 0, 0, &missing, nullptr), 1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"pavement", "fillDitches 2 @100", "layerClasses 2"}));
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(pSfDesignGetCalcSurfGen(d), nullptr);  // the calculated surfaces go with the calculation
  // The output pointer is null here as well, and a missing database still just gives 0.
  EXPECT_EQ(iSfCalcSection(nullptr, cs.section, 0x2, 0, 0, nullptr, nullptr), 0);
}

TEST_F(Driver, SpecialGradingsRunOnceOrTwice) {
  const struct {
    int flags, gradings, result;
    bool stage2;
  } cases[] = {
      {0x8, 1, 1, true},   // after the side stages only
      {0xa, 2, 1, true},   // before the pavement too
      {0x8, 1, 0, false},  // nothing built: no second pavement stage
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    rec.log.clear();
    rec.gradingsResult = c.result;
    // The return value is not checked, because the subject is how often two stages run. 0xa is 0x8
    // together with 0x2, and it is the 0x2 that brings the earlier gradings run.
    iSfCalcSectionStages(cs.db, cs.section, c.flags, 0, 0, nullptr);
    EXPECT_EQ(Count("korvaGradings"), c.gradings);
    EXPECT_EQ(Count("pavementStage2 0"), c.stage2 ? 1 : 0);
  }
}

// For this kind the plasters, erosion protection, side slopes and landscaping all stay out of the
// log, although 0x4 is set; the mode 3 stage runs in their place.
TEST_F(Driver, TheoreticalKind3RunsOnlyTheMode3SideStage) {
  vSfDbSetCalcTheo(cs.db, 3);
  iSfCalcSectionStages(cs.db, cs.section, 0x4, 0, 0, nullptr);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"mode3Lines", "fillDitches 4 @100", "layerClasses 4"}));
}

TEST_F(Driver, HeightMissingOnlyForStagesThatNeedTheHeight) {
  cs.SetCentreHeight(10.0);
  // The interval from 0 to 1000 covers the section at 100. Attached to the centre vertical line,
  // it makes the height count as missing there although a centre height of 10 was set.
  SfDiffAlt* table = SfDiffAltCreate();
  const DblRange all{0.0, 1000.0};
  vSfDiffAltSetInterval(pSfDiffAltAdd(table, 0.0), &all);
  vSfVerLineSetDiffAlt(pSfDbGetCentreVerLine(cs.db), table);
  // Flags 0x1, 0x4, 0x10 and 0x20 report the missing height; 0x2 with 0x8, and 0x40, do not. The
  // case with a line of its own must stay last, since that line remains in the section for
  // whatever follows.
  const struct {
    int flags;
    bool withHeight;
    int want;
  } cases[] = {
      {0x1, false, 1}, {0x4, false, 1}, {0x10, false, 1}, {0x20, false, 1},
      {0x2 | 0x8, false, 0}, {0x40, false, 0}, {0x1, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    if (c.withHeight) cs.Add(lSfLayerIdMake(2, 1), {{-20, 9}, {20, 9}});
    int missing = -1;
    iSfCalcSectionStages(cs.db, cs.section, c.flags, 0, 0, &missing);
    EXPECT_EQ(missing, c.want);
  }
}

TEST_F(Driver, AThrowingStageStillClearsTheSkew) {
  // A skewed section at a bend of the centre line, with ground below it for region polygons.
  LiLineAddP2d(cs.centre, LiElmGetLast(cs.centre), GeoPoint2d{100.0, 0.0});
  vLiElmSetP2d(cs.centre, LiElmGetLast(cs.centre), GeoPoint2d{1000.0, 300.0});
  // The driver sets a skew only for a section marked as skewed.
  cs.section->flags |= kSfSectSkewed;
  cs.Add(lSfLayerIdMake(2, 1), {{-20, 9}, {20, 9}});
  rec.throwIn = "pavement";
  EXPECT_THROW(iSfCalcSectionStages(cs.db, cs.section, 0x2, 0, 0, nullptr), std::runtime_error);
  // Without this the next check would prove nothing: it shows that a skew really was set when the
  // stage threw, so the zero afterwards comes from the clean-up during unwinding.
  EXPECT_NE(rec.skewInThrow, 0.0);
  EXPECT_EQ(dSfDesignGetSkewAngle(), 0.0);
}

TEST_F(Driver, TemporaryDesignComesOffOnEveryWayOut) {
  SfDesign* own = GiveDesign();
  // With calculation mode 0 and build mode 1 the driver works on a copy of the attached design.
  // The copy must be gone and the original root back, whether the call returns or throws.
  vSfDbSetCalcMode(cs.db, 0);
  vSfDbSetBuildMode(cs.db, 1);
  EXPECT_EQ(iSfCalcSections(cs.db, nullptr, nullptr, lSfLayerIdMake(1, 0), nullptr), 1);
  EXPECT_NE(rec.designSeen, nullptr);
  EXPECT_NE(rec.designSeen, own);  // the stages worked on a copy
  EXPECT_EQ(pSfDbGetDesign(cs.db), own);

  // The fill-ditch stage is a good place to fail: it runs while the temporary root is attached and
  // has noted that root just before throwing.
  rec.throwIn = "fillDitches";
  EXPECT_THROW(iSfCalcSections(cs.db, nullptr, nullptr, lSfLayerIdMake(1, 0), nullptr), std::runtime_error);
  EXPECT_EQ(pSfDbGetDesign(cs.db), own);
  EXPECT_EQ(dSfDesignGetSkewAngle(), 0.0);

  // Generated from the coded parameters: the previous root comes back and the side boundaries the
  // generation brought go; a stage throwing changes nothing of that.
  vSfDbSetCalcMode(cs.db, 1);
  for (const char* throwIn : {"", "fillDitches"}) {
    SCOPED_TRACE(throwIn);
    rec.throwIn = throwIn;
    // The exception is swallowed because one set of checks below serves both ways out, the normal
    // return and the throw.
    try {
      iSfCalcSections(cs.db, nullptr, nullptr, lSfLayerIdMake(1, 0), nullptr);
    } catch (const std::runtime_error&) {
    }
    EXPECT_NE(rec.designSeen, own);
    EXPECT_EQ(pSfDbGetDesign(cs.db), own);
    EXPECT_EQ(pSfDbGetSideBoundaries(cs.db), nullptr);
  }
}

// No design is attached beforehand, so there is no earlier root to put back. The generated one
// stays, and it is the same object the stages saw, not a copy of it. The database counts as
// changed.
TEST_F(Driver, GeneratedDesignStaysWhereThereWasNone) {
  vSfDbSetChanged(cs.db, 0);
  EXPECT_EQ(iSfCalcSections(cs.db, nullptr, nullptr, lSfLayerIdMake(1, 0), nullptr), 1);
  EXPECT_EQ(rec.log.front(), "designFromNrm");
  EXPECT_NE(pSfDbGetDesign(cs.db), nullptr);
  EXPECT_EQ(pSfDbGetDesign(cs.db), rec.designSeen);
  EXPECT_TRUE(boSfDbIsChanged(cs.db));
}

TEST_F(Driver, AllSectionsWithoutExtraSurfaces) {
  AddSection(50.0);
  // Locked sections are passed over inside the loop without making the whole call fail: it still
  // returns 1.
  AddSection(150.0)->flags |= kSfSectLocked;
  EXPECT_EQ(iSfCalcSections(cs.db, nullptr, nullptr, lSfLayerIdMake(1, 0), nullptr), 1);
  // 111 is 0x6f, the word without bit 0x10. That is why surface 100 must not appear in the log
  // either.
  EXPECT_EQ(Count("fillDitches 111 @50"), 1);
  EXPECT_EQ(Count("fillDitches 111 @100"), 1);
  EXPECT_EQ(Count("fillDitches 111 @150"), 0);
  EXPECT_EQ(Count("surfaces 100 1"), 0);
}

TEST_F(Driver, RangeRebuildLeavesOtherSectionsAlone) {
  SfSection* before = AddSection(50.0);
  SfSection* after = AddSection(150.0);
  // Each of the three sections gets a theoretical line of kind 1 and a line of kind 2. The rebuild
  // may remove only the first, and only between 90 and 110, which holds just the section at 100.
  for (SfSection* s : {before, cs.section, after}) {
    SfSectionLine* l = pSfSectAddLineSorted(s, lSfLayerIdMake(1, 0));
    pSfSectLineInsertPtValues(l, nullptr, -5.0f, 1.0f, 0);
    pSfSectLineInsertPtValues(pSfSectAddLineSorted(s, lSfLayerIdMake(2, 1)), nullptr, -5.0f, 1.0f, 0);
  }
  const DblRange range{90.0, 110.0};
  EXPECT_EQ(iSfCalcSectionsRebuild(cs.db, &range, nullptr, nullptr), 1);
  EXPECT_EQ(Count("fillDitches 111 @100"), 1);
  EXPECT_EQ(Count("fillDitches 111 @50") + Count("fillDitches 111 @150"), 0);
  EXPECT_EQ(cs.Theo(0), nullptr);  // removed, and the recording stages build nothing
  EXPECT_NE(cs.Line(lSfLayerIdMake(2, 1)), nullptr);
  EXPECT_NE(pSfSectFindLine(before, lSfLayerIdMake(1, 0)), nullptr);
  EXPECT_NE(pSfSectFindLine(after, lSfLayerIdMake(1, 0)), nullptr);
}

TEST_F(Driver, NoDesignDataOutsideCodedParametersTouchesNothing) {
  vSfDbSetCalcMode(cs.db, 0);
  cs.AddTheo(0, {{-5, 0}, {5, 0}});
  vSfDbSetChanged(cs.db, 0);
  EXPECT_EQ(iSfCalcSections(cs.db, nullptr, nullptr, lSfLayerIdMake(1, 0), nullptr), 0);
  EXPECT_EQ(iSfCalcSectionsRebuild(cs.db, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_NE(cs.Theo(0), nullptr);
  EXPECT_FALSE(boSfDbIsChanged(cs.db));
  EXPECT_EQ(iSfCalcSections(nullptr, nullptr, nullptr, lSfLayerIdMake(1, 0), nullptr), 0);
}

TEST_F(Driver, SurfacesOnlyPassClipsAtTheSideBoundaries) {
  SfSideBoundaries* bounds = SfSideBoundariesCreate();
  // Equal entries at 0 and 200 enclose the section at 100, so the distances there are plainly 8 on
  // the left and 6 on the right. The two differ so that swapped sides would show.
  for (double c : {0.0, 200.0}) {
    vSfSideBoundarySet(pSfSideBoundaryInsert(pSfSideBoundariesGetLeft(bounds), c), c, kSfUndefined, 8.0, kSfUndefined);
    vSfSideBoundarySet(pSfSideBoundaryInsert(pSfSideBoundariesGetRight(bounds), c), c, kSfUndefined, 6.0, kSfUndefined);
  }
  vSfDbSetSideBoundaries(cs.db, bounds);
  // Clipping happens with no design at all, or with setting 0x800000 in the design. A design
  // without that bit turns it off.
  const struct {
    bool design;
    int settings;
    bool clips;
  } cases[] = {{false, 0, true}, {true, 0x800000, true}, {true, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    rec.log.clear();
    // Marks left in the section by the case before must not decide this one.
    cs.section->flags = 0;
    vSfDbSetDesign(cs.db, nullptr);
    SfDesign* d = c.design ? GiveDesign() : nullptr;
    if (d) vSfDesignSetBuildSettings(d, c.settings);
    cs.AddTheo(0, {{-20, 0}, {20, 0}});
    EXPECT_EQ(iSfCalcSectionSurfaces(cs.db, cs.section, cs.TheoId(0)), 1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"surfaces 0 1"}));
    float left = 0.0f, right = 0.0f;
    EXPECT_EQ(boSfSectGetClipDist(cs.section, 1, &left), c.clips);
    EXPECT_EQ(boSfSectGetClipDist(cs.section, 2, &right), c.clips);
    if (c.clips) {
      EXPECT_EQ(left, 8.0f);
      EXPECT_EQ(right, 6.0f);
      // The line from -20 to 20 is cut to -8 and 6, while the stage log shows only the surface
      // itself: the clipping is done by the pass, not by a stage.
      vnt_test::ExpectRows(cs.Theo(0), {{-8, 0}, {6, 0}});
    } else {
      vnt_test::ExpectRows(cs.Theo(0), {{-20, 0}, {20, 0}});
    }
    vSfDesignDelete(&d);
  }
  vSfDbSetDesign(cs.db, nullptr);
}

TEST_F(Driver, GroupSurfaceLineAndDitchSurfaces) {
  SfSectionLine* line = SfSectLineCreate();
  // The line belongs to the test, which hands it in to be filled and frees it afterwards.
  vSfXsBuildGroupSurfaceLine(cs.db, cs.section, nullptr, line, nullptr);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"surfaceGroup 1100 skew 0"}));
  vSfSectLineFree(line);

  rec.log.clear();
  // The failed call must not have run a stage: the log is not cleared before the next call, and it
  // may hold only that call's three entries.
  EXPECT_EQ(iSfXsBuildSurfaceTypes45to47(cs.db, cs.section, nullptr, 1, 0, 0), 0);  // no design data
  GiveDesign();
  EXPECT_EQ(iSfXsBuildSurfaceTypes45to47(cs.db, cs.section, nullptr, 3, 0, 0), 1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"surfaces 45 1", "surfaces 46 1", "surfaces 47 1"}));
}

// Looks at the library's default table without the fixture. The recording table sets this row
// itself, so the Driver tests would still pass if the default one lost it.
TEST(StageTable, SurfacesOnlyPassHasItsRow) {
  EXPECT_EQ(SfCalcDefaultStages().sectionSurfaces, &iSfCalcSectionSurfaces);
}

}  // namespace
