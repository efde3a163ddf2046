// Copy, add-all and sort of host object sets, and layer copies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/objcopy.h"
#include "vx2gr.h"

namespace {

// Walks the set from its first line to its last, so a comparison of the result checks membership
// and order at once. An empty set gives an empty vector.
std::vector<long> LineIds(const GrLineSet* set) {
  std::vector<long> ids;
  for (GrLine* l = LiLinesGetFirst(set); l; l = LiLinesGetNext(set, l)) ids.push_back(lLiLineGetID(l));
  return ids;
}

std::vector<long> PointIds(const GrPointSet* set) {
  std::vector<long> ids;
  for (GrPoint* p = PoPointsGetFirst(set); p; p = PoPointsGetNext(set, p)) ids.push_back(lPoPointGetID(p));
  return ids;
}

// Keeps the order of ids as given, unsorted, which is what lets the tests tell a copy in order
// from a sorted one. Id 5 becomes a line labelled "L5" with the points (0, 0) and (5, 1). The
// caller owns the set and must release it with vLiLinesDelete.
GrLineSet* MakeLines(std::initializer_list<long> ids) {
  GrLineSet* set = LiLinesCreate(0, 0);
  for (long id : ids) {
    GrLine* l = LiLinesCreate2dLine(set, id, ("L" + std::to_string(id)).c_str());
    LiLineAddP2d(l, nullptr, GeoPoint2d{0, 0});
    LiLineAddP2d(l, nullptr, GeoPoint2d{static_cast<double>(id), 1});
  }
  return set;
}

TEST(GoSetCopy, ReplacesObjectsAndCopiesFieldsAndGuid) {
  GrLineSet* src = MakeLines({5, 3, 9});
  vLiLinesSetGuid(src, "src-guid");
  GrFields* sf = pViLFieldsGet(src);
  // ROAD exists in the source and OLDFIELD in the target, so the copy has to bring over one
  // definition and drop the other to pass.
  boViFieldsSetOrAddFieldByName(sf, LiLinesGetFirst(src), "ROAD", "E6");
  GrLineSet* dst = MakeLines({1, 2});
  vLiLinesSetGuid(dst, "dst-guid");
  iViFieldsAddField(pViLFieldsGet(dst), "OLDFIELD");

  vGoLinesCopy(dst, src, true);
  EXPECT_EQ(LineIds(dst), (std::vector<long>{5, 3, 9}));
  char guid[kGrGuidBufSize];
  vLiLinesGetGuid(dst, guid);
  EXPECT_STREQ(guid, "src-guid");
  // Fetched after the first copy and read again after the second, so the test relies on a copy
  // leaving the target's field object in place.
  GrFields* df = pViLFieldsGet(dst);
  EXPECT_EQ(iViFieldsFindField(df, "OLDFIELD"), -1);
  EXPECT_STREQ(sViFieldsGetFieldByName(df, LiLinesGetFirst(dst), "ROAD"), "E6");
  EXPECT_EQ(iLiElmGetCount(LiLinesGetFirst(dst)), 2);
  EXPECT_STREQ(sLiLineGetLabel(LiLinesGetFirst(dst)), "L5");
  // The addresses must differ because both sets are deleted at the end; a shared line would be
  // released twice.
  EXPECT_NE(LiLinesGetFirst(dst), LiLinesGetFirst(src));
  EXPECT_EQ(LineIds(src), (std::vector<long>{5, 3, 9}));  // source unchanged

  // Without fields: definitions stay, no values; a source without GUID leaves the target's.
  GrLineSet* plain = MakeLines({7});
  vGoLinesCopy(plain, src, false);
  EXPECT_EQ(iViFieldsFindField(pViLFieldsGet(plain), "ROAD"), -1);
  vGoLinesCopy(dst, plain, false);
  EXPECT_EQ(LineIds(dst), (std::vector<long>{5, 3, 9}));
  vLiLinesGetGuid(dst, guid);
  EXPECT_STREQ(guid, "src-guid");
  // ROAD stands directly behind the fixed fields, which shows that its definition survived and
  // that no other added field precedes it. The null value below then means an empty field, not a
  // missing one.
  EXPECT_EQ(iViFieldsFindField(df, "ROAD"), iViFieldsFixedCount(df));
  EXPECT_EQ(sViFieldsGetFieldByName(df, LiLinesGetFirst(dst), "ROAD"), nullptr);

  // A copy that emptied its target first would lose the source here, so the case where both
  // arguments are the same set needs its own handling.
  vGoLinesCopy(src, src, true);  // onto itself: unchanged
  EXPECT_EQ(LineIds(src), (std::vector<long>{5, 3, 9}));
  vLiLinesDelete(src);
  vLiLinesDelete(dst);
  vLiLinesDelete(plain);
}

TEST(GoSetCopy, AddAllAppendsAndSelfAddDoublesOnce) {
  GrPointSet* src = PoPointsCreate(0);
  PoPointsCreatePoint(src, 4, 1, 2, 3, "p4", nullptr);
  PoPointsCreatePoint(src, 2, 4, 5, 6, "p2", nullptr);
  boViFieldsSetOrAddFieldByName(pViPFieldsGet(src), PoPointsGetFirst(src), "F", "v");
  GrPointSet* dst = PoPointsCreate(0);
  PoPointsCreatePoint(dst, 8, 0, 0, 0, "p8", nullptr);

  vGoPointsAddAll(dst, src, true);
  // The existing point 8 stays in front, and the new ones follow in source order, 4 before 2, not
  // by identifier.
  EXPECT_EQ(PointIds(dst), (std::vector<long>{8, 4, 2}));
  // The second point of the target is the first one added. The target had no field F, so finding
  // "v" there shows that the definition came along with the value.
  EXPECT_STREQ(sViFieldsGetFieldByName(pViPFieldsGet(dst), PoPointsGetNext(dst, PoPointsGetFirst(dst)), "F"),
               "v");
  EXPECT_DOUBLE_EQ(pPoPointGetP(PoPointsGetNext(dst, PoPointsGetFirst(dst)))->z, 3.0);

  // Source and target are the same list, so a loop that appended while walking to the end would
  // keep meeting its own additions. Four points are expected: the two at the start, doubled once.
  vGoPointsAddAll(src, src, false);
  EXPECT_EQ(PointIds(src), (std::vector<long>{4, 2, 4, 2}));
  vPoPointsDelete(src);
  vPoPointsDelete(dst);
}

TEST(GoSetSort, OrdersByIdStably) {
  // The cases cover mixed, sorted, reversed, empty, single and repeated identifiers.
  struct Case {
    std::vector<long> in, out;
  };
  const Case cases[] = {
      {{3, 1, 2}, {1, 2, 3}}, {{1, 2, 3}, {1, 2, 3}}, {{9, 7, 5, 3, 1}, {1, 3, 5, 7, 9}},
      {{}, {}},               {{4}, {4}},             {{2, 1, 2, 1}, {1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    GrLineSet* set = LiLinesCreate(0, 0);
    for (size_t i = 0; i < c.in.size(); ++i) LiLinesCreate2dLine(set, c.in[i], std::to_string(i).c_str());
    vGoLinesSortById(set);
    EXPECT_EQ(LineIds(set), c.out);
    vLiLinesDelete(set);
  }
  // Equal identifiers keep their order: labels tell the objects apart.
  GrTextSet* texts = TeTextsCreate(0);
  // The labels a, b and c carry the identifiers 2, 1 and 2. A stable sort gives "bac"; one that
  // swapped the equal pair would give "bca".
  TeTextsCreateText(texts, 2, 0, 0, 0, "a");
  TeTextsCreateText(texts, 1, 0, 0, 0, "b");
  TeTextsCreateText(texts, 2, 0, 0, 0, "c");
  vGoTextsSortById(texts);
  std::string order;
  for (GrText* t = TeTextsGetFirst(texts); t; t = TeTextsGetNext(texts, t)) order += sTeTextGetLabel(t);
  EXPECT_EQ(order, "bac");
  vTeTextsDelete(texts);
}

TEST(GoLayerCopy, CopiesTheKindsTheSourceHolds) {
  GrLayer src{};
  src.id = 3;
  src.pLines = MakeLines({2, 1});
  GrLayer dst{};
  dst.id = 7;
  // The source has no points or nets, so these two sets must be gone after the copy. The test
  // keeps no other pointer to them, which leaves their release to vGoLayerCopy.
  dst.pPoints = PoPointsCreate(0);
  dst.pNets = TrNetsCreate(0);

  vGoLayerCopy(&dst, &src, true);
  // The layer keeps its own id; what is replaced is its object sets.
  EXPECT_EQ(dst.id, 7);
  ASSERT_NE(dst.pLines, nullptr);
  EXPECT_NE(dst.pLines, src.pLines);
  EXPECT_EQ(LineIds(dst.pLines), (std::vector<long>{2, 1}));
  EXPECT_EQ(dst.pPoints, nullptr);
  EXPECT_EQ(dst.pTexts, nullptr);
  EXPECT_EQ(dst.pPolygons, nullptr);
  EXPECT_EQ(dst.pNets, nullptr);
  EXPECT_EQ(dst.pClouds, nullptr);

  // Every kind is carried over.
  GrLayer full{};
  full.pPoints = PoPointsCreate(0);
  PoPointsCreatePoint(full.pPoints, 1, 0, 0, 0, "", nullptr);
  full.pTexts = TeTextsCreate(0);
  TeTextsCreateText(full.pTexts, 2, 0, 0, 0, "t");
  full.pPolygons = YgPolygonsCreate(0, 0);
  YgPolygonsCreate2dLine(full.pPolygons, 3, "");
  full.pNets = TrNetsCreate(0);
  GrNet* net = TrNetCreate();
  TrNetsAddNetID(full.pNets, net, 4);
  // The net is deleted right after it was added, and its id is still expected from the layer's set
  // below, so the set must hold a copy of its own. The cloud is handled in the same way.
  vTrNetDelete(net);
  full.pClouds = PtCloudsCreate();
  GrCloud* cloud = PtCloudCreate();
  PtCloudsAddCloudID(full.pClouds, cloud, 5);
  vPtCloudDelete(cloud);
  // The ids 1 to 5 differ by kind, so a set that landed in the wrong member would show up in the
  // checks.
  vGoLayerCopy(&dst, &full, false);
  EXPECT_EQ(dst.pLines, nullptr);
  EXPECT_EQ(iPoPointsGetCount(dst.pPoints), 1);
  EXPECT_EQ(lTeTextGetID(TeTextsGetFirst(dst.pTexts)), 2);
  EXPECT_EQ(lYgPolygonGetID(YgPolygonsGetFirst(dst.pPolygons)), 3);
  EXPECT_EQ(lTrNetGetID(TrNetsGetFirst(dst.pNets)), 4);
  EXPECT_EQ(lPtCloudGetID(PtCloudsGetFirst(dst.pClouds)), 5);

  vGoLayerCopy(&dst, &dst, true);  // onto itself: unchanged
  EXPECT_EQ(iPoPointsGetCount(dst.pPoints), 1);
  // Three separate cleanups work because no set is shared between the layers after the copies.
  vGrLayerCleanup(&src);
  vGrLayerCleanup(&dst);
  vGrLayerCleanup(&full);
}

}  // namespace
