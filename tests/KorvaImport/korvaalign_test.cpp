// The alignment readers: through the export on the sample project (the road file loaded back) for
// each alignment flag, and through the import routine on small models for the shapes of the plan
// elements and the elevation differences without a centre line.
#include "KorvaImport/korvaalign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "KorvaImport/korvaimport.h"
#include "KvDesignModel.h"
#include "KorvaImport/vntkorva.h"
#include "design/design.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "roadfile/sffile.h"
#include "support/tempdir.h"
#include "vx2gr.h"

namespace fs = std::filesystem;
using vnt_test::ReadFile;
using vnt_test::WriteFile;

namespace {

// The sample paths start from a directory set at compile time, so the tests do not depend on the
// working directory.
const std::string kSettings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
const std::string kSample = std::string(VNT_SOURCE_DIR) + "/samples/e6-hov";

// Owns a database for the length of a test. The design is taken out of the database and deleted on
// its own, and the pointer is cleared first so that vSfDbDelete does not meet a design that is
// already gone. A copy of this struct would delete the same database twice, so it is used in
// place.
struct Db {
  SfDb* db = SfDbCreate();
  ~Db() {
    SfDesign* design = pSfDbGetDesign(db);
    db->design = nullptr;
    vSfDesignDelete(&design);
    vSfDbDelete(db);
  }
};

// The search goes on one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The design model's horizontal element end points of the reference alignment (east, north).
const double kRefPoints[][2] = {
    {571240.0, 6802350.0},      {571343.2438, 6802497.4474}, {571391.0343, 6802561.569}, {571549.0854, 6802681.4261},
    {571623.7222, 6802710.1465}, {571774.6848, 6802763.1587}, {571830.6865, 6802784.6403}, {571980.4146, 6802913.1115},
    {572010.1552, 6802965.1994}, {572071.363, 6803079.8886},  {572194.534, 6803297.4108},  {572256.254, 6803400.3216},
};

class SampleImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests work on a copy, since one of them edits the model file and the import writes its
    // road file into the same directory.
    fs::copy(kSample, dir_, fs::copy_options::recursive);
    gen_ = (dir_ / "e6-hov.gen").string();
  }
  // Imports with the flags, then loads the road file into db_; the log's text.
  std::string Run(unsigned flags) {
    char* log = nullptr;
    // These are EXPECT checks because the ASSERT macros return without a value and so cannot stand
    // in a function that returns a string.
    EXPECT_EQ(iVntKorvaConvertDatabase(gen_.c_str(), road_.c_str(), flags, &log, kSettings.c_str(), 0, 0), 0);
    EXPECT_EQ(boSfFileLoad(db_.db, road_.c_str()), 1);
    return log ? ReadFile(log) : "";
  }
  SfAlignLineSet* Set() { return pSfDbGetAlignLines(db_.db); }
  GrLine* Line(int id) { return pSfAlignFindLineById(Set(), id); }
  // The design model without elevation differences.
  void DropElevationDiffs() {
    const std::string path = (dir_ / "e6-hov.kvdm.json").string();
    std::string json = ReadFile(path);
    const size_t at = json.find("\"elevation_differences\": [");
    ASSERT_NE(at, std::string::npos);
    const size_t open = json.find('[', at);
    // The replaced part runs from the opening bracket to the first closing one, both included,
    // hence the + 1. This holds as long as the entries contain no array of their own.
    json.replace(open, json.find(']', open) - open + 1, "[]");
    ASSERT_TRUE(WriteFile(path, json));
  }

  // Members are initialised in the order of declaration: dir_ needs tmp_, and road_ needs dir_, so
  // the order must stay.
  vnt_test::TempDir tmp_{"korva-align-"};
  fs::path dir_ = tmp_.path();
  std::string gen_;
  std::string road_ = (dir_ / "road.sfi").string();
  Db db_;
};

TEST_F(SampleImport, ReferencePlanOnly) {
  const std::string log = Run(1);
  // Each reader writes its own heading to the log, so the headings present and absent show which
  // readers the flag started.
  EXPECT_NE(log.find("Leser horisontalkurvatur\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Leser vertikalkurvatur"), std::string::npos);
  EXPECT_EQ(log.find("Leser ekstra linjer"), std::string::npos);

  GrLine* line = Line(1);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Line(2), nullptr) << "flag 1 reads only the reference alignment";
  EXPECT_STREQ(sSfAlignLineGetName(Set()->lines, line), "E6 Hov");
  EXPECT_STREQ(sSfAlignLineGetGuid(Set()->lines, line), "{3655A6EF-0790-516B-97CA-EC178F0988FC}");
  EXPECT_EQ(iSfAlignLineIsCentre(Set()->lines, line), 1);
  EXPECT_DOUBLE_EQ(dSfAlignLineGetStartChain(line), 0.0);
  EXPECT_EQ(pSfAlignLineGetVerLine(line), nullptr);
  EXPECT_EQ(ReadFile(road_).find("VERLINE"), std::string::npos);

  // Vertices on the model's points; straights, clothoids and arcs as the radii say.
  const int kinds[] = {kGrElmStraight, kGrElmClothoid, kGrElmArc2p, kGrElmClothoid, kGrElmStraight, kGrElmClothoid,
                       kGrElmArc2p,    kGrElmClothoid, kGrElmStraight, kGrElmArc2p, kGrElmStraight, kGrElmEnd};
  // This must be an ASSERT: the loop below indexes kinds and kRefPoints with i, and both have
  // exactly 12 rows. The twelfth element is the end marker that carries the last point.
  ASSERT_EQ(iLiElmGetCount(line), 12);
  int i = 0;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e), ++i) {
    const GeoPoint2d* p = pLiElmGetP2d(line, e);
    EXPECT_NEAR(p->x, kRefPoints[i][0], 0.001) << i;
    EXPECT_NEAR(p->y, kRefPoints[i][1], 0.001) << i;
    EXPECT_EQ(LiElmGetType(e), kinds[i]) << i;
  }
  GrElm* e = LiElmGetFirst(line);
  // Nine steps from the first element lead to index 9 in kinds, the last of the three arcs. Its
  // end points are rows 9 and 10 of kRefPoints, about 123.2 east and 217.5 north apart, which
  // gives the 250 m.
  for (int k = 0; k < 9; ++k) e = LiElmGetNext(e);
  double radius = 0.0;
  // Starts at -1 so that the 0 expected below proves the call has set it.
  int large = -1;
  ASSERT_TRUE(boLiElmGet2pArc(line, e, &radius, &large));
  EXPECT_DOUBLE_EQ(radius, 5000.0);
  EXPECT_EQ(large, 0) << "250 m of a 5000 m arc is the small arc";
  double r1 = 0, r2 = 0, a = 0;
  ASSERT_TRUE(boLiElmGetClotoide(line, LiElmGetNext(LiElmGetFirst(line)), &r1, &r2, &a));
  EXPECT_DOUBLE_EQ(r2, 450.0);
  // For a clothoid that starts straight, the parameter squared is radius times length: 189.7367
  // squared is 36000, and divided by 450 that gives a length of 80 m.
  EXPECT_DOUBLE_EQ(a, 189.7367);
}

TEST_F(SampleImport, ReferencePlanAndVertical) {
  // The flags are bits: 3 is the plan (1) together with the vertical alignment (2).
  const std::string log = Run(3);
  EXPECT_NE(log.find("Leser horisontalkurvatur\r\nLeser vertikalkurvatur\r\n"
                     "  Leser tabell: Overstyring av vertikalkurvatur\r\n\r\n"),
            std::string::npos)
      << log;
  const std::string road = ReadFile(road_);
  EXPECT_EQ(Count(road, ":VERLINE "), 1) << road;
  // The rows are chainage, height and curve radius. The first and last vertex have radius 0,
  // because no curve can be laid in at an end.
  EXPECT_NE(road.find(":VERLINE 1\r\n 0.0000 112.4000 0.000\r\n 320.0000 119.6000 3500.000\r\n"
                      " 760.0000 113.0000 2500.000\r\n 1180.0000 121.4000 5000.000\r\n 1520.0000 117.3200 0.000\r\n"),
            std::string::npos)
      << road;
  EXPECT_NE(road.find(":DIFFALTITUDES 1\r\n 400.0000 520.0000 0.120\r\n 900.0000 980.0000 -0.080\r\n"),
            std::string::npos)
      << road;

  GrLine* line = Line(1);
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(sSfAlignLineGetName(Set()->lines, line), "E6 Hov") << "the second pass keeps the line's fields";
  EXPECT_EQ(iLiElmGetCount(line), 12);
  const SfVerLine* v = pSfAlignLineGetVerLine(line);
  ASSERT_EQ(iSfVerLineCount(v), 5);
  // The second vertex is taken because the first has no curve.
  const SfVerLinePoint* p = pSfVerLinePointNext(pSfVerLineGetFirst(v));
  EXPECT_EQ(p->curveType, kSfVerCurveCircle);
  // At chainage 320 the grade goes from 0.0225 to -0.015. With radius 3500 the tangent length is
  // about 3500 * 0.0375 / 2 = 65.6, so the curve runs from about 254.4 to 385.6.
  EXPECT_GT(p->t2Chain, p->t1Chain) << "the curves are computed";
  EXPECT_EQ(pSfVerLineGetFirst(v)->curveType, kSfVerCurveNone);
  ASSERT_NE(pSfVerLineGetDiffAlt(v), nullptr);
  EXPECT_DOUBLE_EQ(dSfDiffAltGetValue(pSfDiffAltGetFirst(pSfVerLineGetDiffAlt(v))), 0.12);
}

TEST_F(SampleImport, RoadFileReadsBackToTheSameBytes) {
  // With the design tables, so that the import's road file holds design data as a loaded one does.
  Run(7);
  const std::string again = (dir_ / "again.sfi").string();
  // The database was filled from the road file by Run, so equal bytes mean that loading loses
  // nothing the writer puts out.
  ASSERT_EQ(boSfFileSave(db_.db, again.c_str()), 1);
  const std::string road = ReadFile(road_);
  // Makes sure the comparison covers a file that has a vertical alignment in it.
  EXPECT_NE(road.find(":VERLINE 1"), std::string::npos);
  EXPECT_EQ(ReadFile(again), road);
}

TEST_F(SampleImport, WithoutElevationDifferences) {
  // Must come before Run, since the import reads the model file as it then stands.
  DropElevationDiffs();
  const std::string log = Run(3);
  EXPECT_NE(log.find("  Leser tabell: Overstyring av vertikalkurvatur\r\n\r\n\r\n"), std::string::npos)
      << "no entry: the driver ends the block with a further line end\n" << log;
  const std::string road = ReadFile(road_);
  EXPECT_EQ(road.find("DIFFALTITUDES"), std::string::npos) << road;
  // Only the table of differences is missing; the profile itself is still imported.
  EXPECT_NE(road.find(":VERLINE 1"), std::string::npos);
}

TEST_F(SampleImport, OtherAlignments) {
  const std::string log = Run(8);
  EXPECT_NE(log.find("Leser ekstra linjer\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Leser horisontalkurvatur"), std::string::npos);
  EXPECT_EQ(Line(1), nullptr) << "the reference alignment is skipped";
  // The other alignment gets id 2 although no line has id 1, and the same number heads its
  // :VERLINE block below.
  GrLine* line = Line(2);
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(sSfAlignLineGetName(Set()->lines, line), "Gang- og sykkelvei Hovsmoen");
  EXPECT_EQ(iSfAlignLineIsCentre(Set()->lines, line), 0);
  EXPECT_EQ(iLiElmGetCount(line), 4);
  EXPECT_EQ(iSfVerLineCount(pSfAlignLineGetVerLine(line)), 3);
  const std::string road = ReadFile(road_);
  EXPECT_NE(road.find(":VERLINE 2\r\n"), std::string::npos);
  EXPECT_NE(road.find("_FIELDVALUES ;Gang- og sykkelvei Hovsmoen;{3610F228-8BA1-5F1F-9D4F-43EAA5B161FB};;"),
            std::string::npos)
      << "no CL value\n" << road;
}

TEST_F(SampleImport, TablesAloneEmptyTheAlignments) {
  Run(65535);
  // Shows that the first run, with all sixteen low flag bits set, did fill the database, so the
  // emptiness checked after the second run means something.
  ASSERT_NE(Line(1), nullptr);
  Run(4);
  // The set itself is still there after the second run; just its lines are gone.
  ASSERT_NE(Set(), nullptr);
  EXPECT_EQ(LiLinesGetFirst(Set()->lines), nullptr);
  const std::string road = ReadFile(road_);
  EXPECT_NE(road.find("[L_]"), std::string::npos) << "the line section is written empty\n" << road;
  EXPECT_EQ(road.find(":L "), std::string::npos);
  EXPECT_EQ(road.find("VERLINE"), std::string::npos);
}

TEST_F(SampleImport, VerticalWithoutPlan) {
  // No centre line is made: the alignment keeps its profile, the elevation differences are dropped.
  const std::string log = Run(2);
  EXPECT_NE(log.find("  Leser tabell: Overstyring av vertikalkurvatur\r\n"), std::string::npos) << log;
  GrLine* line = Line(1);
  // The line exists without any plan, as the holder of the profile. It is not marked as centre
  // line, unlike in the runs that read the plan.
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(iSfAlignLineIsCentre(Set()->lines, line), 0);
  EXPECT_EQ(iSfVerLineCount(pSfAlignLineGetVerLine(line)), 5);
  EXPECT_EQ(ReadFile(road_).find("DIFFALTITUDES"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Small models through the import routine

class SmallImport : public ::testing::Test {
 protected:
  // Writes a one-line project file and a model of the same base name beside it, then imports
  // straight into db_ with no road file in between. The reference alignment id is fixed at 3, so
  // an alignment with that id is the reference. The text in extra goes directly behind the
  // alignments array, so it must begin with a comma.
  int Import(const std::string& alignments, unsigned flags, const std::string& extra = "") {
    const std::string gen = (tmp_.path() / "p.gen").string();
    WriteFile(gen, "KORVA project\n");
    WriteFile((tmp_.path() / "p.kvdm.json").string(),
              "{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": {\"model_version_number\": 10.0, "
              "\"model_type\": 1, \"reference_alignment_id\": 3, \"alignments\": [" +
                  alignments + "]" + extra + "}}");
    return iKorvaImportDatabaseGuarded(gen.c_str(), db_.db, flags, nullptr, 0, 0);
  }
  vnt_test::TempDir tmp_{"korva-align-small-"};
  Db db_;
};

// One plan element as JSON, lying along the east axis since both north values are 0. The clothoid
// parameter is 100 for every shape, so it cannot be what tells the shapes apart. %g prints
// 0.000001 as 1e-06, which is a valid JSON number.
std::string Element(double s, double e, double r1, double r2, double x0, double x1) {
  char buf[400];
  std::snprintf(buf, sizeof buf,
                "{\"start_chainage\": %g, \"end_chainage\": %g, \"start_radius\": %g, \"end_radius\": %g, "
                "\"clothoid_parameter\": 100.0, \"start_north\": 0, \"start_east\": %g, \"end_north\": 0, "
                "\"end_east\": %g}",
                s, e, r1, r2, x0, x1);
  return buf;
}

TEST_F(SmallImport, ElementShapes) {
  // Half a circle of radius 300 is about 942 long: the first element, 1000 long, is therefore a
  // large arc, and the second, 500 long, a small one. The third has two different radii and
  // becomes a clothoid. The fourth has equal radii of 0.000001, which count as no radius and give
  // a straight.
  const std::string elements = Element(10, 1010, 300, 300, 0, 400) + "," + Element(1010, 1510, 300, 300, 400, 800) +
                               "," + Element(1510, 1600, 0, -250, 800, 890) + "," +
                               Element(1600, 1700, 0.000001, 0.000001, 890, 990);
  ASSERT_EQ(Import("{\"id\": 3, \"name\": \"A\", \"horizontal_line_elements\": [" + elements + "]}", 1), 0);
  GrLine* line = pSfDbGetCentreLine(db_.db);
  ASSERT_NE(line, nullptr);
  // The line starts at the chainage of its first element, not at 0.
  EXPECT_DOUBLE_EQ(dSfAlignLineGetStartChain(line), 10.0);
  const struct {
    int kind;
    int large;
  } want[] = {{kGrElmArc2p, 1}, {kGrElmArc2p, 0}, {kGrElmClothoid, -1}, {kGrElmStraight, -1}};
  GrElm* e = LiElmGetFirst(line);
  for (const auto& w : want) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(LiElmGetType(e), w.kind);
    double radius = 0;
    int large = -1;
    // A large value of -1 in the table marks a shape without an arc flag, for which the arc query
    // is left out.
    if (w.large >= 0) {
      ASSERT_TRUE(boLiElmGet2pArc(line, e, &radius, &large));
      EXPECT_EQ(large, w.large);
    }
    e = LiElmGetNext(e);
  }
}

// The elevation-difference reader on a database of its own: an empty model table replaces the
// centre line's table by an empty one; without a centre line the entries are read and dropped.
TEST_F(SmallImport, ElevationDifferences) {
  const struct {
    const char* entries;  // the model's elevation_differences
    bool centreLine;      // the database has a centre line with a table of one item
    // Not a count: two entries also give 1, and an empty table gives 0.
    int result;
    int items;            // items of the centre line's table afterwards; -1: no centre line
  } cases[] = {
      {"[]", true, 0, 0},
      {"[{\"from_chainage\": 9, \"to_chainage\": 12, \"difference\": 0.5}, {\"from_chainage\": 1}]", true, 1, 2},
      {"[{\"from_chainage\": 1, \"to_chainage\": 2, \"difference\": 0.5}]", false, 1, -1},
  };
  for (const auto& c : cases) {
    const std::string path = (tmp_.path() / "m.kvdm.json").string();
    WriteFile(path, std::string("{\"format\": \"kvdesignmodel\", \"format_version\": 1, \"in_data\": "
                                "{\"elevation_differences\": ") + c.entries + "}}");
    int error = 0;
    std::unique_ptr<KvDesignModel::CDesignModel> model(KvDesignModel::CDesignModel::Open(path, error));
    ASSERT_EQ(error, 0);
    // Each case gets a new database, so no table is carried over from the case before.
    Db db;
    SfAlignLineSet* set = c.centreLine ? SfAlignCreateDefault() : SfAlignCreate();
    vSfDbSetAlignLines(db.db, set);
    if (c.centreLine) {
      SfVerLine* v = SfVerLineCreate();
      vSfDbSetCentreVerLine(db.db, v);
      vSfVerLineSetDiffAlt(v, SfDiffAltCreate());
      // This item must be gone after the read. The case with two entries therefore expects 2 items
      // and not 3, and the empty table expects 0 and not 1.
      pSfDiffAltAdd(pSfVerLineGetDiffAlt(v), 100.0);
    }
    EXPECT_EQ(vKorvaReadElevationDiffs(model->GetI(), nullptr, db.db), c.result) << c.entries;
    SfVerLine* v = pSfDbGetCentreVerLine(db.db);
    // Without a centre line there is no table to look at, and the checks below would use a null
    // pointer.
    if (c.items < 0) {
      EXPECT_EQ(v, nullptr);
      continue;
    }
    ASSERT_NE(v, nullptr);
    ASSERT_NE(pSfVerLineGetDiffAlt(v), nullptr);
    int n = 0;
    for (SfDiffAltItem* i = pSfDiffAltGetFirst(pSfVerLineGetDiffAlt(v)); i; i = pSfDiffAltGetNext(i)) ++n;
    EXPECT_EQ(n, c.items) << c.entries;
    if (n == 2) {
      const SfDiffAltItem* first = pSfDiffAltGetFirst(pSfVerLineGetDiffAlt(v));
      // The model lists the entry from 9 before the one from 1, so finding 1 first shows that the
      // table is sorted and not just filled in file order.
      EXPECT_DOUBLE_EQ(first->from, 1.0) << "kept in order of the from chainage";
      EXPECT_DOUBLE_EQ(pSfDiffAltGetNext(first)->to, 12.0);
      EXPECT_DOUBLE_EQ(pSfDiffAltGetNext(first)->value, 0.5);
    }
  }
}

}  // namespace
