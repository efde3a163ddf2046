// The ditch tables of the import: ditches in fill, rock shelves, minimum ditch depths, closed
// drainages and the log of the connected WS models, on small models and through the export of the
// road sample.
#include "KorvaImport/korvaditches.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "KorvaImport/korvaimport.h"
#include "design/closedditch.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "roaddb/layerid.h"
#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "support/korvaproject.h"
#include "support/tempdir.h"
#include "support/sfdbptr.h"

namespace {

using vnt_test::DbPtr;

using Range = std::pair<double, double>;

// Follows the next links from the first entry until a null one, so a comparison with the result
// checks the stored order as well as the values. A list whose first entry is null gives an empty
// vector.
std::vector<Range> Ranges(const SLinkList* list) {
  std::vector<Range> out;
  for (SfFillDitch* e = pSfFillDitchFirst(list); e; e = pSfFillDitchNext(e)) out.emplace_back(e->from, e->to);
  return out;
}

// A closed-ditch section as (chainage, elevation mode, points as distance and elevation).
using Sect = std::tuple<double, int, std::vector<std::pair<double, double>>>;
// Flattens a ditch into plain values that compare with ==, keeping the order of the sections and
// of the points in each. A section without points gets an empty inner vector, so a break row that
// had picked up points would not compare equal. The doubles are compared exactly, without a
// tolerance.
std::vector<Sect> Sects(const SfClosedDitch* d) {
  std::vector<Sect> out;
  for (SfClosedDitchSect* c = pSfClosedDitchFirstSect(d); c; c = pSfClosedDitchSectNext(c)) {
    std::vector<std::pair<double, double>> pts;
    for (SfClosedDitchPt* p = pSfClosedDitchSectFirstPt(c); p; p = pSfClosedDitchPtNext(p))
      pts.emplace_back(p->distance, p->elevation);
    out.emplace_back(c->chainage, c->elevMode, pts);
  }
  return out;
}

using Ditches = vnt_test::KorvaTableTest;

// Position 1 goes to the left list and position 2 to the right one. Position 3 adds no ditch to
// either list and gives the warning, while 4 and 0 are dropped without one. The ditch from 10 to
// 20 stands last in the model but starts before the one at 300, so a reader that sorted by
// chainage would fail the comparison of the left side.
TEST_F(Ditches, FillDitchesBySide) {
  ASSERT_EQ(Import("\"embankment_ditchs\": ["
                   "{\"from_chainage\": 300, \"to_chainage\": 380, \"position\": 1},"
                   "{\"from_chainage\": 540, \"to_chainage\": 640, \"position\": 2},"
                   "{\"from_chainage\": 100, \"to_chainage\": 120, \"position\": 3},"
                   "{\"from_chainage\": 200, \"to_chainage\": 220, \"position\": 4},"
                   "{\"from_chainage\": 250, \"to_chainage\": 260, \"position\": 0},"
                   "{\"from_chainage\": 10, \"to_chainage\": 20, \"position\": 1}]"),
            0);
  const SfFillDitches* t = pSfDesignGetFillDitches(Design());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Ranges(pSfFillDitchesGetLeft(t)), (std::vector<Range>{{300, 380}, {10, 20}})) << "model order";
  EXPECT_EQ(Ranges(pSfFillDitchesGetRight(t)), (std::vector<Range>{{540, 640}}));
  const std::string warning = "***Warning in import of DitchInFilling: SIDE_BOTH not supported***\r\n";
  // The position serves the next checks: a second search from one byte further on must find
  // nothing, and the table's heading must stand before it.
  const size_t at = project_.log().find(warning);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(project_.log().find(warning, at + 1), std::string::npos) << "only position 3 warns";
  // A missing heading fails here too, since npos is the largest size_t and so never less than a
  // position. The literal is split after \xF8 because a hex escape takes in all hex digits that
  // follow it, and the next letter, f, is one.
  EXPECT_LT(project_.log().find("Leser tabell: Gr\xF8" "ft i fylling\r\n"), at);
}

// The second shelf on the right has a different number in each field (100, 150, 1, 2, 3, 4), so
// two fields exchanged by the reader would show. In the same way 0.5 and 0.7 in the first depth
// row tell left from right. In both tables the later range comes first in the model, which would
// reveal any sorting.
TEST_F(Ditches, RockShelvesLeftThenRightAndMinimumDepths) {
  ASSERT_EQ(Import("\"rock_shelfs_left\": [{\"from_chainage\": 160, \"to_chainage\": 280, \"min_width\": 0.5,"
                   " \"additional_width\": 0.3, \"min_heigth\": 1.5, \"slope\": 10}],"
                   "\"rock_shelfs_right\": [{\"from_chainage\": 700, \"to_chainage\": 840, \"min_width\": 0.6,"
                   " \"additional_width\": 0, \"min_heigth\": 2, \"slope\": 8},"
                   "{\"from_chainage\": 100, \"to_chainage\": 150, \"min_width\": 1, \"additional_width\": 2,"
                   " \"min_heigth\": 3, \"slope\": 4}],"
                   "\"ditch_depths\": [{\"from_chainage\": 700, \"to_chainage\": 1520, \"min_depth_left\": 0.5,"
                   " \"min_depth_right\": 0.7}, {\"from_chainage\": 0, \"to_chainage\": 700, \"min_depth_left\": 0.6,"
                   " \"min_depth_right\": 0.6}]"),
            0);
  using Shelf = std::tuple<double, double, double, double, double, double>;
  // One walk serves both sides, since the left and the right shelves are lists of the same entry
  // type.
  auto shelves = [](const SLinkList* list) {
    std::vector<Shelf> out;
    for (SfRockBench* e = pSfRockBenchFirst(list); e; e = pSfRockBenchNext(e))
      out.emplace_back(e->from, e->to, e->minWidth, e->addWidth, e->minHeight, e->slope);
    return out;
  };
  const SfRockBenches* rb = pSfDesignGetRockBenches(Design());
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(shelves(pSfRockBenchesGetLeft(rb)), (std::vector<Shelf>{{160, 280, 0.5, 0.3, 1.5, 10}}));
  EXPECT_EQ(shelves(pSfRockBenchesGetRight(rb)),
            (std::vector<Shelf>{{700, 840, 0.6, 0, 2, 8}, {100, 150, 1, 2, 3, 4}}));

  using Depth = std::tuple<double, double, double, double>;
  std::vector<Depth> depths;
  for (SfMinDitchDepth* e = pSfMinDitchDepthFirst(pSfDesignGetMinDitchDepths(Design())); e;
       e = pSfMinDitchDepthNext(e))
    depths.emplace_back(e->from, e->to, e->left, e->right);
  EXPECT_EQ(depths, (std::vector<Depth>{{700, 1520, 0.5, 0.7}, {0, 700, 0.6, 0.6}})) << "model order";
}

// A drainage's place in the model decides its layer: the first stands for 41, the second for 42,
// the third for 43, whether or not the ones before it gave a ditch. The third one's layer is named
// before the import and the second one's is not, so the test sees both a name that is kept and one
// that is filled in.
TEST_F(Ditches, ClosedDrainages) {
  // A road file's name of layer 43 stays.
  SfLayerNameList* names = SfLayerNamesCreate();
  // Must be set before the import runs, since the check at the end is that the import leaves an
  // existing name alone.
  pSfLayerNamesSetName(names, lSfLayerIdMake(1, 43), "Drensgr\xF8" "ft");
  vSfDbSetLayerNames(db, names);

  ASSERT_EQ(Import("\"closed_drainages\": ["
                   // the first drainage has no sections: no ditch 41, yet it counts
                   "{\"sections\": []},"
                   // negative modes close a run, the last one without a break behind it
                   "{\"sections\": ["
                   "{\"chainage\": 300, \"elevation_mode\": -2, \"points\": [{\"distance\": -8.4, \"elevation\": -1.2},"
                   " {\"distance\": -8, \"elevation\": -1.4}]},"
                   "{\"chainage\": 360, \"elevation_mode\": 1, \"points\": [{\"distance\": -8, \"elevation\": 112.5}]},"
                   "{\"chainage\": 420, \"elevation_mode\": 205, \"points\": []},"
                   "{\"chainage\": 480, \"elevation_mode\": -2147483648, \"points\": []},"
                   "{\"chainage\": 540, \"elevation_mode\": -3, \"points\": []}]},"
                   "{\"sections\": [{\"chainage\": 0, \"elevation_mode\": -1205, \"points\": []}]},"
                   "{\"sections\": []}]"),
            0);
  const SfClosedDitches* t = pSfDesignGetClosedDitches(Design());
  ASSERT_NE(t, nullptr);
  const SfClosedDitch* first = pSfClosedDitchFirst(t);
  ASSERT_NE(first, nullptr);
  // Layer 42 and not 41: the empty drainage ahead of it used up the first number.
  EXPECT_EQ(first->layerId, lSfLayerIdMake(1, 42));
  using P = std::vector<std::pair<double, double>>;
  // The sign of a mode only marks the end of a run, and its magnitude is stored: -2 becomes 2, and
  // a break row (-99999, mode 0, no points) follows before 360. Large modes are stored as whole
  // hundreds, so 205 gives 2 and the smallest int, -2147483648, gives 21474836. Its magnitude does
  // not fit an int, which makes it the edge case for the change of sign. Section 540 is negative
  // as well but is the last, so no break comes after it.
  EXPECT_EQ(Sects(first), (std::vector<Sect>{{300, 2, P{{-8.4, -1.2}, {-8, -1.4}}},
                                             {-99999, 0, P{}},
                                             {360, 1, P{{-8, 112.5}}},
                                             {420, 2, P{}},
                                             {480, 21474836, P{}},
                                             {-99999, 0, P{}},
                                             {540, 3, P{}}}));
  const SfClosedDitch* second = pSfClosedDitchNext(first);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->layerId, lSfLayerIdMake(1, 43));
  // Mode -1205 loses its sign and its last two digits and becomes 12.
  EXPECT_EQ(Sects(second), (std::vector<Sect>{{0, 12, P{}}})) << "a single section needs no break";
  EXPECT_EQ(pSfClosedDitchNext(second), nullptr) << "no ditch for an empty drainage";

  names = pSfDbGetLayerNames(db);
  EXPECT_NE(pSfLayerNamesFind(names, lSfLayerIdMake(1, 42)), nullptr) << "named by default";
  EXPECT_STREQ(sSfLayerNamesGetName(names, lSfLayerIdMake(1, 43)), "Drensgr\xF8" "ft");
  // No ditch was made for layer 41, so the import must not have added a name for it either.
  EXPECT_EQ(pSfLayerNamesFind(names, lSfLayerIdMake(1, 41)), nullptr);
  EXPECT_TRUE(project_.Logged("Leser tabell: Lukkede gr\xF8" "fter \r\n"));
}

TEST_F(Ditches, ConnectedWsModelsAreLoggedAsWritten) {
  ASSERT_EQ(Import("\"connected_ws_models\": ["
                   "{\"from_chainage\": 1380, \"to_chainage\": 1520.00049, \"ws_model\": \"Overvann Hovsbekken\"},"
                   "{\"from_chainage\": -5.5, \"to_chainage\": 0, \"ws_model\": \"%s%n\\u00e6\"}]"),
            0);
  EXPECT_TRUE(project_.Logged("Leser tabell: Min. gr\xF8" "fte dybde\r\n"
                              "Gr\xF8" "ftemodel:\t1380.000\t1520.000\tOvervann Hovsbekken\r\n"
                              "Gr\xF8" "ftemodel:\t-5.500\t0.000\t%s%n\xE6\r\n"))
      << project_.log();
}

TEST_F(Ditches, RoadSampleThroughTheRoadFile) {
  const std::string gen = project_.Sample("e6-hov");
  ASSERT_EQ(project_.Export(gen, kKorvaFlagTables), 0);
  const std::string& text = project_.road();
  for (const char* block : {
           "[+O_FILLDITCHES]\r\n:LEFTSIDE\r\n 300.000 380.000\r\n 1000.000 1220.000\r\n"
           ":RIGHTSIDE\r\n 540.000 640.000\r\n 1080.000 1200.000\r\n",
           "[+O_ROCKBENCHS]\r\n:LEFTSIDE\r\n 160.0000 280.0000 0.500 0.300 1.500 10.000\r\n",
           "[+O_MINDITCHDEPTHS]\r\n 0.000 700.000 0.600 0.600\r\n 700.000 1520.000 0.500 0.700\r\n",
           ":CLOSEDDITCH 421\r\n:CLOSEDDITCH_CHAIN 300.0000 2\r\n",
       })
    EXPECT_NE(text.find(block), std::string::npos) << block;

  // The sections of the two closed ditches, in the file's order.
  std::vector<std::string> keys;
  // The search text is also the start of :CLOSEDDITCH_CHAIN, so one loop collects the ditch rows
  // and their section rows together in file order. Each key is the whole line up to its line end.
  for (size_t at = text.find(":CLOSEDDITCH"); at != std::string::npos; at = text.find(":CLOSEDDITCH", at + 1))
    keys.push_back(text.substr(at, text.find("\r\n", at) - at));
  EXPECT_EQ(keys, (std::vector<std::string>{":CLOSEDDITCH 411", ":CLOSEDDITCH_CHAIN 1380.0000 2",
                                            ":CLOSEDDITCH_CHAIN 1440.0000 2", ":CLOSEDDITCH_CHAIN 1520.0000 2",
                                            ":CLOSEDDITCH 421", ":CLOSEDDITCH_CHAIN 300.0000 2",
                                            ":CLOSEDDITCH_CHAIN -99999.0000 0", ":CLOSEDDITCH_CHAIN 360.0000 1",
                                            ":CLOSEDDITCH_CHAIN 420.0000 2"}));
  const size_t gap = text.find(":CLOSEDDITCH_CHAIN -99999.0000 0\r\n");
  // 56 is the length of the text compared: 34 characters for the break row with its line end and
  // 22 for the start of the next row. Any point row written between the two would make the
  // comparison fail.
  EXPECT_EQ(text.compare(gap, 56, ":CLOSEDDITCH_CHAIN -99999.0000 0\r\n:CLOSEDDITCH_CHAIN 360"), 0)
      << "the break has no points";

  // The readers' headings in the order they run.
  const std::string& log = project_.log();
  // Each search starts just behind the start of the previous match, so a line is found only if it
  // comes later in the log. This matters for the minimum depth heading, which is written twice:
  // its second match must lie after the closed ditches and be followed directly by the line of the
  // connected model.
  size_t at = 0;
  for (const char* line : {"Leser tabell: Gr\xF8" "ft i fylling\r\n", "Leser tabell: Fjellhylle\r\n",
                           "Leser tabell: Min. gr\xF8" "fte dybde\r\n", "Leser tabell: Lukkede gr\xF8" "fter \r\n",
                           "Leser tabell: Min. gr\xF8" "fte dybde\r\n"
                           "Gr\xF8" "ftemodel:\t1380.000\t1520.000\tOvervann Hovsbekken\r\n"}) {
    const size_t next = log.find(line, at);
    // Has to stop the test: npos + 1 is 0, and the next search would start again from the top of
    // the log.
    ASSERT_NE(next, std::string::npos) << line << " after " << at;
    at = next + 1;
  }

  // The road file loads and saves again to the same bytes.
  DbPtr loaded;
  const std::string again = (project_.dir().path() / "again.sfi").string();
  // Loading into a database of its own means that the second file can hold only what was read from
  // the first one, so anything the loader or the writer loses shows as a difference in the bytes.
  ASSERT_EQ(boSfFileLoad(loaded, project_.roadPath().c_str()), 1);
  ASSERT_EQ(boSfFileSave(loaded, again.c_str()), 1);
  EXPECT_EQ(vnt_test::ReadFile(again), text);
}

}  // namespace
