// The alignment sections: a fixture of two lines with fields, element data, a vertical alignment of
// every row form and chain equations, saved and loaded back; rows written by hand; the old layouts.
#include "roadfile/sfsectalign.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "design/design.h"
#include "roaddb/alignlines.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "roadfile/asciidoc.h"
#include "roadfile/sfencode.h"
#include "roadfile/sffile.h"
#include "support/tempdir.h"
#include "vx2gr.h"

using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

// Drives the alignment sections through whole files: a test saves or writes a file, loads it into
// a fresh Db, and checks either the text or the lines the reader made. Fill supplies the common
// fixture, WriteTextSections writes rows by hand, and Blank edits a saved file in place so that it
// looks like an older one. Db owns its database; its destructor takes the design out of the
// database and deletes it before the database itself, so a line, point or equation pointer is good
// only while its Db is in scope.
struct Db {
  SfDb* db = SfDbCreate();
  ~Db() {
    SfDesign* design = pSfDbGetDesign(db);
    db->design = nullptr;
    vSfDesignDelete(&design);
    vSfDbDelete(db);
  }
  SfAlignLineSet* Set() const { return pSfDbGetAlignLines(db); }
  GrLine* Line(int id) const { return pSfAlignFindLineById(Set(), id); }
};

// Copies the first 32-bit word out of the element's data with memcpy, which asks nothing of its
// alignment. Fill's bytes 07 00 00 00 read as 7 on a little-endian machine.
int32_t ElmWord(GrLine* line, GrElm* e) {
  int32_t v = 0;
  std::memcpy(&v, LiElmGetData(line, e), sizeof v);
  return v;
}

// Line 1: the centre line "Main road" at chainage 1234.5 with element data 7 on its first element, a
// vertical alignment of a plain point, a circle, a parabola of 120.26 marked LS and a plain end, and
// an equation whose name holds blanks. Line 5: start chainage 0.00005, nothing else.
void Fill(SfDb* db) {
  SfAlignLineSet* set = SfAlignCreate();
  // The set goes to the database before it has lines, and the rest of the function fills it
  // through the same pointer.
  vSfDbSetAlignLines(db, set);
  GrLine* l1 = SfAlignCreateLineWithId(set, 1, 0);
  GrElm* first = LiLineAddP(l1, nullptr, GeoPoint3d{100.0, 200.0, 0.0});
  LiLineAddP(l1, nullptr, GeoPoint3d{200.0, 200.0, 0.0});
  LiLineAddP(l1, nullptr, GeoPoint3d{300.0, 260.0, 0.0});
  boLiElmSet2pArc(l1, LiElmGetNext(first), 400.0, 0);
  std::memcpy(LiElmGetData(l1, first), "\x07\0\0\0", 4);
  vSfAlignLineSetStartChain(l1, 1234.5);
  vSfAlignLineSetName(set->lines, l1, "Main road");
  vSfAlignLineSetCentre(set->lines, l1, 1);
  SfVerLine* v = SfVerLineCreate();
  vSfAlignLineSetVerLine(set, l1, v);
  // The arguments are chainage, height, radius and curve length. A radius makes a circle, a length
  // a parabola, and neither a plain point, which decides the form of the saved row.
  pSfVerLineAddPoint(v, 0.0, 100.0, 0.0, 0.0);
  pSfVerLineAddPoint(v, 100.0, 110.0, 300.0, 0.0);
  // 120.26 has more decimals than the row keeps: it is saved as 120.3, so the rounding shows after
  // loading.
  SfVerLinePoint* para = pSfVerLineAddPoint(v, 300.0, 104.0, 0.0, 120.26);
  para->flags |= kSfVerPointLS;
  pSfVerLineAddPoint(v, 500.0, 112.0, 0.0, 0.0);
  // The empty second name makes its row end in a blank behind the two numbers, which the reader
  // must take as no name.
  vSfAlignLineSetChainEqs(l1, new SfChainEqs{{100.0, 150.0, "Ny stasjon A"}, {200.0, 260.0, ""}});

  GrLine* l5 = SfAlignCreateLineWithId(set, 5, 0);
  LiLineAddP(l5, nullptr, GeoPoint3d{0.0, 0.0, 0.0});
  LiLineAddP(l5, nullptr, GeoPoint3d{10.0, 0.0, 0.0});
  vSfAlignLineSetStartChain(l5, 0.00005);
}

class AlignSections : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (tmp_.path() / name).string(); }
  vnt_test::TempDir tmp_{"sf-align-"};
};

TEST_F(AlignSections, SaveAndLoad) {
  Db a;
  Fill(a.db);
  const std::string first = Path("a.sfi");
  ASSERT_EQ(boSfFileSave(a.db, first.c_str()), 1);
  const std::string text = ReadFile(first);
  // Fragments that span several rows also fix the order of those rows and the CRLF between them.
  for (const char* line : {
           "_FIELDNAMES CHAIN;NAME;CL;\r\n",
           "_FIELDVALUES 1234.5000;Main road;1;\r\n",
           "_FIELDVALUES ;;;\r\n",  // line 5: no CHAIN for 0.00005
           "[+O_VERLINE]\r\n:VERLINE 1\r\n 0.0000 100.0000 0.000\r\n 100.0000 110.0000 300.000\r\n",
           " P 120.3 LS\r\n 500.0000 112.0000 0.000\r\n",
           ":CHAINEQUATIONS 1\r\n 100.000000 150.000000 Ny stasjon A\r\n 200.000000 260.000000 \r\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find(":VERLINE 5"), std::string::npos) << "a line without a vertical alignment has no block";
  // The section order of the file: lines, VERLINE, CHAINEQUATIONS.
  EXPECT_LT(text.find("[+L_]"), text.find("[+O_VERLINE]"));
  EXPECT_LT(text.find("[+O_VERLINE]"), text.find("[+O_CHAINEQUATIONS]"));

  Db b;
  ASSERT_EQ(boSfFileLoad(b.db, first.c_str()), 1);
  GrLine* l1 = b.Line(1);
  GrLine* l5 = b.Line(5);
  ASSERT_NE(l1, nullptr);
  ASSERT_NE(l5, nullptr);
  EXPECT_STREQ(sSfAlignLineGetName(b.Set()->lines, l1), "Main road");
  EXPECT_EQ(iSfAlignLineIsCentre(b.Set()->lines, l1), 1);
  EXPECT_DOUBLE_EQ(dSfAlignLineGetStartChain(l1), 1234.5);
  EXPECT_DOUBLE_EQ(dSfAlignLineGetStartChain(l5), 0.0);
  EXPECT_EQ(ElmWord(l1, LiElmGetFirst(l1)), 7);
  // Fill gave a data word to the first element alone; the second must read 0 and not a copy of the
  // 7.
  EXPECT_EQ(ElmWord(l1, LiElmGetNext(LiElmGetFirst(l1))), 0);
  EXPECT_EQ(LiElmGetType(LiElmGetNext(LiElmGetFirst(l1))), kGrElmArc2p);
  EXPECT_EQ(pSfAlignLineGetVerLine(l5), nullptr);

  const SfVerLine* v = pSfAlignLineGetVerLine(l1);
  ASSERT_EQ(iSfVerLineCount(v), 4);
  const SfVerLinePoint* p = pSfVerLineGetFirst(v);
  EXPECT_EQ(p->curveType, kSfVerCurveNone) << "radius 0 reads back as no curve";
  p = pSfVerLinePointNext(p);
  EXPECT_EQ(p->curveType, kSfVerCurveCircle);
  EXPECT_DOUBLE_EQ(p->radius, 300.0);
  p = pSfVerLinePointNext(p);
  EXPECT_EQ(p->curveType, kSfVerCurveParabola);
  EXPECT_DOUBLE_EQ(p->curveLength, 120.3);
  EXPECT_EQ(p->flags & kSfVerPointLS, kSfVerPointLS);
  // The last row has no flag text, so the LS of the parabola before it must not carry over.
  EXPECT_EQ(pSfVerLinePointNext(p)->flags & kSfVerPointLS, 0u);

  const SfChainEqs* eqs = pSfAlignLineGetChainEqs(l1);
  ASSERT_NE(eqs, nullptr);
  ASSERT_EQ(eqs->size(), 2u);
  EXPECT_EQ((*eqs)[0].name, "Ny stasjon A") << "a name with blanks comes back whole";
  EXPECT_DOUBLE_EQ((*eqs)[0].to, 150.0);
  EXPECT_EQ((*eqs)[1].name, "");

  // Once loaded, saving and loading again gives the same bytes.
  const std::string second = Path("b.sfi"), third = Path("c.sfi");
  // The byte comparison starts from the second file, because the first load has already changed
  // values, such as 120.26 to 120.3 and 0.00005 to 0.
  ASSERT_EQ(boSfFileSave(b.db, second.c_str()), 1);
  Db c;
  ASSERT_EQ(boSfFileLoad(c.db, second.c_str()), 1);
  ASSERT_EQ(boSfFileSave(c.db, third.c_str()), 1);
  EXPECT_EQ(ReadFile(third), ReadFile(second));
}

TEST_F(AlignSections, EmptySetWritesAnEmptyLineSection) {
  Db a;
  // The set exists but holds no line: the line section is still written, headed [L_] where a
  // filled one is headed [+L_], while the sections that take their blocks from the lines are left
  // out.
  vSfDbSetAlignLines(a.db, SfAlignCreate());
  const std::string path = Path("e.sfi");
  ASSERT_EQ(boSfFileSave(a.db, path.c_str()), 1);
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("[L_]\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("VERLINE"), std::string::npos);
  EXPECT_EQ(text.find("CHAINEQUATIONS"), std::string::npos);
}

// Writes a road file of the version whose sections are the given texts (kind 100).
void WriteTextSections(const std::string& path, const char* version,
                       const std::vector<std::pair<const char*, std::vector<const char*>>>& sections) {
  AfDoc* doc = AfDocCreate(path.c_str());
  vAfDocSetType(doc, "sfi");
  vAfKeySet(doc, nullptr, "DATAVERSION", version);
  std::vector<AfSect*> sects;
  for (const auto& s : sections) sects.push_back(pAfSectAdd(doc, s.first, kAfKindText));
  // The sections are added before the header is written, and the loop then writes the bodies in
  // the same order, so sects[i] belongs to sections[i].
  boAfDocWriteHeader(doc);
  for (size_t i = 0; i < sections.size(); ++i)
    for (const char* line : sections[i].second) vSfFileWriteKeyLine(doc, sects[i], line);
  vAfDocClose(doc);
}

TEST_F(AlignSections, VerLineRowsAsWritten) {
  const std::string path = Path("v.sfi");
  // Two blocks for id 9 stand around a foreign key whose row must not reach the result. Among the
  // chain equations the row ahead of the key and the one behind END are dropped, which leaves 5 to
  // 7 alone.
  WriteTextSections(path, "13",
                    {{"VERLINE",
                      {":VERLINE 9", " 10 100 0", "", " 20 110 500 P 80 LS", " 30 105 0 xLSx", " 40",
                       ":OTHER 3", " 1 2 3", ":VERLINE 9", " 50 120 0"}},
                     {"CHAINEQUATIONS", {" 1 2 lost", ":CHAINEQUATIONS 9", " 5 7", "END", " 8 9 lost"}}});
  Db db;
  ASSERT_EQ(boSfFileLoad(db.db, path.c_str()), 1);
  GrLine* line = db.Line(9);
  ASSERT_NE(line, nullptr) << "a block for a missing line makes the line";
  EXPECT_EQ(iLiElmGetCount(line), 0);
  // The second block of the same id replaces the first.
  const SfVerLine* v = pSfAlignLineGetVerLine(line);
  ASSERT_EQ(iSfVerLineCount(v), 1);
  EXPECT_DOUBLE_EQ(pSfVerLineGetFirst(v)->chain, 50.0);
  const SfChainEqs* eqs = pSfAlignLineGetChainEqs(line);
  ASSERT_NE(eqs, nullptr);
  ASSERT_EQ(eqs->size(), 1u);
  EXPECT_DOUBLE_EQ((*eqs)[0].to, 7.0);
  EXPECT_EQ((*eqs)[0].name, "");

  // With a single block each row shows in the result. Row 200 gives both a radius of 500 and P 80,
  // and the parabola wins; xLSx still sets LS because the text is searched inside the token; row
  // 500 has no height and reads 0.
  WriteTextSections(path, "13", {{"VERLINE", {":VERLINE 9", " 10 100 0", " 200 110 500 P 80 LS", " 400 105 0 xLSx",
                                              " 500", " 600 120 0"}}});
  Db db2;
  ASSERT_EQ(boSfFileLoad(db2.db, path.c_str()), 1);
  v = pSfAlignLineGetVerLine(db2.Line(9));
  ASSERT_EQ(iSfVerLineCount(v), 5);
  const struct {
    double chain, height;
    uint32_t type;
    double length;
    bool ls;
  } want[] = {{10, 100, kSfVerCurveNone, 0, false},
              {200, 110, kSfVerCurveParabola, 80, true},
              {400, 105, kSfVerCurveNone, 0, true},
              {500, 0, kSfVerCurveNone, 0, false},
              {600, 120, kSfVerCurveNone, 0, false}};
  const SfVerLinePoint* p = pSfVerLineGetFirst(v);
  for (const auto& w : want) {
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->chain, w.chain);
    EXPECT_DOUBLE_EQ(p->height, w.height);
    EXPECT_EQ(p->curveType, w.type) << w.chain;
    // The other rows give no curve length, so the table's 0 is a filler there and is not compared.
    if (w.type == kSfVerCurveParabola) {
      EXPECT_DOUBLE_EQ(p->curveLength, w.length);
    }
    EXPECT_EQ((p->flags & kSfVerPointLS) != 0, w.ls) << w.chain;
    p = pSfVerLinePointNext(p);
  }
}

// Old layouts: a file saved now, its version key and key lines blanked to the old form (same length,
// so the document's index stays right).
std::string Blank(std::string text, const std::string& what, const std::string& with = "") {
  // Replaces the first occurrence and keeps the length. "Main road;;" has 11 characters against 12
  // in "Main road;1;", so one blank is added; an empty replacement blanks the whole text.
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  // EXPECT_NE does not end the function, and replace at npos would throw, so a text that is not
  // found leaves the input unchanged.
  if (at == std::string::npos) return text;
  std::string repl = with;
  repl.resize(what.size(), ' ');
  return text.replace(at, what.size(), repl);
}

TEST_F(AlignSections, OldLayouts) {
  Db a;
  Fill(a.db);
  const std::string path = Path("o.sfi");
  ASSERT_EQ(boSfFileSave(a.db, path.c_str()), 1);
  const std::string saved = ReadFile(path);
  // In a version 12 file the chain equations stand without a line id and go to the centre line. In
  // the version 2 case the vertical alignment has no id above it either, and the line is numbered
  // 0.
  const struct {
    const char* version;
    bool centre;  // the file's line 1 is the centre line
    size_t eqs;   // chain equations of the centre line afterwards
  } cases[] = {{"12", true, 2}, {"12", false, 0}, {"2 ", true, 2}};
  for (const auto& c : cases) {
    // The version "2 " carries its own blank, so the key keeps its 14 characters.
    std::string text = Blank(saved, "DATAVERSION 13", std::string("DATAVERSION ") + c.version);
    text = Blank(text, ":CHAINEQUATIONS 1");
    if (c.version[0] == '2') {
      text = Blank(text, ":VERLINE 1");
      text = Blank(text, ":L 1", ":L 0");
    }
    if (!c.centre) text = Blank(text, "Main road;1;", "Main road;;");
    ASSERT_TRUE(WriteFile(path, text));
    Db db;
    ASSERT_EQ(boSfFileLoad(db.db, path.c_str()), 1);
    GrLine* centre = pSfDbGetCentreLine(db.db);
    if (!c.centre) {
      EXPECT_EQ(centre, nullptr);
      for (GrLine* l = LiLinesGetFirst(db.Set()->lines); l; l = LiLinesGetNext(db.Set()->lines, l))
        EXPECT_EQ(pSfAlignLineGetChainEqs(l), nullptr) << "rows without a centre line are lost";
      continue;
    }
    ASSERT_NE(centre, nullptr) << c.version;
    const SfChainEqs* eqs = pSfAlignLineGetChainEqs(centre);
    ASSERT_NE(eqs, nullptr);
    EXPECT_EQ(eqs->size(), c.eqs);
    // The four points arrive either way: under their own key in version 12, and without one
    // through the centre line in version 2.
    EXPECT_EQ(iSfVerLineCount(pSfAlignLineGetVerLine(centre)), 4);
    if (c.version[0] == '2') {
      EXPECT_EQ(lLiLineGetID(centre), 1) << "id 0 becomes 1";
      // The file still holds "Main road" in its name field, but a version 2 centre line comes out
      // named CL.
      EXPECT_STREQ(sSfAlignLineGetName(db.Set()->lines, centre), "CL");
      EXPECT_EQ(pSfVerLineGetFirst(pSfAlignLineGetVerLine(centre))->curveType, kSfVerCurveNone);
      EXPECT_EQ(ElmWord(centre, LiElmGetFirst(centre)), 0) << "old files carry no element data";
    }
  }
}

TEST(VerPointFlags, Texts) {
  EXPECT_EQ(SfVerPointFlagsText(1), "LS");
  // A bit that has no text of its own gives an empty string.
  EXPECT_EQ(SfVerPointFlagsText(2), "");
  // The match is case-sensitive and may start anywhere. LLS catches a search that moves on too far
  // after the first L fails to match: the hit at 1 begins with the second L.
  const struct {
    const char* text;
    int at;
  } cases[] = {{"LS", 0}, {"xLS", 1}, {"L", -1}, {"", -1}, {"ls", -1}, {"LLS", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(iSfVerPointFlagsFindLS(c.text), c.at) << c.text;
    EXPECT_EQ(boSfVerPointFlagsHasLS(c.text), c.at >= 0) << c.text;
  }
  // A null text counts as one without the flag.
  EXPECT_FALSE(boSfVerPointFlagsHasLS(nullptr));
}

}  // namespace
