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
#include "roaddb/sectionset.h"
#include "roadfile/asciidoc.h"

namespace {

std::string ClipText() {
  char* data = nullptr;
  int size = 0;
  if (!boClipGetBlock(nullptr, &data, &size)) return "";
  std::string text(data, static_cast<size_t>(size));
  std::free(data);
  return text;
}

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
  const long n = lAfDocGetTextLen(doc, &text);
  PutText(std::string(text, static_cast<size_t>(n)));
  vAfDocClose(doc);
}

bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

// One clipboard pair, its section as hand-written and a line its copy must hold.
struct Pair {
  std::string section;
  std::vector<std::string> body;
  std::string probe;
  // Pastes the clipboard into a fresh table (null with nullTable), reports the paste's result, then
  // copies that table back to the clipboard and gives the copy's result.
  std::function<bool(bool nullTable, bool* pasted)> pasteThenCopy;
};

template <class T>
Pair MakePair(std::string section, std::vector<std::string> body, std::string probe, T* (*make)(),
              void (*drop)(T*), bool (*copy)(const T*), bool (*paste)(T*)) {
  Pair p{std::move(section), std::move(body), std::move(probe), nullptr};
  p.pasteThenCopy = [=](bool nullTable, bool* pasted) {
    T* t = nullTable ? nullptr : make();
    *pasted = paste(t);
    const bool copied = copy(t);
    if (t) drop(t);
    return copied;
  };
  return p;
}

template <class T, void (*Delete)(T**)>
void DropVia(T* t) {
  Delete(&t);
}

std::vector<Pair> Pairs() {
  return {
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
    SCOPED_TRACE(p.section + " / " + p.probe);
    PutDocument("sfi", p.section, p.body);
    bool pasted = false;
    ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
    EXPECT_TRUE(pasted);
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
      PutText("x");
      ASSERT_TRUE(p.pasteThenCopy(nullTable, &pasted));
      EXPECT_FALSE(pasted);
      const std::string text = ClipText();
      EXPECT_NE(text.find("_FILETYPE sfi"), std::string::npos);
      EXPECT_EQ(text.find("[O_"), std::string::npos) << text;
      ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
      EXPECT_FALSE(pasted);
    }
    // Texts that are no document of this section give 0 and leave the table empty.
    struct Foreign {
      const char* type;
      std::string section;
    };
    for (const Foreign& f : {Foreign{"sfx", p.section}, Foreign{"sfi", "OTHER"}}) {
      PutDocument(f.type, f.section, p.body);
      ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
      EXPECT_FALSE(pasted) << f.type << " " << f.section;
      EXPECT_EQ(ClipText().find("[O_"), std::string::npos);
    }
    PutText("no document\r\n[O_X]\r\n[END]\r\n");
    ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
    EXPECT_FALSE(pasted);
    // The type compares without regard to case; a null table is never pasted into.
    PutDocument("SFI", p.section, p.body);
    p.pasteThenCopy(true, &pasted);
    EXPECT_FALSE(pasted);
    PutDocument("SFI", p.section, p.body);
    ASSERT_TRUE(p.pasteThenCopy(false, &pasted));
    EXPECT_TRUE(pasted);
  }
}

TEST(SectionClip, SetsBecomeSfiDocumentsOfTheirKind) {
  struct Case {
    uint32_t mode;
    bool locked;
    const char* section;
    const char* masses;
    const char* absent;
  };
  for (const Case& c : {Case{0, false, "[O_CROSSECTIONS]", nullptr, "LONGSECTIONS"},
                        Case{1, true, "[O_LONGSECTIONS]", "[L_LSECTSMASSESLINES]", "CROSSECTIONS"},
                        Case{0, true, "[O_CROSSECTIONS]", "[L_CSECTSMASSESLINES]", "LONGSECTIONS"}}) {
    SfSectionSet* set = SfSectsCreate();
    set->mode = c.mode;
    SfSection* s = pSfSectsAddSection(set, nullptr, 10.0);
    if (c.locked) vSfSectSetFlag(s, kSfSectLocked, 1);
    boClipPutBlock(nullptr, "x", 1);
    ASSERT_TRUE(boSfClipCopySections(set));
    std::string text = ClipText();
    EXPECT_EQ(text.rfind("[VNTFILE_ASCII]", 0), 0u);
    EXPECT_NE(text.find("_FILETYPE sfi"), std::string::npos);
    EXPECT_NE(text.find("RELTOVERLINE 0"), std::string::npos);
    EXPECT_NE(text.find("LAYERONLY 1"), std::string::npos);
    EXPECT_NE(text.find(c.section), std::string::npos) << text;
    if (c.masses) {
      EXPECT_NE(text.find(c.masses), std::string::npos) << text;
    }
    EXPECT_EQ(text.find(c.absent), std::string::npos);
    EXPECT_EQ(iSfSectsGetCount(set), 1);  // the set stays the caller's, unchanged
    vSfSectsFree(&set);
  }
  EXPECT_FALSE(boSfClipCopySections(nullptr));
}

}  // namespace
