// The cross- and long-section sections and their masses lines: point-row forms, the placement keys,
// older placement and group ends, the masses lines matched to the entries, and a save-load-save of a
// fixture that sets every key.
#include "roadfile/sfsectsets.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "design/stringlines.h"
#include "roaddb/alignlines.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionmass.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "roadfile/asciirecords.h"
#include "support/sffiletest.h"
#include "support/tempdir.h"
#include "vx2gr.h"

using vnt_test::ReadFile;
using vnt_test::SfFileTest;

namespace {

// Plain copy of a section point. The defaults on arc and flags let a test list three, four or five
// values, just as a point row in the file may hold.
struct Pt {
  float offset;
  float height;
  SfCode code;
  float arc = 0.0f;
  int flags = 0;
};

// Adds a line to the section and fills it with the points in the order given. That order is what
// the tests rely on when they compare points by index after loading.
SfSectionLine* AddLine(SfSection* s, SfLayerId id, const std::vector<Pt>& pts) {
  SfSectionLine* l = pSfSectAddLine(s, nullptr, id);
  for (const Pt& p : pts) {
    // The insert call takes only offset, height and code, so arc and flags are set on the new
    // point afterwards.
    SfSectionPoint* q = pSfSectLineInsertPtValues(l, nullptr, p.offset, p.height, p.code);
    q->arc = p.arc;
    vSfSectPtSetFlags(q, p.flags);
  }
  return l;
}

// A 2D host line of two elements with the id.
GrLine* HostLine(long id, double x) {
  GrLine* l = LiLineCreate(0, 0, 0);
  // The id has to be set, since after a load the tests recognise a host line by its id alone.
  vLiLineSetID(nullptr, l, id);
  LiLineAddP(l, nullptr, GeoPoint3d{x, 1.0, 0.0});
  LiLineAddP(l, nullptr, GeoPoint3d{x + 2.0, 3.5, 0.0});
  return l;
}

// Either line may be null, meaning that the entry has none. The tests do not delete lines handed
// over here; they stay attached to the entry.
SfSectionMass* AddMass(SfSection* s, uint32_t type, double v1, double v2, GrLine* exact, GrLine* other) {
  SfSectionMass* m = pSfSectAddMass(s, nullptr, type);
  m->value1 = v1;
  m->value2 = v2;
  m->exactLine = exact;
  m->secondLine = other;
  return m;
}

// Copies the points into plain values, so that a test can check the count first and then compare
// by index.
std::vector<Pt> Points(const SfSectionLine* l) {
  std::vector<Pt> out;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(l); p; p = pSfSectPtGetNext(p))
    out.push_back({p->offset, p->height, iSfSectPtGetCode(p), p->arc, iSfSectPtGetFlags(p)});
  return out;
}

// The body lines of one section of a saved file ("O_NAME" for a text section), up to the next section.
std::vector<std::string> Body(const std::string& text, const std::string& name) {
  std::vector<std::string> out;
  // The line break in front ties the match to a section header at the start of a line.
  size_t at = text.find("\n[+" + name + "]");
  // A missing section gives an empty list, the same result as a section with no lines, so a test
  // that compares two bodies should also check that they are not empty.
  if (at == std::string::npos) return out;
  // The search starts one past the break found before the header and so finds the break that ends
  // it. In "\n[+A]\r\nx" the match is at 0, the next break at 6, and the body starts at 7.
  at = text.find('\n', at + 1) + 1;
  while (at < text.size() && text[at] != '[') {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    // Saved lines end in a carriage return and a line feed; the carriage return is cut so that
    // expected lines can be written without it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    at = end + 1;
  }
  return out;
}

// Adds section sets and a save-and-load step to the file test fixture, whose db_ is the database
// under test. Tests fill db_ through Cross and Long and then compare the saved text and the
// database read back from it.
class SectionSets : public SfFileTest {
 protected:
  // The set is created on the first call only, so later calls in a test, such as those in a loop,
  // add to the same set.
  SfSectionSet* Cross(SfDb* db) {
    if (!pSfDbGetCrossSections(db)) vSfDbSetCrossSections(db, SfSectsCreate());
    return pSfDbGetCrossSections(db);
  }
  SfSectionSet* Long(SfDb* db) {
    if (!pSfDbGetLongSections(db)) vSfDbSetLongSections(db, SfSectsCreate());
    return pSfDbGetLongSections(db);
  }
  // Saves db_ and loads the file into a new database, which the caller deletes.
  SfDb* RoundTrip(const char* name, std::string* text = nullptr) {
    const std::string saved = Saved(db_, name);
    if (text) *text = saved;
    SfDb* back = SfDbCreate();
    // EXPECT is used because a failing ASSERT returns without a value, which a function that
    // returns the database cannot do.
    EXPECT_EQ(boSfFileLoad(back, Path(name).c_str()), 1);
    return back;
  }
};

// Arc and flags are left off the row when they are zero. Flags of 2 with no arc still need the arc
// written as 0 to hold its place, as in " 2.5 10 10100 0 2".
TEST_F(SectionSets, PointRowsTakeTheirShortestForm) {
  struct Case {
    Pt pt;
    const char* row;
    Pt back;  // the point read back
  };
  // The second case has an arc of 0.000001, which rounds to zero when written. Its row therefore
  // ends after the code, and the arc comes back as 0.
  const std::vector<Case> cases = {
      {{2.5f, 10.0f, 10100}, " 2.5 10 10100", {2.5f, 10.0f, 10100}},
      {{2.5f, 10.0f, 10100, 0.000001f}, " 2.5 10 10100", {2.5f, 10.0f, 10100}},
      {{2.5f, 10.0f, 10100, 0.0f, 2}, " 2.5 10 10100 0 2", {2.5f, 10.0f, 10100, 0.0f, 2}},
      {{-3.25f, 9.125f, -20500, 12.5f}, " -3.25 9.125 -20500 12.5", {-3.25f, 9.125f, -20500, 12.5f}},
      {{-1.0f, 9.0f, 0, -4.0f, 3}, " -1 9 0 -4 3", {-1.0f, 9.0f, 0, -4.0f, 3}},
      {{1.0f, kSfGapHeight, 0}, " 1 -99999 0", {1.0f, kSfGapHeight, 0}},
      // Values that round to zero from below are written 0, so a second save is the same.
      {{-0.00002f, -0.000015f, 0, -0.00001f, 2}, " 0 0 0 0 2", {0.0f, 0.0f, 0, 0.0f, 2}},
  };
  SfSection* s = pSfSectsAddSection(Cross(db_), nullptr, 100.0);
  std::vector<Pt> pts;
  for (const Case& c : cases) pts.push_back(c.pt);
  // All cases go into one line of one section, so the index of a case is also the index of its
  // point after loading.
  AddLine(s, lSfLayerIdMake(2, 1), pts);

  std::string text;
  SfDb* back = RoundTrip("rows.sfi", &text);
  const std::vector<std::string> body = Body(text, "O_CROSSECTIONS");
  const SfSection* b = pSfSectsGetFirst(pSfDbGetCrossSections(back));
  ASSERT_NE(b, nullptr);
  const std::vector<Pt> read = Points(pSfSectGetFirstLine(b));
  ASSERT_EQ(read.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].row);
    // The row may stand anywhere in the body; the order of the points is covered by the
    // comparisons by index that follow.
    EXPECT_NE(std::find(body.begin(), body.end(), cases[i].row), body.end());
    EXPECT_FLOAT_EQ(read[i].offset, cases[i].back.offset);
    EXPECT_FLOAT_EQ(read[i].height, cases[i].back.height);
    EXPECT_EQ(read[i].code, cases[i].back.code);
    EXPECT_FLOAT_EQ(read[i].arc, cases[i].back.arc);
    EXPECT_EQ(read[i].flags, cases[i].back.flags);
  }
  DeleteDb(back);
}

// Compares the complete body, so a key that is missing, added or out of order fails, and then
// reads the values back from the loaded file.
TEST_F(SectionSets, CrossSectionKeysInOrder) {
  SfSection* s = pSfSectsAddSection(Cross(db_), nullptr, 1234.56789);
  // More decimals than the file keeps: x is written with five, as 6500000.12346.
  s->centre = {6500000.123456, 1200000.5};
  s->leftWidth = 12.5f;
  s->rightWidth = 14.0f;
  // Saved with six decimals as 1.234568, which is why the end point check further down is computed
  // from that number and not from this one.
  s->direction = 1.2345678;
  s->skew = 0.25;
  // Both distances are given as positive numbers, but the one for side 1 is stored and saved as
  // negative, giving LCLIPDIST -20.000 beside RCLIPDIST 22.500.
  vSfSectSetClipDist(s, 1, 1, 20.0f);
  vSfSectSetClipDist(s, 2, 1, 22.5f);
  // Joined with OR so that bits set by the clip calls above survive. The expected FLAGS 275 is 256
  // for 0x100 plus 19 for the other bits.
  s->flags |= kSfSectTilted | 0x100;
  s->clipInCorner = 2;
  s->tiltSlope = 0.0123;
  s->tiltHeight = 101.5;
  s->tunnelRotation = 0.05;
  // The code in the file is the second number times ten plus the first: 14 * 10 + 3 gives LAYER
  // 143.
  SfSectionLine* l = AddLine(s, lSfLayerIdMake(3, 14), {{0.0f, 1.0f, 0}});
  vSfSectLineSetBuildMethod(l, 1);
  vSfSectLineSetInterMethod(l, 2);
  vSfSectLineSetBlockName(l, "Block A 1");
  vSfSectLineSetOppositeDiagonal(l, true);
  // An unset rotation and a rotation of 0 write nothing.
  pSfSectsAddSection(Cross(db_), nullptr, 1300.0)->tunnelRotation = -99999.0;

  std::string text;
  SfDb* back = RoundTrip("keys.sfi", &text);
  // The second section shows what is written without being set: the chainage and a CLRANG line of
  // zeros. Clip distances, flags, tilt and rotation leave no line there.
  const std::vector<std::string> expected = {
      ":CHAIN 1234.5679",
      "LCLIPDIST -20.000",
      "RCLIPDIST 22.500",
      "FLAGS 275",
      "CLIPINCORNER 2",
      "CLRANG 6500000.12346 1200000.50000 12.500 14.000 1.234568 0.25",
      "CLTILT 0.01230000 101.50000",
      "TUNNELROTATION 0.050",
      "LAYER 143",
      "BUILDMETHOD 1",
      "INTERMETHOD 2",
      "BLOCKNAME \"Block A 1\"",
      "OPPOSITEDIAGONAL 1",
      " 0 1 0",
      ":CHAIN 1300.0000",
      "CLRANG 0.00000 0.00000 0.000 0.000 0.000000 0",
  };
  EXPECT_EQ(Body(text, "O_CROSSECTIONS"), expected);

  const SfSection* b = pSfSectsGetFirst(pSfDbGetCrossSections(back));
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->lClipDist, -20.0f);
  EXPECT_FLOAT_EQ(b->rClipDist, 22.5f);
  EXPECT_EQ(b->flags, s->flags);
  EXPECT_NEAR(b->skew, 0.25, 1e-12);
  // The end points follow from the placement.
  EXPECT_NEAR(b->rightEnd.x, b->centre.x + 14.0 * std::cos(1.234568 + 0.25), 1e-6);
  const SfSectionLine* bl = pSfSectGetFirstLine(b);
  ASSERT_NE(bl, nullptr);
  // The method, block name and diagonal settings sit behind a pointer of their own, so it is
  // checked before they are read.
  ASSERT_NE(bl->info, nullptr);
  EXPECT_EQ(bl->id, lSfLayerIdMake(3, 14));
  EXPECT_EQ(bl->info->blockName, "Block A 1");
  EXPECT_EQ(bl->info->interMethod, 2);
  EXPECT_TRUE(bl->info->oppositeDiagonal);
  DeleteDb(back);
}

// FLAGS is an unsigned word: the high bits come back as written and never spill into the known bits.
TEST_F(SectionSets, FlagsKeepEveryBit) {
  // Three of the words have the top bit set and so do not fit a signed 32-bit number; the last is
  // the largest that does.
  const std::vector<uint32_t> words = {0x80000000u, 0x80000100u, 0xFFFFFFFFu, 0x7FFFFFFFu};
  for (size_t i = 0; i < words.size(); ++i)
    pSfSectsAddSection(Cross(db_), nullptr, 10.0 * static_cast<double>(i + 1))->flags = words[i];
  SfDb* back = RoundTrip("flags.sfi");
  const SfSection* b = pSfSectsGetFirst(pSfDbGetCrossSections(back));
  // The sections were added at 10, 20, 30 and 40, so walking them in order meets the words in the
  // order of the list.
  for (const uint32_t word : words) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->flags, word);
    b = pSfSectGetNext(b);
  }
  DeleteDb(back);
  // A FLAGS key without its number clears the word.
  Load("13", {{"CROSSECTIONS", {":CHAIN 10", "LOCKED 1", "FLAGS"}}});
  // LOCKED 1 stands before the bare FLAGS, so the 0 expected below shows that FLAGS replaces the
  // whole word and does not merely leave it alone.
  ASSERT_NE(pSfSectsGetFirst(pSfDbGetCrossSections(db_)), nullptr);
  EXPECT_EQ(pSfSectsGetFirst(pSfDbGetCrossSections(db_))->flags, 0u);
}

// The centre, width and tilt flag are set only to show that a long section does not save them.
// After loading they are back at zero, while the mass entry and both points remain.
TEST_F(SectionSets, LongSectionsWriteChainMassAndLinesOnly) {
  SfSection* s = pSfSectsAddSection(Long(db_), nullptr, 50.0);
  s->centre = {10.0, 20.0};
  s->leftWidth = 5.0f;
  s->flags = kSfSectTilted;
  AddMass(s, 7, 1.5, 2.0, nullptr, nullptr);
  AddLine(s, lSfLayerIdMake(4, 1), {{0.0f, 100.0f, 0}, {20.0f, 101.0f, 0}});

  std::string text;
  SfDb* back = RoundTrip("long.sfi", &text);
  // A mass row holds the type and the two values. The layer made from 4 and 1 is written as 1 * 10
  // + 4 = 14.
  const std::vector<std::string> expected = {":CHAIN 50.0000", "MASS", " 7 1.5 2", "LAYER 14", " 0 100 0", " 20 101 0"};
  EXPECT_EQ(Body(text, "O_LONGSECTIONS"), expected);
  // A file without cross sections must not leave an empty set behind.
  EXPECT_EQ(pSfDbGetCrossSections(back), nullptr);
  const SfSectionSet* set = pSfDbGetLongSections(back);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->mode, 1u);
  const SfSection* b = pSfSectsGetFirst(set);
  EXPECT_EQ(b->centre.x, 0.0);
  EXPECT_EQ(b->leftWidth, 0.0f);
  EXPECT_EQ(b->flags, 0u);
  EXPECT_EQ(iSfSectCountMasses(b), 1);
  EXPECT_EQ(iSfSectLineCountPts(pSfSectGetFirstLine(b)), 2);
  DeleteDb(back);
}

// Reads the placement given as three points instead of CLRANG, along with keys that lack their
// values, an unknown key and a group end that cuts off the section at 30.
TEST_F(SectionSets, OlderPlacementAndGroupEnd) {
  Load("13", {{"CROSSECTIONS",
               {"FLAGS 3", ":CHAIN 10", "CLRPOINTS 100 200 97 196 106 208", "LCLIPDIST -4", "MASS", " 3 1 2",
                " 4 -1.5", "LAYER 21", "BUILDMETHOD", "INTERMETHOD", "BLOCKNAME", " 1 2", "LAYER", "UNKNOWN 5",
                ":CHAIN 20", "LOCKED 1", ":GROUPEND", ":CHAIN 30"}}});
  const SfSectionSet* set = pSfDbGetCrossSections(db_);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(iSfSectsGetCount(set), 2);  // nothing after the group end
  const SfSection* s = pSfSectsGetFirst(set);
  EXPECT_NEAR(s->leftWidth, 5.0, 1e-6);   // (3, 4) from the centre
  EXPECT_NEAR(s->rightWidth, 10.0, 1e-6);  // (6, 8)
  // The direction runs from the left point (97, 196) to the right point (106, 208), a step of 9 in
  // x and 12 in y.
  EXPECT_NEAR(s->direction, std::atan2(12.0, 9.0), 1e-9);
  EXPECT_EQ(s->skew, 0.0);
  // LCLIPDIST sets its flag by itself. FLAGS 3 stands before the first :CHAIN and adds nothing.
  EXPECT_EQ(s->flags, kSfSectLClipSet);  // keys before the first section are ignored
  EXPECT_FLOAT_EQ(s->lClipDist, -4.0f);
  const SfSectionMass* m = pSfSectGetFirstMass(s);
  ASSERT_NE(pSfSectMassGetNext(m), nullptr);
  EXPECT_EQ(pSfSectMassGetNext(m)->massType, 4u);
  // The row " 4 -1.5" has no second value, which is read as 0.
  EXPECT_EQ(pSfSectMassGetNext(m)->value2, 0.0);
  const SfSectionLine* l = pSfSectGetFirstLine(s);
  EXPECT_EQ(l->id, lSfLayerIdMake(1, 2));
  ASSERT_NE(l->info, nullptr);
  EXPECT_EQ(l->info->buildMethod, 1);  // missing values
  EXPECT_EQ(l->info->interMethod, 1);
  EXPECT_EQ(l->info->blockName, "");
  // The row " 1 2" has no code and still makes a point.
  EXPECT_EQ(iSfSectLineCountPts(l), 1);
  // A LAYER key without its number starts another line, with code 0.
  EXPECT_EQ(pSfSectLineGetNext(l)->id, lSfLayerIdFromCode(0));
  EXPECT_TRUE(boSfSectHasFlag(pSfSectGetNext(s), kSfSectLocked));
}

// ---------------------------------------------------------------------------------------------
// Masses lines

// One record of a hand-written masses-line section; an absent field has no value.
struct Rec {
  long id;
  std::optional<double> chain;
  std::optional<int> massId;
  std::optional<int> exact;
};

// Called for the columns of a record. It returns 1 with the text set, or 0 when the record has no
// value for that column. The text is kept in the string of the user pair, because the pointer
// handed back has to outlive this call.
int RecValue(void* user, const void*, int column, const char** text) {
  // The cast has to match the pair that LoadRecords passes as user.
  auto* r = static_cast<std::pair<const Rec*, std::string>*>(user);
  const Rec& rec = *r->first;
  if (column == 0 && rec.chain) r->second = fmt::format("{:.4f}", *rec.chain);
  else if (column == 1 && rec.massId) r->second = fmt::format("{}", *rec.massId);
  else if (column == 2 && rec.exact) r->second = fmt::format("{}", *rec.exact);
  else return 0;
  *text = r->second.c_str();
  return 1;
}

class MassesLines : public SectionSets {
 protected:
  // Loads a file of cross sections at 10, 20 and 30, each with mass entries 1 and 2, and the records.
  void LoadRecords(const std::vector<Rec>& recs) {
    const std::string path = Path("masses.sfi");
    AfDoc* doc = AfDocCreate(path.c_str());
    vAfDocSetType(doc, "sfi");
    vAfKeySet(doc, nullptr, "DATAVERSION", "13");
    AfSect* text = pAfSectAdd(doc, "CROSSECTIONS", kAfKindText);
    AfSect* lines = pAfSectAdd(doc, "CSECTSMASSESLINES", kAfKindLines);
    // These column numbers must agree with the ones RecValue tests, or values end up under the
    // wrong key.
    vAfSectSetColumn(doc, lines, 0, "CHAIN");
    vAfSectSetColumn(doc, lines, 1, "MASSID");
    vAfSectSetColumn(doc, lines, 2, "EXACTLINE");
    // Written after both sections and the three columns have been declared and before the first
    // body line.
    boAfDocWriteHeader(doc);
    for (const char* chain : {":CHAIN 10", ":CHAIN 20", ":CHAIN 30"})
      for (const char* l : {chain, "FLAGS 8", "MASS", " 1 0 0", " 2 0 0"}) boAfSectWriteLine(doc, text, l);
    for (const Rec& r : recs) {
      GrLine* l = HostLine(r.id, static_cast<double>(r.id));
      std::pair<const Rec*, std::string> user{&r, {}};
      boAfLineWrite(doc, lines, l, RecValue, &user);
      // Only the written record matters here, so the line is deleted once it is in the file; the
      // loaded database builds its own.
      vLiLineDelete(l);
    }
    // Closed before loading, so that the reader gets the complete file.
    vAfDocClose(doc);
    ASSERT_EQ(boSfFileLoad(db_, path.c_str()), 1);
  }
  // The ids of the exact and other line of an entry (0 when none).
  std::pair<long, long> Ids(double chain, uint32_t type) {
    const SfSection* s = pSfSectsFindAtChainage(pSfDbGetCrossSections(db_), chain);
    const SfSectionMass* m = s ? pSfSectFindMass(s, type) : nullptr;
    // A missing section or entry gives -1 for both ids, which keeps it apart from an entry that
    // has no lines.
    if (!m) return {-1, -1};
    return {m->exactLine ? lLiLineGetID(m->exactLine) : 0, m->secondLine ? lLiLineGetID(m->secondLine) : 0};
  }
};

// Each record is matched by chainage and mass id, and the exact flag picks which of the two lines
// it becomes. Some records have to be dropped without disturbing the ones after them.
TEST_F(MassesLines, RecordsAttachToTheirEntries) {
  LoadRecords({
      {1, 10.0, 1, 1},
      {2, 10.0004, 1, 0},       // within 0.001
      {3, 15.0, 2, 1},          // no section there: dropped, the search stays at 10
      {4, 20.0, 2, 1},
      {5, 20.0, 9, 1},          // no such entry
      {6, std::nullopt, 1, 1},  // no chainage: dropped, not given the previous one
      {7, 30.0, std::nullopt, 1},  // no mass id
      {8, 30.0, 1, std::nullopt},  // no exact flag: the other line
      {9, 30.0, 2, 1},
      {10, 30.0, 2, 1},         // replaces line 9
  });
  EXPECT_EQ(Ids(10.0, 1), std::make_pair(1L, 2L));
  // Record 3 at 15 must not fall back to entry 2 of the section at 10.
  EXPECT_EQ(Ids(10.0, 2), std::make_pair(0L, 0L));
  EXPECT_EQ(Ids(20.0, 1), std::make_pair(0L, 0L));
  EXPECT_EQ(Ids(20.0, 2), std::make_pair(4L, 0L));
  EXPECT_EQ(Ids(30.0, 1), std::make_pair(0L, 8L));
  EXPECT_EQ(Ids(30.0, 2), std::make_pair(10L, 0L));
  const SfSectionMass* m = pSfSectFindMass(pSfSectsFindAtChainage(pSfDbGetCrossSections(db_), 20.0), 2);
  // The geometry comes along with the id: both elements of the host line are there.
  EXPECT_EQ(iLiElmGetCount(m->exactLine), 2);
}

// First saves a section that is not locked, whose host line must stay out of the file, then adds a
// locked long section whose lines must be written and survive a second save.
TEST_F(MassesLines, WrittenOnlyForLockedSectionsAndKeptThroughSaves) {
  SfSection* open = pSfSectsAddSection(Cross(db_), nullptr, 5.0);
  AddMass(open, 1, 1.0, 1.0, HostLine(50, 0.0), nullptr);
  std::string text = Saved(db_, "open.sfi");
  EXPECT_EQ(text.find("L_CSECTSMASSESLINES"), std::string::npos);

  SfSection* locked = pSfSectsAddSection(Long(db_), nullptr, 7.0);
  locked->flags = kSfSectLocked;
  AddMass(locked, 3, 1.0, 2.0, HostLine(60, 0.0), HostLine(61, 5.0));
  AddMass(locked, 4, 0.0, 0.0, nullptr, HostLine(62, 9.0));
  SfDb* back = RoundTrip("locked.sfi", &text);
  // The cross section at 5 is still not locked, so its line is left out even though the same file
  // now holds lines for the long section.
  EXPECT_EQ(text.find("L_CSECTSMASSESLINES"), std::string::npos);
  EXPECT_NE(text.find("[+L_LSECTSMASSESLINES]"), std::string::npos);
  // Index 0 is the :CHAIN line, so the lock is written directly after it.
  EXPECT_EQ(Body(text, "O_LONGSECTIONS")[1], "LOCKED 1");
  // A second save of the loaded database still holds the lines.
  const std::string again = Saved(back, "locked2.sfi");
  EXPECT_EQ(Body(again, "L_LSECTSMASSESLINES"), Body(text, "L_LSECTSMASSESLINES"));
  // Guards the comparison above, which would also hold if the section were missing from both
  // files.
  EXPECT_EQ(Body(again, "L_LSECTSMASSESLINES").size(), 21u);
  const SfSection* b = pSfSectsGetFirst(pSfDbGetLongSections(back));
  ASSERT_TRUE(boSfSectHasFlag(b, kSfSectLocked));
  EXPECT_EQ(lLiLineGetID(pSfSectFindMass(b, 3)->exactLine), 60);
  EXPECT_EQ(lLiLineGetID(pSfSectFindMass(b, 3)->secondLine), 61);
  // Entry 4 was given only its other line, and loading must not move that line into the exact
  // place.
  EXPECT_EQ(pSfSectFindMass(b, 4)->exactLine, nullptr);
  EXPECT_EQ(lLiLineGetID(pSfSectFindMass(b, 4)->secondLine), 62);
  DeleteDb(back);
}

// ---------------------------------------------------------------------------------------------
// The whole file

// Locked cross and long sections with both mass lines, every placement key, the three point forms,
// and two string-line layers, one with a vertical alignment.
void FillAll(SfDb* db) {
  // The set is handed to the database first and filled afterwards through the same pointer.
  SfSectionSet* cross = SfSectsCreate();
  vSfDbSetCrossSections(db, cross);
  for (int i = 0; i < 3; ++i) {
    SfSection* s = pSfSectsAddSection(cross, nullptr, 100.0 + 20.0 * i);
    s->centre = {1000.0 + i, 2000.0 - i};
    s->leftWidth = 10.25f;
    s->rightWidth = 11.5f;
    s->direction = 0.75 + 0.01 * i;
    s->skew = -0.125;
    vSfSectSetClipDist(s, 1, 1, 30.0f);
    vSfSectSetClipDist(s, 2, 1, 31.0f);
    // Only the middle section, at 120, is locked, so of the three cross sections it alone gets its
    // mass lines saved. OR keeps the bits set by the clip calls.
    s->flags |= kSfSectTilted | (i == 1 ? kSfSectLocked : 0);
    s->clipInCorner = 1;
    s->tiltSlope = 0.02;
    s->tiltHeight = 50.0;
    s->tunnelRotation = -0.5;
    // The ids differ for each section: 100 and 101, then 102 and 103, then 104 and 105.
    AddMass(s, 11, 12.75, 0.5, HostLine(100 + 2 * i, 1.0), HostLine(101 + 2 * i, 2.0));
    SfSectionLine* l = AddLine(s, lSfLayerIdMake(2, 1),
                               {{-10.0f, 49.5f, -70000}, {-2.5f, 50.0f, -10100, 3.5f}, {0.0f, 50.1f, 0, 0.0f, 1},
                                {2.5f, kSfGapHeight, 10100}, {10.0f, 49.0f, 70000, -1.25f, 3}});
    vSfSectLineSetBlockName(l, "Blokk 1");
    vSfSectLineSetInterMethod(l, 3);
    vSfSectLineSetOppositeDiagonal(l, true);
  }
  SfSectionSet* lng = SfSectsCreate();
  vSfDbSetLongSections(db, lng);
  SfSection* s = pSfSectsAddSection(lng, nullptr, 100.0);
  s->flags = kSfSectLocked;
  AddMass(s, 5, 1.0, 2.0, HostLine(200, 3.0), HostLine(201, 4.0));
  AddLine(s, lSfLayerIdMake(4, 2), {{0.0f, 10.0f, 0}, {40.0f, 12.0f, 0, 500.0f}});

  SfStringLinesLayers* t = SfStringLinesLayersCreate();
  // The layer code becomes part of the section name in the file, as in STRINGLINESSURFACES_51.
  vSfStringLinesLayerAdd(t, lSfLayerIdFromCode(51));
  vSfStringLinesLayerAdd(t, lSfLayerIdFromCode(73));
  SfAlignLineSet* set = pSfStringLinesLayerFirst(t)->lines;
  GrLine* line = SfAlignCreateLineWithId(set, 3, 0);
  LiLineAddP(line, nullptr, GeoPoint3d{1.0, 2.0, 0.0});
  LiLineAddP(line, nullptr, GeoPoint3d{5.0, 2.0, 0.0});
  vSfAlignLineSetName(set->lines, line, "K1");
  SfVerLine* v = SfVerLineCreate();
  // Only the line in layer 51 gets a vertical alignment, so only that layer has a
  // VERLINESTRINGLINESSURFACES section. The points are added after it is attached.
  vSfAlignLineSetVerLine(set, line, v);
  pSfVerLineAddPoint(v, 0.0, 10.0, 0.0, 0.0);
  pSfVerLineAddPoint(v, 4.0, 11.0, 0.0, 0.0);
  SfAlignLineSet* set2 = pSfStringLinesLayerNext(pSfStringLinesLayerFirst(t))->lines;
  GrLine* line2 = SfAlignCreateLineWithId(set2, 4, 0);
  LiLineAddP(line2, nullptr, GeoPoint3d{1.0, 3.0, 0.0});
  LiLineAddP(line2, nullptr, GeoPoint3d{5.0, 3.0, 0.0});
  // The string lines belong to the design, so the database must already have one when this
  // function is called.
  vSfDesignSetStringLines(pSfDbGetDesign(db), t);
}

TEST_F(SectionSets, SaveLoadSaveIsByteIdentical) {
  // Set before FillAll, which fetches the design to attach the string lines.
  vSfDbSetDesign(db_, SfDesignCreate());
  FillAll(db_);
  std::string first;
  SfDb* back = RoundTrip("all.sfi", &first);
  // Checks that each section is really there, since two saves that both lacked it would still be
  // equal.
  for (const char* name : {"[+O_CROSSECTIONS]", "[+L_CSECTSMASSESLINES]", "[+O_LONGSECTIONS]",
                           "[+L_LSECTSMASSESLINES]", "[+O_STRINGLINESLAYERS]", "[+L_STRINGLINESSURFACES_51]",
                           "[+O_VERLINESTRINGLINESSURFACES_51]", "[+L_STRINGLINESSURFACES_73]"})
    EXPECT_NE(first.find(name), std::string::npos) << name;
  // Saved from the loaded database, so a value that is lost or rounded differently on the way in
  // changes the text.
  const std::string second = Saved(back, "all2.sfi");
  EXPECT_EQ(first, second);
  DeleteDb(back);
}

}  // namespace
