// The pavement, KORVA special-grading and erosion-protection sections: their lines, reading in file
// order with the block rules, the conversion of old thickness values and the older superstructure
// section giving way to the pavement; and one fixture of every key of these and the tunnel sections.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/erosion.h"
#include "design/pavement.h"
#include "design/gradings.h"
#include "roadfile/sfsectkorva.h"
#include "roadfile/sfsecterosion.h"
#include "roadfile/sfsectpave.h"
#include "roadfile/sfsection.h"
#include "support/sfdoc.h"

namespace {

using vnt_test::SfDocTest;

// The undefined value. Files of the current version keep it as read, and the minimum fill height
// holds it when its key is absent from the file.
constexpr double U = -99999.0;

// The expected parts spell out their line breaks, so one match over several lines also proves that
// they are adjacent and in order.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---------------------------------------------------------------------------------------------
// Pavement

class PavementTest : public SfDocTest {
 protected:
  // Creates the table on the first call and hands it to the design; later calls return the same
  // object, so a test can keep adding to it.
  SfPavement* Table() {
    if (!pSfDesignGetPavement(Design())) vSfDesignSetPavement(Design(), SfPavementCreate());
    return pSfDesignGetPavement(Design());
  }
  // Unlike Table, this creates nothing, so a section that was not read is not hidden behind a new
  // empty object.
  const SfPavement* Read() const { return pSfDesignGetPavement(Design()); }
};

// Reads through the getter slot by slot, so the vector has one element for each slot, including
// those the file left out.
std::vector<double> Thickness(const SfPavementSurface* s) {
  std::vector<double> v;
  for (int i = 0; i < kSfPavementSlots; ++i) v.push_back(dSfPavementSurfaceGetThickness(s, i));
  return v;
}

struct ThicknessCase {
  // It becomes part of the generated test name, so it must be unique among the cases and hold only
  // letters and digits.
  const char* name;              // the case's name in the test's name
  const char* version;           // DATAVERSION of the file
  const char* line;              // the THICKNESS line
  std::vector<double> expected;  // the ten slots read
};

void PrintTo(const ThicknessCase& c, std::ostream* os) { *os << "version " << c.version << ": " << c.line; }

class PavementThicknessTest : public PavementTest, public testing::WithParamInterface<ThicknessCase> {};

TEST_P(PavementThicknessTest, ReadsTheTenSlots) {
  const ThicknessCase& c = GetParam();
  // THICKNESS counts only inside a surface, and a surface only inside a package, so both opening
  // lines come before the line under test.
  Load(c.version, {{"PAVEMENT", {":PAVEMENTPACKAGE 1 a", ":PAVEMENTSURFACE 10100", c.line}}});
  const SfPavementSurface* s = pSfPavementPackageFirstSurface(pSfPavementFirstPackage(Read()));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Thickness(s), c.expected);
}

// In the version 6 case, -99999 and -99999.000 both become 999999, while 0.1 and the zeros stay.
// At version 13 the same line keeps the undefined value. Slots missing from the line are filled
// with 0 and not with the undefined value, so the bare THICKNESS of version 6 gives ten zeros with
// nothing to convert.
INSTANTIATE_TEST_SUITE_P(
    Cases, PavementThicknessTest,
    testing::Values(
        // Old files meant "take the next surface inward" by an undefined thickness.
        ThicknessCase{"OldUndefinedMeansNextInward", "6", "THICKNESS -99999 0.1 -99999.000 0 0 0 0 0 0 0.5",
                      {999999.0, 0.1, 999999.0, 0, 0, 0, 0, 0, 0, 0.5}},
        ThicknessCase{"CurrentUndefinedStays", "13", "THICKNESS -99999 0.1 -99999.000 0 0 0 0 0 0 0.5",
                      {U, 0.1, U, 0, 0, 0, 0, 0, 0, 0.5}},
        ThicknessCase{"MissingSlotsAreZero", "13", "THICKNESS 0.05 0.2", {0.05, 0.2, 0, 0, 0, 0, 0, 0, 0, 0}},
        ThicknessCase{"NoValuesAtAll", "6", "THICKNESS", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<ThicknessCase>& info) { return std::string(info.param.name); });

TEST_F(PavementTest, WritesEveryBlockInOrder) {
  SfPavement* t = Table();
  vSfPavementSetCutAfFilling(t, 1);
  vSfPavementSetCutAfMinFill(t, 0.5);
  // The last argument picks the list: 1 is rock, 0 is soil. Rock is inserted first on purpose of
  // the check below, where the soil line still comes first.
  SfPavementSection* rock = pSfPavementInsertSection(t, 20.0, 1);
  rock->to = 30.0;
  rock->package = 2;
  SfPavementSection* soil = pSfPavementInsertSection(t, 0.0, 0);
  soil->to = 20.0;
  soil->package = 1;
  SfPavementPackage* p = pSfPavementAddPackage(t, 1);
  vSfPavementPackageSetName(p, "Asfalt A");
  // Slot 9 is the last of ten and must come out as the last number on its line. Setting the first
  // or last slot, here and below, makes a shifted or shortened row visible.
  p->underMedian[9] = 1;
  p->edgeTerrSlope[1] = -0.5;
  SfPavementSurface* s = pSfPavementPackageAddSurface(p, -10100);
  s->minThick = 0.25;
  vSfPavementSurfaceSetThickness(s, 0, 0.05);
  SfPavementGradLayer* g = pSfPavementPackageAddGradLayer(p, 61);
  g->gradient = 0.1;
  vSfPavementGradLayerSetThinnerExt(g, 1);
  SfPavementSurfEdge* e = pSfPavementPackageAddSurfEdge(p, 10100);
  e->code = 2;
  vSfPavementSurfEdgeSetSlope(e, 9, -1.5);

  const std::string text = Saved("all.sfi");
  // One unbroken string from the table's own keys down to the last edge row, so a key out of place
  // or an extra line between them fails the match. Values left at zero are written out too, such
  // as both numbers of EXCAVATIONSLOPE.
  EXPECT_TRUE(Has(text,
                  "CUTANTIFREEZEFILLING 1\r\nCUTANTIFREEZEMINFILLHEIGHT 0.500\r\n"
                  ":PAVEMENTSECTIONSOIL 0.000 20.000 1\r\n:PAVEMENTSECTIONROCK 20.000 30.000 2\r\n"
                  ":PAVEMENTPACKAGE 1 \"Asfalt A\"\r\nUNDERMEDIAN 0 0 0 0 0 0 0 0 0 1\r\n"
                  "OUTEREDGETOTERRAIN 0 0\r\nOUTEREDGETOTERRAINSLOPE 0.000 -0.500\r\nUSESURFACEEDGE 0 0\r\n"
                  "OUTEREDGETODEEPROCKBLAST 0 0\r\nEXCAVATIONSLOPE 0.000 0.000\r\n"
                  ":PAVEMENTSURFACE -10100\r\nMINTHICKNESS 0.250\r\n"
                  "THICKNESS 0.050 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000\r\n"
                  "MAXTHICKNESS 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000\r\n"
                  ":PAVEMENTGRADUALLYCHANGINGLAYER 61\r\nEXTRAWIDTH 0.000\r\nGRADIENT 0.100\r\n"
                  "TRANSITIONGRADIENT 0.000\r\nTHINNEREXTENSION 1\r\n"
                  ":PAVEMENT_SURFACEEDGE 10100\r\nCODE 2\r\n"
                  "WIDTH 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000\r\n"
                  "SLOPE 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 -1.500\r\n"))
      << text;
  // This flag was not set, and its key is left out, unlike the zero rows inside a package. The
  // appearings block is likewise missing when the table has no such list.
  EXPECT_FALSE(Has(text, "CUTANTIFREEZEDEEPROCKBLAST"));
  EXPECT_FALSE(Has(text, ":PAVEMENTAPPEARINGS"));

  // The name holds a space and is therefore written in quotes; reading must take the quotes off
  // and keep both words.
  SaveAndLoad("back.sfi");
  const SfPavementPackage* back = pSfPavementFirstPackage(Read());
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(sSfPavementPackageGetName(back), "Asfalt A");
}

TEST_F(PavementTest, AppearingsAloneWriteNoSectionAndAreWrittenWithATable) {
  SfPavement* t = Table();
  // An empty list first, then one with an entry: neither is enough for the section to be written.
  // The package added further down is what brings the section, and the appearings with it, into
  // the file.
  vSfPavementSetAppearings(t, SfPavementAppearingsCreate());
  EXPECT_FALSE(Has(Saved("alone.sfi"), "PAVEMENT"));

  SfPavementAppearing* a = pSfPavementAppearingNewBefore(pSfPavementGetAppearings(t), nullptr);
  a->from = 1.5;
  a->to = 2.25;
  a->flag = 1;
  EXPECT_FALSE(Has(Saved("one.sfi"), "PAVEMENT"));
  pSfPavementAddPackage(t, 4);
  // The appearings have four decimals, while the other pavement numbers have three.
  EXPECT_TRUE(Has(Saved("with.sfi"), ":PAVEMENTAPPEARINGS\r\n 1.5000 2.2500 1\r\n"));
}

// The ids, numbers and chainages of what was read, in list order.
std::string Outline(const SfPavement* t) {
  // Puts the whole table into one line, so a single comparison covers content and order. Soil
  // comes before rock, and each package is followed by its surfaces, layers and edges.
  std::string out;
  for (int kind = 0; kind < 2; ++kind)
    for (const SfPavementSection* s = pSfPavementFirstSection(t, kind); s; s = pSfPavementSectionNext(s))
      out += fmt::format("{}:{}-{}/{} ", kind ? "rock" : "soil", s->from, s->to, s->package);
  for (const SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p)) {
    // A package read without a name has a null name, shown as "-".
    out += fmt::format("pkg{}:{} ", p->id, sSfPavementPackageGetName(p) ? sSfPavementPackageGetName(p) : "-");
    for (const SfPavementSurface* s = pSfPavementPackageFirstSurface(p); s; s = pSfPavementSurfaceNext(s))
      out += fmt::format("surf{}/{} ", s->number, s->minThick);
    for (const SfPavementGradLayer* g = pSfPavementPackageFirstGradLayer(p); g; g = pSfPavementGradLayerNext(g))
      out += fmt::format("grad{}/{} ", g->layer, g->gradient);
    for (const SfPavementSurfEdge* e = pSfPavementPackageFirstSurfEdge(p); e; e = pSfPavementSurfEdgeNext(e))
      out += fmt::format("edge{}/{} ", e->surface, e->code);
  }
  // The list exists only when it was set or read, hence the test for null.
  if (const SfPavementAppearings* list = pSfPavementGetAppearings(t))
    for (const SfPavementAppearing* a = pSfPavementAppearingFirst(list); a; a = pSfPavementAppearingNext(a))
      out += fmt::format("app{}-{}/{} ", a->from, a->to, a->flag);
  return out;
}

TEST_F(PavementTest, EqualKeysKeepFileOrderAndBlockKeysNeedTheirBlock) {
  // Sections are ordered by start: 5-10 moves ahead, while 10-20 and 10-15 share a start and keep
  // their file order. Packages 3 b, 3 a and 1 become 1, 3 b, 3 a in the same way. CODE 4 comes
  // before any surface edge and MINTHICKNESS 7 stands inside one, so neither finds its block and
  // both are ignored.
  Load("13", {{"PAVEMENT",
               {"MINTHICKNESS 9", "UNDERMEDIAN 1 1 1 1 1 1 1 1 1 1", ":PAVEMENTSECTIONSOIL 10 20 1",
                ":PAVEMENTSECTIONSOIL 5 10 3", ":PAVEMENTSECTIONSOIL 10 15 2", ":PAVEMENTPACKAGE 3 b",
                "CODE 4", ":PAVEMENTSURFACE 2", "MINTHICKNESS 1", ":PAVEMENTSURFACE 1", ":PAVEMENTSURFACE 2",
                "MINTHICKNESS 2", ":PAVEMENT_SURFACEEDGE 2", "CODE 1", "MINTHICKNESS 7", ":PAVEMENT_SURFACEEDGE 2",
                "CODE 3", ":PAVEMENTGRADUALLYCHANGINGLAYER 60", "GRADIENT 0.5", ":PAVEMENTGRADUALLYCHANGINGLAYER 50",
                "", ":PAVEMENTPACKAGE 3 a", ":PAVEMENTPACKAGE 1", "UNKNOWN 5"}}});
  EXPECT_EQ(Outline(Read()),
            "soil:5-10/3 soil:10-20/1 soil:10-15/2 pkg1:- pkg3:b surf1/0 surf2/1 surf2/2 grad50/0 grad60/0.5 "
            "edge2/1 edge2/3 pkg3:a ");
  // Package 1 sorts first, so the next one is package 3 b.
  const SfPavementPackage* b = pSfPavementPackageNext(pSfPavementFirstPackage(Read()));
  // The row of ones stands before the first package in the file and must not reach a package
  // opened later.
  EXPECT_EQ(iSfPavementPackageGetUnderMedian(b, 0), 0);
}

TEST_F(PavementTest, SecondAppearingsBlockReplacesTheFirst) {
  // The second block starts the list afresh, so 0-10 and 10-20 are gone. The empty line is skipped
  // and " .5 1.5 1" is read. The CUTANTIFREEZEDEEPROCKBLAST key then ends the block, so the row "
  // -1 2 1" belongs to nothing.
  Load("13", {{"PAVEMENT",
               {":PAVEMENTAPPEARINGS", " 0 10 1", " 10 20 0", ":PAVEMENTAPPEARINGS", "", " .5 1.5 1",
                "CUTANTIFREEZEDEEPROCKBLAST 7", " -1 2 1"}}});
  EXPECT_EQ(Outline(Read()), "app0.5-1.5/1 ");
  // The file says 7; a flag that is not zero is held as 1.
  EXPECT_EQ(boSfPavementGetCutAfRockBlast(Read()), 1);
  EXPECT_EQ(dSfPavementGetCutAfMinFill(Read()), U);
}

// A stand-in for the older superstructure section: it is read only where no pavement was found.
int gSuperstructReads = 0;
// Counts its calls and reports success, so the load goes on as with a real section. The section
// list holds its address, which is why it lives at namespace scope.
const SfFileSection kProbeSuperstruct = {
    .name = "SUPERSTRUCT",
    .read = [](SfFileReader&) {
      ++gSuperstructReads;
      return true;
    },
    .unlessFound = "PAVEMENT",
};

TEST_F(PavementTest, AFileWithPavementAndSuperstructReadsThePavementOnly) {
  // The list is a copy, so adding to it inside the loop does not disturb the list being walked.
  std::vector<SfFileSectionEntry> list = SfFileSections();
  for (const SfFileSectionEntry& e : SfFileSections())
    if (std::string(e.section->name) == "PAVEMENT") list.push_back({&kProbeSuperstruct, e.readRank + 5});
  // The probe ranks 5 after the pavement. The pavement is therefore known to be found before the
  // probe's turn comes, even though the test file has SUPERSTRUCT first.
  vSfFileSetSections(list);
  gSuperstructReads = 0;
  Load("13", {{"SUPERSTRUCT", {"X 1"}}, {"PAVEMENT", {":PAVEMENTPACKAGE 1 p"}}});
  EXPECT_EQ(gSuperstructReads, 0);
  EXPECT_NE(pSfPavementFirstPackage(Read()), nullptr);
  // The same section without a pavement beside it: now the probe must run, which shows that the
  // zero above came from the pavement and not from a probe that was never registered.
  Load("13", {{"SUPERSTRUCT", {"X 1"}}});
  EXPECT_EQ(gSuperstructReads, 1);
  // The section list outlives this test, so the probe is taken out before other tests load files.
  vSfFileSetSections({});
}

// ---------------------------------------------------------------------------------------------
// KORVA special gradings

class KorvaTest : public SfDocTest {
 protected:
  // As with the pavement, the object is created once and then reused, and Read below creates
  // nothing.
  SfKorvaGradings* Table() {
    if (!pSfDesignGetKorvaGradings(Design())) vSfDesignSetKorvaGradings(Design(), SfKorvaGradingsCreate());
    return pSfDesignGetKorvaGradings(Design());
  }
  const SfKorvaGradings* Read() const { return pSfDesignGetKorvaGradings(Design()); }
};

TEST_F(KorvaTest, MinThickCodesAreWrittenForLayerTwoWhenNotTheDefault) {
  // The written layer code puts the second number before the first: (1, 2) becomes 21 and (1, 5)
  // becomes 51.
  SfKorvaGrading* two = pSfKorvaGradingAdd(Table(), lSfLayerIdMake(1, 2));
  ASSERT_EQ(two->minThickLeft, iSfCodeFromDoubleSide(3.9999, kSfSideLeft));  // the defaults of a new record
  ASSERT_EQ(two->minThickRight, iSfCodeFromDoubleSide(3.9999, kSfSideRight));
  SfKorvaGrading* other = pSfKorvaGradingAdd(Table(), lSfLayerIdMake(1, 5));
  // A code set on a layer other than 2: it must neither be written nor come back after loading.
  other->minThickLeft = -10100;
  SfKorvaGradingSurf* s = pSfKorvaGradingSurfAppend(&two->right);
  s->end = 1;
  // A reset section has the undefined chainage and serves as a break in the surface; it must be
  // saved as a row like the others.
  SfKorvaGradingSect* c = pSfKorvaGradingSurfNewSect(s, nullptr);
  vSfKorvaGradingSectReset(c);
  // With null as the second argument the new section goes to the end, after the break. The
  // assignment below overwrites the whole struct, so the section's own link is passed back in;
  // otherwise it would lose its place in the list.
  c = pSfKorvaGradingSurfNewSect(s, nullptr);
  *c = SfKorvaGradingSect{c->link, 100.0, 12.5, 3.0, 10200, -99999, -1, 0.25, -0.04, 2, 1.0, 2.0, 0.5};

  const std::string text = Saved("default.sfi");
  // Checked in two parts, so the rest of the break row is left open. The second part shows that
  // the record of layer 51 follows directly after the last row.
  EXPECT_TRUE(Has(text,
                  ":KORVASPECIALGRADINGS 21\r\n:RIGHTSIDE\r\n:KORVASPECIALGRADINGSURFACE 1\r\n -99999.000 ") &&
              Has(text, "\r\n 100.000 12.500 3.000 10200 -99999 -1 0.250 -0.040 2 1.000 2.000 0.500\r\n"
                        ":KORVASPECIALGRADINGS 51\r\n"))
      << text;
  // Record 21 still has its default codes and 51 is another layer, so no code line appears. The
  // left sides hold no surfaces, so their side line is left out.
  EXPECT_FALSE(Has(text, "MINTHICK"));
  EXPECT_FALSE(Has(text, ":LEFTSIDE"));

  SaveAndLoad("back.sfi");
  const SfKorvaGrading* back = pSfKorvaGradingFirst(Read());
  ASSERT_NE(back, nullptr);
  // The file has no code lines, so these values come from the defaults that reading gives a
  // layer-2 record.
  EXPECT_EQ(back->minThickLeft, iSfCodeFromDoubleSide(3.9999, kSfSideLeft));
  EXPECT_EQ(back->minThickRight, iSfCodeFromDoubleSide(3.9999, kSfSideRight));
  const SfKorvaGradingSect* brk = pSfKorvaGradingSurfFirstSect(pSfKorvaGradingSurfFirst(&back->right));
  ASSERT_NE(brk, nullptr);
  EXPECT_EQ(brk->chainage, U);
  EXPECT_EQ(pSfKorvaGradingNext(back)->minThickLeft, -99999);  // another layer keeps no code

  // A layer-2 record of its own codes writes them.
  SfKorvaGrading* mine = pSfKorvaGradingFirst(Table());
  mine->minThickLeft = -20100;
  const std::string own = Saved("own.sfi");
  // The two codes are judged separately: the changed left one is written, the right one still has
  // its default and is left out.
  EXPECT_TRUE(Has(own, ":KORVASPECIALGRADINGS 21\r\nMINTHICKLEFTPCODE -20100\r\n:RIGHTSIDE\r\n")) << own;
  EXPECT_FALSE(Has(own, "MINTHICKRIGHTPCODE"));
}

// Layer code, codes and the sides' surface and section counts of every record.
std::string Outline(const SfKorvaGradings* k) {
  std::string out;
  for (const SfKorvaGrading* g = pSfKorvaGradingFirst(k); g; g = pSfKorvaGradingNext(g)) {
    out += fmt::format("{}[{} {}]", iSfLayerIdToCode(g->layerId), g->minThickLeft, g->minThickRight);
    // The left side comes first, so "()(e0n1e1n1)" means an empty left side and two surfaces on
    // the right with one section each.
    for (const DLinkList* side : {&g->left, &g->right}) {
      out += "(";
      for (const SfKorvaGradingSurf* s = pSfKorvaGradingSurfFirst(side); s; s = pSfKorvaGradingSurfNext(s))
        out += fmt::format("e{}n{}", s->end, iSfKorvaGradingSurfSectCount(s));
      out += ")";
    }
    out += " ";
  }
  return out;
}

TEST_F(KorvaTest, ReadsRecordsSidesAndCodes) {
  // The lines before the first record key are gathered under layer 731. Record 51 ignores both
  // code keys, and its surface without a number gets end 0. In record 21 the right key without a
  // value leaves the default standing; surface 1 with row 7 comes before any side line, and OTHER
  // ends the left side just opened, so neither surface is kept.
  Load("13", {{"KORVASPECIALGRADINGS",
               {":LEFTSIDE", ":KORVASPECIALGRADINGSURFACE 0", " 1", " 2", ":KORVASPECIALGRADINGS 51",
                "MINTHICKLEFTPCODE -20100", ":RIGHTSIDE", ":KORVASPECIALGRADINGSURFACE", " 5 1 1", "MINTHICKRIGHTPCODE 1",
                ":KORVASPECIALGRADINGSURFACE 1", " 6", ":KORVASPECIALGRADINGS 21", "MINTHICKLEFTPCODE -30100",
                "MINTHICKRIGHTPCODE", ":KORVASPECIALGRADINGSURFACE 1", " 7", ":LEFTSIDE", "OTHER",
                ":KORVASPECIALGRADINGSURFACE 1"}}});
  const int right = iSfCodeFromDoubleSide(3.9999, kSfSideRight);
  // The records come out by rising layer code, 21, 51, 731, the reverse of their order in the
  // file.
  EXPECT_EQ(Outline(Read()), fmt::format("21[-30100 {}]()() 51[-99999 -99999]()(e0n1e1n1) 731[-99999 -99999](e0n2)() ",
                                         right));
  // The second record, 51: the first row of its right side, " 5 1 1", which fills only the first
  // three values.
  const SfKorvaGradingSect* c =
      pSfKorvaGradingSurfFirstSect(pSfKorvaGradingSurfFirst(&pSfKorvaGradingNext(pSfKorvaGradingFirst(Read()))->right));
  EXPECT_EQ(c->chainage, 5.0);
  EXPECT_EQ(c->elevation, 1.0);
  EXPECT_EQ(c->width, 1.0);
  // Values missing from a row become 0, not the undefined value, and this holds for codes as well
  // as for measures.
  EXPECT_EQ(c->widthCode, 0);
  EXPECT_EQ(c->beamSlope, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Erosion protection

class ErosionTest : public SfDocTest {
 protected:
  // Gives the design an empty object on the first call; the ranges and packages are then changed
  // through references into it.
  SfErosion* Object() {
    if (!pSfDesignGetErosion(Design())) pSfDesignSetErosion(Design(), SfErosionInit());
    return pSfDesignGetErosion(Design());
  }
  const SfErosion* Read() const { return pSfDesignGetErosion(Design()); }
};

TEST_F(ErosionTest, WritesRangesAndPackagesAndReadsNamesWhole) {
  SfErosion* e = Object();
  // The right range is added first, yet the left one is written first. It gets no package id, and
  // its line ends in 1, the id a new range starts with.
  e->RightRanges().emplace_back(10.0, 20.0);
  e->LeftRanges().emplace_back(0.0, 5.5);
  e->LeftRanges().back().SetPackageId(3);
  SfErosionPackage p;
  p.SetId(3);
  p.SetName("Stein og grus");
  p.SetHeightRestrictionOn(true);
  p.SetHeightRestriction(2.5);
  // Only the second of the two values is set, so the line must read 0.000 -1.000 and keep the
  // first one's place.
  p.SetLowSoilCut2(-1.0);
  p.Heights().emplace_back(0.0, 1.0, 0.3, 0.4);
  e->Packages().push_back(p);
  SfErosionPackage longName;
  // Over 3000 characters with a space near the end: a name cut short or split at the space would
  // differ from the original after loading.
  longName.SetName(std::string(3000, 'n') + " x");
  e->Packages().push_back(longName);

  const std::string text = Saved("all.sfi");
  // The expected text stops at the opening quote of the long name, whose content is compared after
  // loading.
  EXPECT_TRUE(Has(text,
                  ":EROSIONPROTECTLEFT 0.000 5.500 3\r\n:EROSIONPROTECTRIGHT 10.000 20.000 1\r\n"
                  ":EROSIONPROTECTPACKAGE 3 \"Stein og grus\"\r\nHEIGHTTABLERESTRICTION 1 2.500\r\nA 0.000\r\n"
                  "B 0.000\r\nLOWSOILCUT 0.000 -1.000\r\n:EROSIONPROTECTIONHEIGHTENTRY\r\n"
                  " 0.000 1.000 0.300 0.400\r\n:EROSIONPROTECTPACKAGE 1 \""))
      << text.substr(0, 600);

  SaveAndLoad("back.sfi");
  // Ends the test on a wrong count, because the lines below index both packages.
  ASSERT_EQ(Read()->Packages().size(), 2u);
  EXPECT_EQ(Read()->Packages()[0].GetName(), "Stein og grus");
  EXPECT_EQ(Read()->Packages()[1].GetName(), longName.GetName());
  EXPECT_EQ(Read()->Packages()[0].Heights().size(), 1u);
  EXPECT_EQ(Read()->LeftRanges()[0].GetPackageId(), 3);
}

TEST_F(ErosionTest, ReadingReplacesTheObjectAndFillsMissingValuesWithZero) {
  // Content put in beforehand; the empty left ranges and the single package below show that
  // loading does not add to it.
  Object()->LeftRanges().emplace_back(1.0, 2.0);
  Object()->Packages().emplace_back();
  // A 5 and the row of nines come before the first package and are ignored, so A stays 0. The row
  // " 1 2" becomes 1, 2, 0, 0, and the empty line after it does not end the block, so " 3 4 5 6"
  // is the second entry.
  Load("13", {{"EROSIONPROTECTIONS",
               {"A 5", ":EROSIONPROTECTIONHEIGHTENTRY", " 9 9 9 9", ":EROSIONPROTECTRIGHT 7 8",
                ":EROSIONPROTECTPACKAGE 4 plain", "B 1.5", ":EROSIONPROTECTIONHEIGHTENTRY", " 1 2", "", " 3 4 5 6",
                "LOWSOILCUT 0.5", "HEIGHTTABLERESTRICTION 2"}}});
  const SfErosion* e = Read();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->LeftRanges().empty());
  ASSERT_EQ(e->RightRanges().size(), 1u);
  // The line has no id, and reading gives 0, not the 1 that a newly made range has.
  EXPECT_EQ(e->RightRanges()[0].GetPackageId(), 0);
  ASSERT_EQ(e->Packages().size(), 1u);
  const SfErosionPackage& p = e->Packages()[0];
  EXPECT_EQ(p.GetId(), 4);
  EXPECT_EQ(p.GetName(), "plain");
  EXPECT_EQ(p.GetA(), 0.0);
  EXPECT_EQ(p.GetB(), 1.5);
  EXPECT_EQ(p.GetLowSoilCut1(), 0.5);
  EXPECT_EQ(p.GetLowSoilCut2(), 0.0);
  // HEIGHTTABLERESTRICTION 2 has a flag that is not zero, so the restriction is on, and the
  // missing height is read as 0.
  EXPECT_TRUE(p.GetHeightRestrictionOn());
  EXPECT_EQ(p.GetHeightRestriction(), 0.0);
  ASSERT_EQ(p.Heights().size(), 2u);
  EXPECT_EQ(p.Heights()[0].GetUpper(), 2.0);
  EXPECT_EQ(p.Heights()[0].GetValue1(), 0.0);
  EXPECT_EQ(p.Heights()[0].GetValue2(), 0.0);
  EXPECT_EQ(p.Heights()[1].GetValue2(), 6.0);

  // The object read directly is emptied first too; a null object is left alone.
  vSfFileReadErosionProtections(nullptr, nullptr, nullptr);
}

TEST_F(ErosionTest, AnEmptyObjectWritesNoSection) {
  // Called for its effect: the design now holds an erosion object, but one without ranges or
  // packages.
  Object();
  EXPECT_FALSE(Has(Saved("empty.sfi"), "EROSIONPROTECTIONS"));
}

}  // namespace

namespace {

// Every key of the pavement, KORVA special-grading, erosion, tunnel-data and tunnel-block sections, saved, loaded
// and saved again.
TEST_F(SfDocTest, EveryKeyOfTheDesignSectionsSavesToTheSameBytesAgain) {
  // The lines must be spelled exactly as the writer gives them, with its key order, decimals and
  // quotes, because each body is searched for as it stands. Some lists are out of order on purpose
  // of keeping file order: tunnel sections at 100, 150 and 120, and block inserts at 250.25 before
  // 100. A new key belongs here in its written form.
  const std::vector<vnt_test::SectionText> sections = {
      {"PAVEMENT",
       {"CUTANTIFREEZEFILLING 1", "CUTANTIFREEZEMINFILLHEIGHT 0.750", "CUTANTIFREEZEDEEPROCKBLAST 1",
        ":PAVEMENTSECTIONSOIL 0.000 100.000 1", ":PAVEMENTSECTIONSOIL 100.000 250.500 2",
        ":PAVEMENTSECTIONROCK 0.000 250.500 2", ":PAVEMENTPACKAGE 1 \"Asfalt A\"",
        "UNDERMEDIAN 1 0 1 0 1 0 1 0 1 0", "OUTEREDGETOTERRAIN 1 0", "OUTEREDGETOTERRAINSLOPE -0.500 0.250",
        "USESURFACEEDGE 0 1", "OUTEREDGETODEEPROCKBLAST 1 1", "EXCAVATIONSLOPE 2.000 -2.000",
        ":PAVEMENTSURFACE -10100", "MINTHICKNESS 0.150",
        "THICKNESS 0.040 0.060 999999.000 -99999.000 0.000 0.000 0.000 0.000 0.000 1.250",
        "MAXTHICKNESS 0.100 0.100 0.100 0.100 0.100 0.100 0.100 0.100 0.100 0.100", ":PAVEMENTSURFACE 10100",
        "MINTHICKNESS -99999.000",
        "THICKNESS 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000",
        "MAXTHICKNESS 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000",
        ":PAVEMENTGRADUALLYCHANGINGLAYER 60", "EXTRAWIDTH 0.500", "GRADIENT 0.100", "TRANSITIONGRADIENT 0.020",
        "THINNEREXTENSION 1", ":PAVEMENT_SURFACEEDGE 10100", "CODE 4",
        "WIDTH 1.000 2.000 3.000 4.000 5.000 6.000 7.000 8.000 9.000 10.000",
        "SLOPE -1.000 -2.000 -3.000 -4.000 -5.000 -6.000 -7.000 -8.000 -9.000 -10.000", ":PAVEMENTPACKAGE 2 p2",
        "UNDERMEDIAN 0 0 0 0 0 0 0 0 0 0", "OUTEREDGETOTERRAIN 0 0", "OUTEREDGETOTERRAINSLOPE 0.000 0.000",
        "USESURFACEEDGE 0 0", "OUTEREDGETODEEPROCKBLAST 0 0", "EXCAVATIONSLOPE 0.000 0.000", ":PAVEMENTAPPEARINGS",
        " 0.0000 50.0000 1", " 50.0000 75.1250 0"}},
      {"EROSIONPROTECTIONS",
       {":EROSIONPROTECTLEFT 0.000 100.000 2", ":EROSIONPROTECTRIGHT 10.000 20.000 1",
        ":EROSIONPROTECTPACKAGE 2 \"Stein og grus\"", "HEIGHTTABLERESTRICTION 1 2.500", "A 0.300", "B -0.200",
        "LOWSOILCUT 1.000 2.000", ":EROSIONPROTECTIONHEIGHTENTRY", " 0.000 1.000 0.300 0.400",
        " 1.000 3.000 0.500 0.600", ":EROSIONPROTECTPACKAGE 1 gress", "HEIGHTTABLERESTRICTION 0 0.000", "A 0.000",
        "B 0.000", "LOWSOILCUT 0.000 0.000", ":EROSIONPROTECTIONHEIGHTENTRY"}},
      {"KORVASPECIALGRADINGS",
       {":KORVASPECIALGRADINGS 21", "MINTHICKLEFTPCODE -20100", "MINTHICKRIGHTPCODE 20100", ":LEFTSIDE",
        ":KORVASPECIALGRADINGSURFACE 0", " 10.000 12.500 3.000 10200 -99999 -1 0.250 -0.040 2 1.000 2.000 0.500",
        " -99999.000 0.000 0.000 0 0 0 0.000 0.000 0 0.000 0.000 0.000",
        " 30.000 12.000 3.500 10200 4 1 0.000 5.000 1 0.000 0.000 0.000", ":RIGHTSIDE",
        ":KORVASPECIALGRADINGSURFACE 1", " 10.000 1.000 2.000 3 4 5 6.000 7.000 8 9.000 10.000 11.000",
        ":KORVASPECIALGRADINGS 731", ":RIGHTSIDE", ":KORVASPECIALGRADINGSURFACE 0"}},
      {"TUNNELDATA",
       {"INTERPOLMETHOD 2", "ROADBEDLAYERNO 3", ":TUNNELSECTION 100.0000 \"T 1\"", ":TUNNELSECTION 150.0000 -",
        ":TUNNELSECTION 120.0000 \"\"", ":TUNNELROTATION 110.0000 10100 -0.2500", ":TUNNELPACKAGE \"T 1\"",
        ":TUNNELSTANARD", "DESCR \"T9 5\"", "TOTALWIDTH 9.500", "LANEWIDTH 3.500", "CENTREDISTHR 1.250",
        "CENTREHEIGHTWR 2.000", "WALLRADIUS -99999.000", "CENTREHEIGHTHR 1.500", "HANGRADIUS 5.100",
        "VERTICALSIDE 1 0", ":TUNNELSURFACES 301", "CLIPLAYER 52", "ROTATIONMETHOD 2", "STARTTYPE 1",
        "STARTLAYERNOOREXTRALINE 3.0000", "STARTPCODE2 1.5000", "STARTXOFFSET 0.2500", "STARTYOFFSET -0.5000",
        " -10100 -4.5000 0.0000 0.0000 0 0", " -10200 -4.5000 4.0000 5.2500 2 7", ":TUNNELSURFACES 311",
        "STARTTYPE 0", ":TUNNELPACKAGE bare", ":TUNNELSURFACES 301", "STARTTYPE 2",
        "STARTLAYERNOOREXTRALINE 4.0000"}},
      {"TUNNELBLOCKS",
       {":TUNNELBLOCK \"Portal A\"", "TEMPLATECHAIN 1000.5000", "INTERPOLMETHOD 1", "ROADBEDLAYERNO -2",
        ":TUNNELSECTION 0.0000 p", ":TUNNELPACKAGE p", ":TUNNELSTANARD", "TOTALWIDTH 8.000", "LANEWIDTH 3.000",
        "CENTREDISTHR 0.000", "CENTREHEIGHTWR 0.000", "WALLRADIUS 0.000", "CENTREHEIGHTHR 0.000",
        "HANGRADIUS 0.000", "VERTICALSIDE 0 0", ":TUNNELSURFACES 301", "STARTTYPE 0",
        " 10100 1.0000 2.0000 0.0000 0 0", ":TUNNELBLOCK b", "TEMPLATECHAIN 0.0000", "INTERPOLMETHOD 4",
        "ROADBEDLAYERNO 0"}},
      {"TUNNELBLOCKINSERTS", {":BLOCKINSERT 250.2500 \"Portal A\"", ":BLOCKINSERT 100.0000 b"}},
  };
  // Version 13, at which the thickness -99999.000 is not converted and can stand beside 999999.000
  // in one row.
  Load("13", sections);
  const std::string first = SaveAndLoad("first.sfi");
  // Without this check a key lost in the first load would be missing from both saved files, and
  // the comparison at the end would still pass.
  for (const vnt_test::SectionText& s : sections) {
    std::string body;
    for (const std::string& l : s.second) body += l + "\r\n";
    EXPECT_TRUE(Has(first, body)) << s.first << "\n" << first;
  }
  // The database now holds what was read from the first file, so this save closes the circle from
  // text to objects and back.
  EXPECT_EQ(Saved("second.sfi"), first);
}

}  // namespace
