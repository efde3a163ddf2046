// The section clipboard: every pair round-trips a hand-written section through paste, copy and paste
// again; empty tables, null tables and foreign clipboard texts; the section set's document.
#include "roadfile/sectionclip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "design/closedditch.h"
#include "design/gradings.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "design/sideboundary.h"
#include "design/surfborderline.h"
#include "design/surfgen.h"
#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "foundation/clipboard.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/layerid.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roadfile/asciidoc.h"
#include "vx2gr.h"

namespace {

// Gives an empty string when there is no block to fetch as well as when the block is empty, so a
// missing copy shows up in a test as a text that lacks the expected lines, not as an error here.
std::string ClipText() {
  char* data = nullptr;
  int size = 0;
  if (!boClipGetBlock(nullptr, &data, &size)) return "";
  std::string text(data, static_cast<size_t>(size));
  // The block comes from the C heap and belongs to the caller, so it is released with std::free
  // once the string holds its own copy of the bytes.
  std::free(data);
  return text;
}

// A failed ASSERT_TRUE returns from the enclosing function, which therefore has to be void. It
// marks the test as failed but leaves this helper alone, so the calling test carries on with
// whatever the clipboard held before.
void PutText(const std::string& text) { ASSERT_TRUE(boClipPutBlock(nullptr, text.data(), static_cast<int>(text.size()))); }

// Puts a document of the type with one text section of those lines on the clipboard.
void PutDocument(const char* type, const std::string& section, const std::vector<std::string>& body) {
  AfDoc* doc = AfDocCreate(nullptr);
  vAfDocSetType(doc, type);
  AfSect* s = pAfSectAdd(doc, section.c_str(), kAfKindText);
  boAfDocWriteHeader(doc);
  for (const std::string& l : body) boAfSectWriteLine(doc, s, l.c_str());
  vAfDocFlush(doc);
  const char* text = nullptr;
  // The flush comes before the text is asked for, and the text is copied into a string before the
  // document is closed, so nothing here reads the pointer after vAfDocClose.
  const long n = lAfDocGetTextLen(doc, &text);
  PutText(std::string(text, static_cast<size_t>(n)));
  vAfDocClose(doc);
}

// Demands a line end on both sides, so a part of a line does not match: " 10 49" is not found in "
// 10 49 70000 -1.25 3". For the same reason the very first line of a text cannot match, and
// neither can a last line without its line end.
bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

// One clipboard pair, its section as hand-written and a line its copy must hold.
struct Pair {
  // The bare name, without brackets or prefix; the tests put "[+O_" and "]" around it when they
  // look for it in a copy.
  std::string section;
  std::vector<std::string> body;
  // Compared character by character through HasLine, so it must be spelled as the copy writes it,
  // down to the leading blank and the number of decimals.
  std::string probe;
  bool isSet = false;  // the section set: copied even when empty (see SectionSetsPasteWithTheirMassLines)
  // Pastes the clipboard into a fresh table (null with nullTable), reports the paste's result, then
  // copies that table back to the clipboard and gives the copy's result.
  std::function<bool(bool nullTable, bool* pasted)> pasteThenCopy;
};

// Wraps four functions over one table type in a Pair that no longer depends on the type, so that
// different tables fit in one vector. The calls name T explicitly; that lets captureless lambdas
// convert to the function pointers, which deduction of T would not allow.
template <class T>
Pair MakePair(std::string section, std::vector<std::string> body, std::string probe, T* (*make)(),
              void (*drop)(T*), bool (*copy)(const T*), bool (*paste)(T*)) {
  // The values follow the order of the fields, so false is isSet and nullptr holds the place of
  // pasteThenCopy until the next statement fills it.
  Pair p{std::move(section), std::move(body), std::move(probe), false, nullptr};
  // Captures by value, because the function pointers are parameters of MakePair and the stored
  // function is called long after it has returned.
  p.pasteThenCopy = [=](bool nullTable, bool* pasted) {
    T* t = nullTable ? nullptr : make();
    *pasted = paste(t);
    // Runs whether or not the paste succeeded. After a refused paste the clipboard thus receives
    // the copy of a still empty table, which the tests use to see that nothing got in. It also
    // means that each successful call replaces the text it has just pasted.
    const bool copied = copy(t);
    if (t) drop(t);
    return copied;
  };
  return p;
}

// Adapts a delete function that takes the address of the pointer to the plain pointer form
// MakePair expects. The address passed is that of the local parameter, so the caller's own pointer
// is not reset and must not be used afterwards.
template <class T, void (*Delete)(T**)>
void DropVia(T* t) {
  Delete(&t);
}

// Fits the paste of section sets, which has two further output arguments, to the one-argument form
// of the other tables; both outputs are left out with null.
bool PasteSections(SfSectionSet* set) { return boSfClipPasteSections(set, nullptr, nullptr); }

// Built anew on each call, so the tests share no state through it. SURFGEN appears twice, once for
// the whole list and once for the reference heights alone, so the section name by itself does not
// identify a pair.
std::vector<Pair> Pairs() {
  Pair sets = MakePair<SfSectionSet>(
      "CROSSECTIONS",
      {":CHAIN 100.0000", "CLRANG 1000.00000 2000.00000 10.250 11.500 0.750000 -0.125", "MASS", " 11 12.75 0.5",
       "LAYER 12", " -10 49.5 -70000", " 10 49 70000 -1.25 3"},
      " 10 49 70000 -1.25 3", SfSectsCreate, DropVia<SfSectionSet, vSfSectsFree>, boSfClipCopySections,
      PasteSections);
  // Set afterwards, since MakePair has no argument for it and leaves it false.
  sets.isSet = true;
  return {
      sets,
      MakePair<SfSurfGenList>("SURFGEN",
                              {":SURFACES 11", ":SURFACEREFHEIGHTS", " 10.0000 5.2500", ":SURFACE 1",
                               "DESCR \"edge left\"", " 0 3.5 -0.03 0", " 100 3.5 -0.03 1"},
                              " 100 3.5 -0.03 1", SfSurfGenCreate, DropVia<SfSurfGenList, vSfSurfGenDelete>,
                              boSfClipCopySurfGen, boSfClipPasteSurfGen),
      MakePair<SfSurfRefHeights>("SURFGEN", {" 10.0000 5.2500", " 20.0000 6.0000"}, " 20.0000 6.0000",
                                 SfSurfRefHeightsCreate, DropVia<SfSurfRefHeights, vSfSurfRefHeightsDelete>,
                                 boSfClipCopySurfGenValues, boSfClipPasteSurfGenValues),
      MakePair<SfPavement>("PAVEMENT",
                           {":PAVEMENTSECTIONSOIL 0.000 20.000 1", ":PAVEMENTPACKAGE 1 \"Asfalt A\"",
                            ":PAVEMENTSURFACE -10100", "MINTHICKNESS 0.250"},
                           ":PAVEMENTSECTIONSOIL 0.000 20.000 1", SfPavementCreate,
                           DropVia<SfPavement, vSfPavementDelete>, boSfClipCopyPavement, boSfClipPastePavement),
      MakePair<SfMassTypeRangeList>("CHAINRANGES", {" 0.0000 100.0000 1 0", " 150.0000 200.0000 0 1"},
                                    " 150.0000 200.0000 0 1", SfMassTypeRangesCreate, vSfMassTypeRangesFree,
                                    boSfClipCopyChainRanges, boSfClipPasteChainRanges),
      MakePair<SfClosedDitches>("CLOSEDDITCHES",
                                {":CLOSEDDITCH 11", ":CLOSEDDITCH_CHAIN 10.0000 1", " 0.500 -1.250", " 1.000 -1.500"},
                                " 1.000 -1.500", SfClosedDitchesCreate, DropVia<SfClosedDitches, vSfClosedDitchesDelete>,
                                boSfClipCopyClosedDitches, boSfClipPasteClosedDitches),
      MakePair<SfKorvaGradings>(
          "KORVASPECIALGRADINGS",
          {":KORVASPECIALGRADINGS 731", ":LEFTSIDE", ":KORVASPECIALGRADINGSURFACE 1",
           " 10.000 5.000 3.000 10100 0 1 0.000 -0.500 0 0.000 0.000 0.000"},
          " 10.000 5.000 3.000 10100 0 1 0.000 -0.500 0 0.000 0.000 0.000", SfKorvaGradingsCreate,
          DropVia<SfKorvaGradings, vSfKorvaGradingsDelete>, boSfClipCopyKorvaGradings, boSfClipPasteKorvaGradings),
      MakePair<SfSideBoundaries>("SIDEBOUNDARIES",
                                 {":LEFTSIDE", " 10.000 10100 5.000 3", ":RIGHTSIDE", " 20.000 -99999 2.500 -99999"},
                                 " 20.000 -99999 2.500 -99999", SfSideBoundariesCreate,
                                 DropVia<SfSideBoundaries, vSfSideBoundariesDelete>, boSfClipCopySideBoundaries,
                                 boSfClipPasteSideBoundaries),
      MakePair<SfSurfBorderLines>("SURFACEBORDERLINES", {" 10100 0.0000 100.0000 1 3 -99999"},
                                  " 10100 0.0000 100.0000 1 3 -99999", SfSurfBorderLinesCreate,
                                  DropVia<SfSurfBorderLines, vSfSurfBorderLinesDelete>, boSfClipCopySurfBorderLines,
                                  boSfClipPasteSurfBorderLines),
      MakePair<SfFillDitches>("FILLDITCHES", {":LEFTSIDE", " 0.000 50.000", ":RIGHTSIDE", " 10.000 20.000"},
                              " 10.000 20.000", SfFillDitchesCreate, DropVia<SfFillDitches, vSfFillDitchesDelete>,
                              boSfClipCopyFillDitches, boSfClipPasteFillDitches),
      MakePair<SfTunnelData>("TUNNELDATA",
                             {"INTERPOLMETHOD 1", "ROADBEDLAYERNO 2", ":TUNNELSECTION 100.0000 T1",
                              ":TUNNELROTATION 100.0000 10100 0.0200", ":TUNNELPACKAGE T1"},
                             ":TUNNELROTATION 100.0000 10100 0.0200", SfTunnelDataCreate,
                             DropVia<SfTunnelData, vSfTunnelDataFree>, boSfClipCopyTunnelData, boSfClipPasteTunnelData),
      MakePair<SfTunnelBlockList>(
          "TUNNELBLOCKS",
          {":TUNNELBLOCK B1", "TEMPLATECHAIN 10.0000", "INTERPOLMETHOD 0", ":TUNNELSECTION 100.0000 T1"},
          ":TUNNELSECTION 100.0000 T1", [] { return new SfTunnelBlockList; },
          [](SfTunnelBlockList* b) { delete b; }, boSfClipCopyTunnelBlocks, boSfClipPasteTunnelBlocks),
  };
}

TEST(SectionClip, EveryPairRoundTrips) {
  for (const Pair& p : Pairs()) {
    // The probe is part of the trace because two pairs have the section SURFGEN.
    SCOPED_TRACE(p.section + " / " + p.probe);
    PutDocument("sfi", p.section, p.body);
    bool pasted = false;
    ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
    EXPECT_TRUE(pasted);
    // Kept as the reference for the second round. The hand-written body is not compared as a
    // whole, as the copy may spell or complete it differently; just the probe line has to appear
    // unchanged.
    const std::string first = ClipText();
    EXPECT_NE(first.find("_FILETYPE sfi"), std::string::npos);
    EXPECT_TRUE(HasLine(first, "[+O_" + p.section + "]")) << first;
    EXPECT_TRUE(HasLine(first, p.probe)) << first;
    // The copy pasted into a fresh table and copied again gives the same text.
    ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
    EXPECT_TRUE(pasted);
    EXPECT_EQ(ClipText(), first);
  }
}

TEST(SectionClip, EmptyTablesAndForeignTexts) {
  for (const Pair& p : Pairs()) {
    SCOPED_TRACE(p.section + " / " + p.probe);
    bool pasted = true;
    // A fresh table and a null one copy as an "sfi" document without sections, which pastes as 0.
    for (bool nullTable : {false, true}) {
      // An empty section set still copies its section, which then pastes successfully, and a null
      // set is not copied at all, so neither expectation below fits it. SectionSetEdges covers
      // both cases.
      if (p.isSet) break;
      // Replaces the text left by the round before, which could be a valid document and would fill
      // the table that is meant to stay empty. It also ensures that the "_FILETYPE sfi" found
      // below was written by this copy.
      PutText("x");
      ASSERT_TRUE(p.pasteThenCopy(nullTable, &pasted));
      EXPECT_FALSE(pasted);
      const std::string text = ClipText();
      EXPECT_NE(text.find("_FILETYPE sfi"), std::string::npos);
      EXPECT_EQ(text.find("[O_"), std::string::npos) << text;
      // Pastes the section-less document that the call above has just put on the clipboard.
      ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
      EXPECT_FALSE(pasted);
    }
    // Texts that are no document of this section give 0 and leave the table empty.
    struct Foreign {
      const char* type;
      std::string section;
    };
    // One condition is broken at a time: first the type is wrong and the section right, then the
    // other way round. The body is the pair's own in both, so a refusal can come only from the
    // type or the section name.
    for (const Foreign& f : {Foreign{"sfx", p.section}, Foreign{"sfi", "OTHER"}}) {
      PutDocument(f.type, f.section, p.body);
      ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
      EXPECT_FALSE(pasted) << f.type << " " << f.section;
      // Looks for "[+" and not for "[O_", because an empty section set does write an "[O_...]"
      // line in its copy.
      EXPECT_EQ(ClipText().find("[+"), std::string::npos);  // the table stayed empty
    }
    // Has a bracketed section line and an end line but does not start with the "[VNTFILE_ASCII]"
    // line of a real document.
    PutText("no document\r\n[O_X]\r\n[END]\r\n");
    ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
    EXPECT_FALSE(pasted);
    // The type compares without regard to case; a null table is never pasted into.
    PutDocument("SFI", p.section, p.body);
    // The result of the copy is ignored because it differs between the pairs: a null section set
    // gives false, the other null tables give true.
    p.pasteThenCopy(true, &pasted);
    EXPECT_FALSE(pasted);
    // Has to be put again, as copying a null table replaces the document for all pairs but the
    // set.
    PutDocument("SFI", p.section, p.body);
    ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
    EXPECT_TRUE(pasted);
  }
}

// A 2D host line of two points with the id.
GrLine* HostLine(long id, double x) {
  GrLine* l = LiLineCreate(0, 0, 0);
  vLiLineSetID(nullptr, l, id);
  LiLineAddP(l, nullptr, GeoPoint3d{x, 1.0, 0.0});
  LiLineAddP(l, nullptr, GeoPoint3d{x + 2.0, 3.5, 0.0});
  return l;
}

// Uses 0 for a missing line, which works because the test's own ids start at 101.
long LineId(const GrLine* l) { return l ? lLiLineGetID(l) : 0; }

TEST(SectionClip, SectionSetsPasteWithTheirMassLines) {
  struct Case {
    // Selects the section written: 0 gives CROSSECTIONS and 1 gives LONGSECTIONS.
    uint32_t mode;
    bool locked;
    const char* section;
    // Null where no section is locked; the mass line section is then not looked for.
    const char* masses;
    // The name of the other mode's section, without brackets so that the search rejects it in
    // whatever form it is written.
    const char* absent;
  };
  for (const Case& c : {Case{0, false, "[O_CROSSECTIONS]", nullptr, "LONGSECTIONS"},
                        Case{1, true, "[O_LONGSECTIONS]", "[L_LSECTSMASSESLINES]", "CROSSECTIONS"},
                        Case{0, true, "[O_CROSSECTIONS]", "[L_CSECTSMASSESLINES]", "LONGSECTIONS"}}) {
    SCOPED_TRACE(c.section);
    SfSectionSet* set = SfSectsCreate();
    set->mode = c.mode;
    // Incremented before use: the section at 10.0 gets 101 and 102 for mass type 3 and 103 for
    // type 4, the section at 30.0 gets 104, 105 and 106.
    long id = 100;
    for (double chainage : {10.0, 30.0}) {
      SfSection* s = pSfSectsAddSection(set, nullptr, chainage);
      SfSectionMass* m = pSfSectAddMass(s, nullptr, 3);
      m->value1 = 1.5;
      m->exactLine = HostLine(++id, chainage);
      m->secondLine = HostLine(++id, chainage);
      // Type 4 gets a second line but no exact line, so a paste that mixed up the two kinds would
      // be noticed.
      pSfSectAddMass(s, nullptr, 4)->secondLine = HostLine(++id, chainage);
      SfSectionLine* l = pSfSectAddLine(s, nullptr, lSfLayerIdMake(2, 1));
      pSfSectLineInsertPtValues(l, nullptr, -5.0f, 10.0f, 10100);
      pSfSectLineInsertPtValues(l, nullptr, 5.0f, 10.5f, -10100);
    }
    SfSection* second = pSfSectGetNext(pSfSectsGetFirst(set));
    // Just the section at 30.0 is locked, while both have host lines, so the test can tell the two
    // treatments apart.
    if (c.locked) vSfSectSetFlag(second, kSfSectLocked, 1);
    ASSERT_TRUE(boSfClipCopySections(set));
    const std::string text = ClipText();
    // Searching backwards from position 0 can match only at the very start, a place HasLine cannot
    // check.
    EXPECT_EQ(text.rfind("[VNTFILE_ASCII]", 0), 0u);
    EXPECT_TRUE(HasLine(text, "_FILETYPE sfi"));
    EXPECT_TRUE(HasLine(text, "RELTOVERLINE 0"));
    EXPECT_TRUE(HasLine(text, "LAYERONLY 1"));
    EXPECT_TRUE(HasLine(text, c.section)) << text;
    if (c.masses) {
      EXPECT_TRUE(HasLine(text, c.masses)) << text;
    }
    EXPECT_EQ(text.find(c.absent), std::string::npos);
    EXPECT_EQ(iSfSectsGetCount(set), 2);  // the set stays the caller's, unchanged

    SfSectionSet* back = SfSectsCreate();
    // Starts from the opposite mode, and rel and layerOnly start from -1, so the values expected
    // below can only have been set by the paste.
    back->mode = 1 - c.mode;
    int rel = -1, layerOnly = -1;
    ASSERT_TRUE(boSfClipPasteSections(back, &rel, &layerOnly));
    EXPECT_EQ(rel, 0);
    EXPECT_EQ(layerOnly, 1);
    EXPECT_EQ(back->mode, c.mode);
    // Has to hold even though sections that are not locked come back without their host lines;
    // those lines are therefore checked separately below.
    EXPECT_TRUE(boSfSectsEqual(set, back, 1e-5));
    // Only the locked section's entries get their lines back, each on the entry of its mass type.
    const SfSection* first = pSfSectsGetFirst(back);
    const SfSection* locked = pSfSectGetNext(first);
    EXPECT_EQ(pSfSectFindMass(first, 3)->exactLine, nullptr);
    // In the order exact and second line of type 3, then exact and second line of type 4. The 0 is
    // the exact line that type 4 was never given.
    const std::vector<long> want = c.locked ? std::vector<long>{104, 105, 0, 106} : std::vector<long>{0, 0, 0, 0};
    EXPECT_EQ((std::vector<long>{LineId(pSfSectFindMass(locked, 3)->exactLine),
                                 LineId(pSfSectFindMass(locked, 3)->secondLine),
                                 LineId(pSfSectFindMass(locked, 4)->exactLine),
                                 LineId(pSfSectFindMass(locked, 4)->secondLine)}),
              want);
    ASSERT_TRUE(boSfClipCopySections(back));
    // The pasted set lacks the host lines of the sections that are not locked, so equal texts also
    // show that those lines leave no trace in a copy.
    EXPECT_EQ(ClipText(), text);
    vSfSectsFree(&back);
    vSfSectsFree(&set);
  }
}

TEST(SectionClip, SectionSetEdges) {
  // A set without sections copies its (empty) section, which pastes as 1 and adds nothing.
  SfSectionSet* empty = SfSectsCreate();
  empty->mode = 1;
  ASSERT_TRUE(boSfClipCopySections(empty));
  EXPECT_TRUE(HasLine(ClipText(), "[O_LONGSECTIONS]"));
  SfSectionSet* set = SfSectsCreate();
  ASSERT_TRUE(boSfClipPasteSections(set, nullptr, nullptr));
  EXPECT_EQ(iSfSectsGetCount(set), 0);
  // The mode follows from the name of the section, even with no section inside to paste.
  EXPECT_EQ(set->mode, 1u);
  // An "sfi" document without either section leaves the set and its mode alone.
  PutDocument("sfi", "SURFGEN", {":SURFACES 11"});
  int rel = -1;
  EXPECT_FALSE(boSfClipPasteSections(set, &rel, nullptr));
  // Still the 1 taken over from the paste before, so the refused document has not reset it.
  EXPECT_EQ(set->mode, 1u);
  // Unlike the other tables, whose null copies as a document without sections, a null set is
  // refused.
  EXPECT_FALSE(boSfClipCopySections(nullptr));
  EXPECT_FALSE(boSfClipPasteSections(nullptr, nullptr, nullptr));
  vSfSectsFree(&set);
  vSfSectsFree(&empty);
}

// The road database's copy of one section line arrives whole: one section at chainage -99999 with
// the line.
TEST(SectionClip, SectionLineCopyPastesBack) {
  SfSectionSet* src = SfSectsCreate();
  // The source section lies at 50.0, which must not turn up in the pasted set: the copy of a
  // single line does not carry the chainage of its section.
  SfSectionLine* line = pSfSectAddLine(pSfSectsAddSection(src, nullptr, 50.0), nullptr, lSfLayerIdMake(3, 7));
  pSfSectLineInsertPtValues(line, nullptr, -4.0f, 1.25f, -10100);
  pSfSectLineInsertPtValues(line, nullptr, 4.0f, 1.5f, 10100);
  vSfSectLineCopyToClipboard(line);
  SfSectionSet* set = SfSectsCreate();
  ASSERT_TRUE(boSfClipPasteSections(set, nullptr, nullptr));
  // Stops the test here, since the section fetched next is dereferenced.
  ASSERT_EQ(iSfSectsGetCount(set), 1);
  const SfSection* s = pSfSectsGetFirst(set);
  EXPECT_DOUBLE_EQ(s->chainage, -99999.0);
  const SfSectionLine* back = pSfSectGetFirstLine(s);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->id, line->id);
  EXPECT_EQ(iSfSectLineCountPts(back), 2);
  // The height of the point inserted at -4.0; 1.5 would mean that the two points had changed
  // places.
  EXPECT_FLOAT_EQ(pSfSectLineGetFirstPt(back)->height, 1.25f);
  vSfSectsFree(&set);
  // Freed last, because line belongs to this set and its id is still read in the comparison above.
  vSfSectsFree(&src);
}

}  // namespace
