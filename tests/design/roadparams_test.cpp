/*
 * Exercises the parameter blocks of road design: section spacing and limits, triangulation
 * settings, dimensioning class, administrative texts and hyperlinks. A Create function makes each
 * block, and a Free function takes the address of the pointer and sets it to null. The early tests
 * use the blocks alone; the last one hands them to a road database, which owns them from then on.
 * There, readers see the committed block while an edit works on a separate copy, which a commit
 * puts in its place.
 */
#include "design/roadparams.h"

#include "roaddb/alignlines.h"
#include "roaddb/sfdb.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SfSectParams, DefaultsCopyAndAppLayer) {
  SfSectParams* p = SfSectParamsCreate();
  ASSERT_NE(p, nullptr);
  // Exact equality is meant here: a default worked out in another way must still round to the same
  // double. The tighten angle is 5 degrees in radians, pi / 36.
  EXPECT_EQ(p->interval, 10.0);
  EXPECT_EQ(p->tightenAngle, 0.08726646259971647);
  EXPECT_EQ(p->maxCircleDevXY, 0.1);
  EXPECT_EQ(p->maxCircleDevZ, 0.0);
  EXPECT_EQ(p->distLeft, 20.0);
  EXPECT_EQ(p->distRight, 20.0);
  EXPECT_EQ(p->all, 1);
  EXPECT_EQ(p->chainStart, 0.0);
  EXPECT_EQ(p->chainEnd, 0.0);
  EXPECT_EQ(p->flags, 3);
  EXPECT_EQ(p->appLayer, nullptr);
  // The getter turns a null text into an empty string, so callers can print the result without a
  // null check, although the field itself stays null.
  EXPECT_STREQ(sSfSectParamsGetAppLayer(p), "");

  vSfSectParamsSetAppLayer(p, "Layer A");
  vSfSectParamsSetAppLayer(p, p->appLayer);  // its own text: kept
  EXPECT_STREQ(sSfSectParamsGetAppLayer(p), "Layer A");
  p->interval = 5.0;
  p->all = 0;

  SfSectParams* q = SfSectParamsCreate();
  // The target gets a text first, so the copy has to replace an existing string and not just fill
  // a null field.
  vSfSectParamsSetAppLayer(q, "old");
  vSfSectParamsCopy(q, p);
  EXPECT_EQ(q->interval, 5.0);
  EXPECT_EQ(q->all, 0);
  // A shared pointer would be released twice by the two Free calls at the end.
  ASSERT_NE(q->appLayer, p->appLayer);  // a text of its own
  EXPECT_STREQ(q->appLayer, "Layer A");
  // Copying a block onto itself must not release the text before it is read.
  vSfSectParamsCopy(q, q);
  EXPECT_STREQ(q->appLayer, "Layer A");

  // An empty text is stored as null, the same state as in a new block, so "no layer" has a single
  // form.
  vSfSectParamsSetAppLayer(p, "");
  EXPECT_EQ(p->appLayer, nullptr);
  vSfSectParamsCopy(q, p);  // a null text leaves the target null
  EXPECT_EQ(q->appLayer, nullptr);

  vSfSectParamsFree(&p);
  vSfSectParamsFree(&q);
  EXPECT_EQ(p, nullptr);
  // The first call left p null, so this one passes the address of a null pointer and must do
  // nothing.
  vSfSectParamsFree(&p);
}

TEST(SfSectParams, ChainRangeClampsToTheCentreLine) {
  SfAlignLineSet* lines = SfAlignCreate();
  ASSERT_NE(lines, nullptr);
  SfSectParams* p = SfSectParamsCreate();
  // No expected result is -1, so an output that the call leaves unwritten shows up.
  double start = -1, end = -1;
  vSfSectParamsGetChainRange(lines, p, &start, &end);  // no centre line
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(end, 0.0);
  start = end = -1;
  vSfSectParamsGetChainRange(nullptr, p, &start, &end);
  EXPECT_EQ(start + end, 0.0);

  // A line that is no centre line does not count; the centre line runs 100..400 (300 long).
  GrLine* other = SfAlignCreateLineBefore(lines, nullptr, 0);
  // This line comes first and is longer, so picking it by mistake would give an end of 1000 or
  // more, not 400.
  LiLineAddP2d(other, nullptr, {0, 0});
  LiLineAddP2d(other, nullptr, {1000, 0});
  GrLine* centre = SfAlignAddCentreLine(lines);
  LiLineAddP2d(centre, nullptr, {0, 0});
  LiLineAddP2d(centre, nullptr, {300, 0});
  // Chainage is the start value plus the distance along the line, so the end lies at 100 + 300 =
  // 400.
  vSfAlignLineSetStartChain(centre, 100.0);

  struct Case {
    int all;
    double chainStart, chainEnd, wantStart, wantEnd;
  };
  // Each end is clamped to 100..400 by itself. 500 and 600 both become 400, which leaves a range
  // of zero length, and 300 to 200 passes through unswapped, so callers must cope with a start
  // beyond the end.
  const Case cases[] = {
      {1, 150, 200, 100, 400},  // ALL: the whole line
      {0, 150, 200, 150, 200},
      {0, 50, 450, 100, 400},   // both clamped
      {0, 500, 600, 400, 400},  // beyond the end
      {0, -10, 20, 100, 100},   // before the start
      {0, 300, 200, 300, 200},  // a reversed range stays reversed
  };
  for (const Case& c : cases) {
    p->all = c.all;
    p->chainStart = c.chainStart;
    p->chainEnd = c.chainEnd;
    vSfSectParamsGetChainRange(lines, p, &start, &end);
    EXPECT_DOUBLE_EQ(start, c.wantStart) << c.all << " " << c.chainStart << " " << c.chainEnd;
    EXPECT_DOUBLE_EQ(end, c.wantEnd) << c.all << " " << c.chainStart << " " << c.chainEnd;
  }
  // The outputs still hold 300 and 200 from the last case, so the full range can only come from
  // this call.
  vSfSectParamsGetChainRange(lines, nullptr, &start, &end);  // no block: the whole line
  EXPECT_DOUBLE_EQ(start, 100.0);
  EXPECT_DOUBLE_EQ(end, 400.0);

  vSfSectParamsFree(&p);
  vSfAlignFree(&lines);
}

TEST(SfSectTriangParams, DefaultsAndCopy) {
  SfSectTriangParams* p = SfSectTriangParamsCreate();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->chainDepth, 0.5);
  EXPECT_EQ(p->maxEdgeLen, 5.0);
  EXPECT_EQ(p->minPointDist, 0.005);
  EXPECT_EQ(p->method, 0);
  EXPECT_EQ(p->sideOffsetCl, 0.0);
  EXPECT_EQ(p->heightOffsetCl, 2.0);
  SfSectTriangParams* q = SfSectTriangParamsCreate();
  // Set after q was created, so the 2 found in q can only come from the copy.
  p->method = 2;
  vSfSectTriangParamsCopy(q, p);
  EXPECT_EQ(q->method, 2);
  vSfSectTriangParamsFree(&p);
  vSfSectTriangParamsFree(&q);
  EXPECT_EQ(q, nullptr);
}

TEST(SfRoadDimParams, ZeroedCopyClearAndMarketKind) {
  SfRoadDimParams* p = SfRoadDimParamsCreate();
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->roadClass, "");
  EXPECT_EQ(p->classVersion + p->speed + p->ydt + p->basicRoad, 0);
  // There is no setter for these texts: strcpy writes straight into the block, so a text and its
  // terminating zero must fit the buffer.
  std::strcpy(p->roadClass, "H1");
  std::strcpy(p->vehicleClass, "LL");
  p->speed = 80;
  SfRoadDimParams* q = SfRoadDimParamsCreate();
  vSfRoadDimParamsCopy(q, p);
  EXPECT_STREQ(q->roadClass, "H1");
  EXPECT_STREQ(q->vehicleClass, "LL");
  EXPECT_EQ(q->speed, 80);
  vSfRoadDimParamsClear(q);
  EXPECT_STREQ(q->roadClass, "");
  EXPECT_EQ(q->speed, 0);
  vSfRoadDimParamsFree(&p);
  vSfRoadDimParamsFree(&q);

  struct Case {
    const char* market;
    int kind;
  };
  // The market is compared as a whole word without regard to case: "NOR" matches, "Norx" does not.
  // Null and empty text fall into the same kind as any other market.
  for (Case c : {Case{"Nor", 0}, Case{"nor", 0}, Case{"NOR", 0}, Case{"Swe", 2}, Case{"", 2}, Case{"Norx", 2},
                 Case{nullptr, 2}})
    EXPECT_EQ(iSfRoadDimParamsMarketKind(c.market), c.kind) << (c.market ? c.market : "null");
}

TEST(SfAdmData, TextsAndCopies) {
  SfAdmData* a = SfAdmDataCreate();
  ASSERT_NE(a, nullptr);
  // Unlike the layer getter above, these return null for a text that was not set, so callers must
  // check first.
  EXPECT_EQ(sSfAdmDataGetProjectInfo(a), nullptr);
  EXPECT_EQ(sSfAdmDataGetEmployer(a), nullptr);
  vSfAdmDataSetProjectInfo(a, "E6 Kvam");
  vSfAdmDataSetProjectDescr(a, "Widening");
  vSfAdmDataSetEmployer(a, "Road office");
  SfAdmData* b = SfAdmDataCreate();
  vSfAdmDataSetEmployer(b, "someone else");
  vSfAdmDataCopy(b, a);
  EXPECT_STREQ(sSfAdmDataGetProjectInfo(b), "E6 Kvam");
  EXPECT_STREQ(sSfAdmDataGetProjectDescr(b), "Widening");
  EXPECT_STREQ(sSfAdmDataGetEmployer(b), "Road office");
  // A null in the source has to clear the target; otherwise b would keep "Road office" from the
  // first copy.
  vSfAdmDataSetEmployer(a, nullptr);
  vSfAdmDataCopy(b, a);
  EXPECT_EQ(sSfAdmDataGetEmployer(b), nullptr);
  vSfAdmDataCopy(a, a);
  EXPECT_STREQ(sSfAdmDataGetProjectInfo(a), "E6 Kvam");
  vSfAdmDataFree(&a);
  vSfAdmDataFree(&b);
  EXPECT_EQ(a, nullptr);

  SfHyperlinksData* h = SfHyperlinksDataCreate();
  EXPECT_EQ(sSfHyperlinksDataGetText(h), nullptr);
  vSfHyperlinksDataSetText(h, "http://example.invalid/doc");
  SfHyperlinksData* g = SfHyperlinksDataCreate();
  vSfHyperlinksDataCopy(g, h);
  EXPECT_STREQ(sSfHyperlinksDataGetText(g), "http://example.invalid/doc");
  vSfHyperlinksDataSetText(h, "");
  EXPECT_EQ(sSfHyperlinksDataGetText(h), nullptr);
  vSfHyperlinksDataFree(&h);
  vSfHyperlinksDataFree(&g);
  EXPECT_EQ(g, nullptr);
}

TEST(RoadParamSlots, DatabaseHoldsCopiesAndFreesTheBlocks) {
  SfDb* db = SfDbCreate();
  ASSERT_NE(db, nullptr);
  // A new database holds a default SECTPARAMS block and nothing else of these.
  SfSectParams* sect = pSfDbGetSectParams(db);
  ASSERT_NE(sect, nullptr);
  EXPECT_EQ(sect->interval, 10.0);
  EXPECT_EQ(sect->flags, 3);
  EXPECT_EQ(pSfDbGetSectTriangParams(db), nullptr);
  EXPECT_EQ(pSfDbGetRoadDimParams(db), nullptr);
  EXPECT_EQ(pSfDbGetAdmData(db), nullptr);

  // Edit copies SECTPARAMS, commit replaces the committed block and marks the database changed.
  SfSectParams* edit = pSfDbEditSectParams(db);
  ASSERT_NE(edit, sect);
  vSfSectParamsSetAppLayer(edit, "App");
  edit->interval = 25.0;
  EXPECT_EQ(pSfDbGetSectParams(db)->interval, 10.0);
  // The edit block itself becomes the committed one, so sect must not be used after this call.
  vSfDbCommitSectParams(db);
  EXPECT_EQ(pSfDbGetSectParams(db), edit);
  EXPECT_STREQ(sSfSectParamsGetAppLayer(pSfDbGetSectParams(db)), "App");
  EXPECT_TRUE(boSfDbIsChanged(db));

  // The setter frees the previous block, and does nothing when handed the block it holds.
  vSfDbSetSectParams(db, pSfDbGetSectParams(db));
  EXPECT_EQ(pSfDbGetSectParams(db)->interval, 25.0);
  // Ownership passes to the database with the call, which is why no Free follows.
  vSfDbSetSectParams(db, SfSectParamsCreate());
  EXPECT_EQ(pSfDbGetSectParams(db)->interval, 10.0);
  vSfDbSetSectTriangParams(db, SfSectTriangParamsCreate());
  vSfDbSetSectTriangParams(db, pSfDbGetSectTriangParams(db));
  vSfDbSetSectTriangParams(db, SfSectTriangParamsCreate());
  EXPECT_EQ(pSfDbGetSectTriangParams(db)->heightOffsetCl, 2.0);

  // An edit of a part that was never loaded starts empty.
  SfRoadDimParams* dim = pSfDbEditRoadDimParams(db);
  ASSERT_NE(dim, nullptr);
  // While an edit is open, the Current function returns it ahead of the committed block.
  EXPECT_EQ(pSfDbCurrentRoadDimParams(db), dim);
  dim->speed = 60;
  vSfDbCommitRoadDimParams(db);

  SfAdmData* adm = SfAdmDataCreate();
  vSfAdmDataSetEmployer(adm, "Road office");
  vSfDbSetAdmData(db, adm);
  SfHyperlinksData* link = SfHyperlinksDataCreate();
  vSfDbSetHyperlinksData(db, link);

  // The deep copy holds blocks of its own with the same content.
  SfDb* copy = SfDbCreate();
  vSfDbCopy(copy, db, 0);
  EXPECT_TRUE(boSfDbEqual(copy, db, 0));
  ASSERT_NE(pSfDbGetAdmData(copy), adm);
  EXPECT_STREQ(sSfAdmDataGetEmployer(pSfDbGetAdmData(copy)), "Road office");
  EXPECT_EQ(pSfDbGetRoadDimParams(copy)->speed, 60);
  EXPECT_NE(pSfDbGetSectTriangParams(copy), pSfDbGetSectTriangParams(db));
  pSfDbGetSectTriangParams(copy)->method = 1;
  EXPECT_FALSE(boSfDbEqual(copy, db, 0));
  // Put back to 0, so the next inequality can only come from the layer text: "Other" against the
  // null text of the block created above.
  pSfDbGetSectTriangParams(copy)->method = 0;
  vSfSectParamsSetAppLayer(pSfDbGetSectParams(copy), "Other");
  EXPECT_FALSE(boSfDbEqual(copy, db, 0));
  // Deleting both databases would free a block twice if the copy had shared one.
  vSfDbDelete(copy);
  vSfDbDelete(db);
}

}  // namespace
