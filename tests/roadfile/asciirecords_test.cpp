// Object records: lines with every element kind and element data, long and escaped field values,
// points, texts, polygons, nets and clouds through a document and back, the read filter, and nets
// and clouds from files whose counts and indexes cannot be trusted.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roadfile/asciidoc.h"
#include "roadfile/asciirecords.h"
#include "vx2gr.h"

namespace {

std::string Text(AfDoc* doc) {
  vAfDocFlush(doc);
  const char* text = nullptr;
  long len = 0;
  EXPECT_TRUE(boAfDocGetText(doc, &text, &len));
  return std::string(text, static_cast<size_t>(len));
}

AfDoc* Open(const std::string& text) { return AfDocOpenMem(text.data(), static_cast<long>(text.size())); }

// Field values served from a vector of texts (index = column).
int ServeFields(void* user, const void*, int column, const char** text) {
  const auto* v = static_cast<const std::vector<std::string>*>(user);
  if (column < 0 || static_cast<size_t>(column) >= v->size() || (*v)[static_cast<size_t>(column)].empty()) return 0;
  *text = (*v)[static_cast<size_t>(column)].c_str();
  return 1;
}

// Element data: "d<index>" for every second element, the index taken from the element's data block.
int ServeElmData(void* user, GrLine* line, GrElm* elm, const char** text) {
  auto* buf = static_cast<std::string*>(user);
  const int index = *static_cast<const int*>(LiElmGetData(line, elm));
  if (index % 2) return 0;
  *buf = "d" + std::to_string(index);
  *text = buf->c_str();
  return 1;
}

std::map<int, std::string>* gReadData = nullptr;
int TakeElmData(GrLine* line, GrElm* elm, const char* text, const char** end) {
  int index = 0;
  for (GrElm* e = LiElmGetFirst(line); e != elm; e = LiElmGetNext(e)) ++index;
  (*gReadData)[index] = text;
  *end = text;
  return 1;
}

struct Elm {
  GeoPoint3d p;
  int type;
};

TEST(AsciiRecords, LineWithEveryElementKindRoundTrips) {
  GrLine* line = LiLineCreate(0, 8, 1);
  const std::vector<GeoPoint3d> pts = {{0, 0, 1},   {10, 0, 2},     {20, 5, 3},  {25, 10, 3.5},
                                       {30, 5, 4},  {40.125, 0, 5}, {50, 0, -6}, {60, 0.000001, 7}};
  std::vector<GrElm*> e;
  for (size_t i = 0; i < pts.size(); ++i) {
    e.push_back(LiLineAddP(line, nullptr, pts[i]));
    *static_cast<int*>(LiElmGetData(line, e.back())) = static_cast<int>(i);
  }
  ASSERT_TRUE(boLiElmSet2pArc(line, e[1], 25.0, 1));
  ASSERT_TRUE(boLiElmSet3pArc(line, e[2]));
  ASSERT_TRUE(boLiElmSetClotoide(line, e[4], 100.0, 200.0, 50.0));
  ASSERT_TRUE(boLiElmSetType(line, e[5], kGrElmInvisible));
  ASSERT_TRUE(boLiElmSetType(line, e[6], kGrElmEnd));
  vLiLineSetID(nullptr, line, 42);
  vLiLineSetGuid(line, "{guid-1}");

  AfDoc* doc = AfDocCreate(nullptr);
  AfSect* s = pAfSectAdd(doc, "", kAfKindLines);
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  std::string buf;
  ASSERT_TRUE(boAfLineWriteEx(doc, s, line, nullptr, nullptr, ServeElmData, &buf));
  const std::string text = Text(doc);
  vAfDocClose(doc);
  EXPECT_NE(text.find("\r\n:L 42\r\n_EXTENT "), std::string::npos);
  EXPECT_NE(text.find("\r\nGUID {guid-1}\r\n/XYZ\r\n0 0 1 elmdata (d0)\r\n10 0 2 a2p 25 1\r\n20 5 3 a3p elmdata (d2)\r\n"
                      "25 10 3.5\r\n30 5 4 clot 100.000000 200.000000 50.000000 elmdata (d4)\r\n40.125 0 5 invis\r\n"
                      "50 0 -6 elmdata (d6)\r\n60 0.000001 7\r\n[END]"),
            std::string::npos)
      << text;

  AfDoc* in = Open(text);
  ASSERT_NE(in, nullptr);
  AfSect* rs = pAfSectFind(in, "", kAfKindLines);
  long id = 0;
  ASSERT_EQ(lAfObjReadNext(in, rs, &id), kAfKindLines);
  EXPECT_EQ(id, 42);
  EXPECT_TRUE(boAfObjIs3d(in));
  GrLine* back = LiLineCreate(0, 8, 1);
  std::map<int, std::string> data;
  gReadData = &data;
  ASSERT_TRUE(boAfLineReadOpt(in, rs, back, TakeElmData));
  EXPECT_FALSE(boAfLineRead(in, rs, back));  // the body is taken once
  EXPECT_EQ(lAfObjReadNext(in, rs, &id), -1);
  vAfDocClose(in);

  EXPECT_EQ(data, (std::map<int, std::string>{{0, "d0)"}, {2, "d2)"}, {4, "d4)"}, {6, "d6)"}}));
  const std::vector<int> types = {kGrElmStraight, kGrElmArc2p, kGrElmArc3p,     kGrElmArc3pMid,
                                  kGrElmClothoid, kGrElmInvisible, kGrElmStraight, kGrElmEnd};
  ASSERT_EQ(iLiElmGetCount(back), 8);
  int i = 0;
  for (GrElm* b = LiElmGetFirst(back); b; b = LiElmGetNext(b), ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(LiElmGetType(b), types[static_cast<size_t>(i)]);
    GeoPoint3d p;
    vLiElmGetP(back, b, &p);
    EXPECT_EQ(p.x, pts[static_cast<size_t>(i)].x);
    EXPECT_EQ(p.y, pts[static_cast<size_t>(i)].y);
    EXPECT_EQ(p.z, pts[static_cast<size_t>(i)].z);
  }
  double r = 0;
  int flag = 0;
  ASSERT_TRUE(boLiElmGet2pArc(back, LiElmGetNext(LiElmGetFirst(back)), &r, &flag));
  EXPECT_EQ(r, 25.0);
  EXPECT_EQ(flag, 1);
  double a = 0, b = 0, c = 0;
  GrElm* clot = LiElmGetFirst(back);
  for (int k = 0; k < 4; ++k) clot = LiElmGetNext(clot);
  ASSERT_TRUE(boLiElmGetClotoide(back, clot, &a, &b, &c));
  EXPECT_EQ(a, 100.0);
  EXPECT_EQ(b, 200.0);
  EXPECT_EQ(c, 50.0);
  EXPECT_STREQ(sLiLineGetGuid(back), "{guid-1}");
  vLiLineDelete(back);
  vLiLineDelete(line);
}

TEST(AsciiRecords, ClosedLineWithHeightAndPolygon) {
  GrLine* line = LiLineCreate(0, 8, 0);
  for (GeoPoint2d p : {GeoPoint2d{0, 0}, GeoPoint2d{4, 0}, GeoPoint2d{4, 3}}) LiLineAddP2d(line, nullptr, p);
  vLiLineSetHeight(line, 12.5);
  vLiLineSetAsPolygon(line, 1);
  GrPolygon* poly = YgPolygonCreate(0, 8, 0);
  for (GeoPoint2d p : {GeoPoint2d{1, 1}, GeoPoint2d{2, 1}, GeoPoint2d{2, 2}}) YgPolygonAddP2d(poly, nullptr, p);
  vYgPolygonSetID(nullptr, poly, 9);

  AfDoc* doc = AfDocCreate(nullptr);
  AfSect* ls = pAfSectAdd(doc, "L", kAfKindLines);
  AfSect* ys = pAfSectAdd(doc, "Y", kAfKindPolygons);
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  EXPECT_FALSE(boAfPolygonWrite(doc, ls, poly, nullptr, nullptr));  // wrong kind
  ASSERT_TRUE(boAfLineWrite(doc, ls, line, nullptr, nullptr));
  ASSERT_TRUE(boAfPolygonWrite(doc, ys, poly, nullptr, nullptr));
  const std::string text = Text(doc);
  vAfDocClose(doc);
  EXPECT_NE(text.find("_ASPOLY\r\n/XYH 12.500\r\n0 0\r\n"), std::string::npos) << text;

  AfDoc* in = Open(text);
  long id;
  AfSect* rl = pAfSectFind(in, "L", kAfKindLines);
  AfSect* ry = pAfSectFind(in, "Y", kAfKindPolygons);
  ASSERT_EQ(lAfObjReadNext(in, ry, &id), kAfKindPolygons);  // out of order
  EXPECT_EQ(id, 9);
  GrPolygon* pback = YgPolygonCreate(0, 8, 0);
  ASSERT_TRUE(boAfPolygonRead(in, ry, pback));
  EXPECT_EQ(iYgElmGetCount(pback), 3);
  ASSERT_EQ(lAfObjReadNext(in, rl, &id), kAfKindLines);
  EXPECT_FALSE(boAfObjIs3d(in));
  GrLine* lback = LiLineCreate(0, 8, 0);
  ASSERT_TRUE(boAfLineRead(in, rl, lback));
  double h = 0;
  EXPECT_TRUE(boLiLineGetHeight(lback, &h));
  EXPECT_EQ(h, 12.5);
  EXPECT_TRUE(boLiLineIsPolygon(lback));
  EXPECT_EQ(iLiElmGetCount(lback), 3);
  vAfDocClose(in);
  vLiLineDelete(lback);
  vLiLineDelete(line);
  vYgPolygonDelete(pback);
  vYgPolygonDelete(poly);
}

TEST(AsciiRecords, FieldValuesComeBackWhole) {
  std::string longValue;
  for (int i = 0; i < 12000; ++i) longValue += i % 3 == 0 ? ';' : static_cast<char>('a' + i % 26);
  const std::vector<std::string> values = {"x;y", longValue, "line\nfeed\r", "", std::string(6000, ';'), "end\\"};
  GrLine* line = LiLineCreate(0, 8, 0);
  LiLineAddP2d(line, nullptr, {1, 2});
  vLiLineSetID(nullptr, line, 5);

  AfDoc* doc = AfDocCreate(nullptr);
  AfSect* s = pAfSectAdd(doc, "F", kAfKindLines);
  for (int c = 0; c < 6; ++c) vAfSectSetColumn(doc, s, c, ("C" + std::to_string(c)).c_str());
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  ASSERT_TRUE(boAfLineWrite(doc, s, line, ServeFields, const_cast<std::vector<std::string>*>(&values)));
  const std::vector<std::string> none;
  vLiLineSetID(nullptr, line, 6);
  ASSERT_TRUE(boAfLineWrite(doc, s, line, ServeFields, const_cast<std::vector<std::string>*>(&none)));
  const std::string text = Text(doc);
  vAfDocClose(doc);
  EXPECT_NE(text.find("\r\n_FIELDVALUES x\\;y;"), std::string::npos);
  EXPECT_NE(text.find("\r\n_FIELDVALUES2 "), std::string::npos);
  EXPECT_NE(text.find("\r\n_FIELDVALUES ;;;;;;\r\n"), std::string::npos);  // every record gets the line
  size_t longest = 0;
  for (size_t at = 0, e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2) longest = std::max(longest, e - at);
  EXPECT_LE(longest, 9999u);

  AfDoc* in = Open(text);
  AfSect* rs = pAfSectFind(in, "F", kAfKindLines);
  char bound[4];
  vAfSectBindColumn(in, rs, "C0", bound, sizeof bound);
  long id;
  ASSERT_EQ(lAfObjReadNext(in, rs, &id), kAfKindLines);
  EXPECT_STREQ(bound, "x;y");
  std::vector<std::string> expect = values;
  expect[2] = "line\\nfeed";
  // The walk gives the non-empty columns in order.
  std::vector<char> name(80), value(40000);
  std::vector<std::string> got;
  while (boAfFieldNext(in, rs, name.data(), 80, value.data(), 40000)) got.push_back(std::string(name.data()) + "=" + value.data());
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "C0=x;y");
  EXPECT_EQ(got[1], "C1=" + longValue);
  EXPECT_EQ(got[2], "C2=line\\nfeed");
  EXPECT_EQ(got[3], "C4=" + std::string(6000, ';'));
  ASSERT_EQ(lAfObjReadNext(in, rs, &id), kAfKindLines);
  EXPECT_EQ(id, 6);
  EXPECT_FALSE(boAfFieldNext(in, rs, name.data(), 80, value.data(), 40000));
  // One record's values by id, with the bindings dropped.
  bound[0] = 0;
  ASSERT_TRUE(boAfObjReadFields(in, rs, 5));
  EXPECT_STREQ(bound, "");
  char v0[8];
  ASSERT_TRUE(boAfColumnGetValue(in, rs, 0, v0, sizeof v0));
  EXPECT_STREQ(v0, "x;y");
  EXPECT_FALSE(boAfObjReadFields(in, rs, 77));
  EXPECT_FALSE(boAfObjReadFields(in, rs, 0));
  vAfDocClose(in);
  vLiLineDelete(line);
}

TEST(AsciiRecords, PointsAndTexts) {
  GrPoint* pt = PoPointCreate();
  vPoPointSetP(pt, {100.25, -3.5, 7});
  vPoPointSetRotation(pt, kGeoHalfPi);
  vPoPointSetID(nullptr, pt, 3);
  vPoPointSetGuid(pt, "PG");
  GrText* tx = TeTextCreate();
  vTeTextSetP(tx, {1, 2, 0});
  vTeTextSetLabel(tx, "Bridge\nnorth");
  vTeTextSetAlign(tx, 5);
  vTeTextSetID(nullptr, tx, 4);
  GrText* unlabelled = TeTextCreate();

  AfDoc* doc = AfDocCreate(nullptr);
  AfSect* ps = pAfSectAdd(doc, "P", kAfKindPoints);
  AfSect* ts = pAfSectAdd(doc, "T", kAfKindTexts);
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  ASSERT_TRUE(boAfPointWrite(doc, ps, pt, nullptr, nullptr));
  EXPECT_FALSE(boAfTextWrite(doc, ts, unlabelled, nullptr, nullptr));
  ASSERT_TRUE(boAfTextWrite(doc, ts, tx, nullptr, nullptr));
  const std::string text = Text(doc);
  vAfDocClose(doc);
  EXPECT_NE(text.find(":P 3\r\nGUID PG\r\n_rot 90.00\r\n/XYZ\r\n100.25 -3.5 7\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("_align 5\r\n_label Bridge\\nnorth\r\n/XYZ\r\n1 2 0\r\n"), std::string::npos) << text;

  AfDoc* in = Open(text);
  long id;
  AfSect* rp = pAfSectFind(in, "P", kAfKindPoints);
  ASSERT_EQ(lAfObjReadNext(in, rp, &id), kAfKindPoints);
  GrPoint* pb = PoPointCreate();
  ASSERT_TRUE(boAfPointRead(in, rp, pb));
  EXPECT_NEAR(dPoPointGetRotation(pb), kGeoHalfPi, 1e-4);
  EXPECT_EQ(pPoPointGetP(pb)->x, 100.25);
  EXPECT_EQ(pPoPointGetP(pb)->z, 7);
  char guid[kGrGuidBufSize];
  vPoPointGetGuid(pb, guid);
  EXPECT_STREQ(guid, "PG");
  AfSect* rt = pAfSectFind(in, "T", kAfKindTexts);
  ASSERT_EQ(lAfObjReadNext(in, rt, &id), kAfKindTexts);
  EXPECT_EQ(id, 4);
  GrText* tb = TeTextCreate();
  EXPECT_FALSE(boAfPointRead(in, rt, pb));  // another kind
  ASSERT_TRUE(boAfTextRead(in, rt, tb));
  EXPECT_STREQ(sTeTextGetLabel(tb), "Bridge\\nnorth");
  EXPECT_EQ(iTeTextGetAlign(tb), 5);
  EXPECT_EQ(pTeTextGetP(tb)->y, 2);
  EXPECT_EQ(lAfObjReadNext(in, rt, &id), -1);
  vAfDocClose(in);
  vPoPointDelete(pt);
  vPoPointDelete(pb);
  vTeTextDelete(tx);
  vTeTextDelete(tb);
  vTeTextDelete(unlabelled);
}

TEST(AsciiRecords, NetsAndCloudsRoundTrip) {
  GrNet* net = TrNetCreate();
  const std::vector<GeoPoint3d> pts = {{5000.5, 7000.25, 1}, {5010, 7000, 2}, {5010, 7010, 3}, {5000, 7010.125, 4}};
  for (const auto& p : pts) iTrNetAddP(net, p);
  iTrNetAddTriangle(net, 0, 1, 2);
  iTrNetAddTriangle(net, 0, 2, 3);
  vTrNetSetUsePointAttrib(net, 1, 1);
  for (int i = 0; i < 4; ++i) boTrNetSetPointAttribInt(net, i, 1, 100 + i);
  vTrNetSetID(nullptr, net, 11);
  GrCloud* cloud = PtCloudCreate();
  for (int i = 0; i < 20; ++i) iPtCloudAddP(cloud, {100.0 + i, 200.0 - i, 0.5 * i});
  vPtCloudSetUsePointAttrib(cloud, 0, 1);
  for (int i = 0; i < 20; ++i) boPtCloudSetPointAttribInt(cloud, i, 0, i % 7);

  AfDoc* doc = AfDocCreate(nullptr);
  AfSect* ns = pAfSectAdd(doc, "N", kAfKindNets);
  AfSect* cs = pAfSectAdd(doc, "C", kAfKindClouds);
  ASSERT_TRUE(boAfDocWriteHeader(doc));
  ASSERT_TRUE(boAfNetWrite(doc, ns, net, nullptr, nullptr));
  ASSERT_TRUE(boAfCloudWrite(doc, cs, cloud, nullptr, nullptr));
  const std::string text = Text(doc);
  vAfDocClose(doc);
  EXPECT_NE(text.find("_#POINTS 4\r\n_#TRIANGLES 2\r\n_OFFSET_NE 5000.000000 7000.000000\r\n/POINTS2\r\n0.5 0.25 1\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("/TRIANGLES2\r\n0 1 2\r\n0 2 3\r\n/PATTRIBS INTENSITY\r\n100 101 102 103\r\n"), std::string::npos);

  AfDoc* in = Open(text);
  long id;
  AfSect* rn = pAfSectFind(in, "N", kAfKindNets);
  ASSERT_EQ(lAfObjReadNext(in, rn, &id), kAfKindNets);
  EXPECT_EQ(id, 11);
  GrNet* nb = TrNetCreate();
  ASSERT_TRUE(boAfNetRead(in, rn, nb));
  ASSERT_EQ(iTrNetGetPointCount(nb), 4);
  for (int i = 0; i < 4; ++i) {
    GeoPoint3d p;
    ASSERT_TRUE(boTrNetGetP(nb, i, &p));
    EXPECT_NEAR(p.x, pts[static_cast<size_t>(i)].x, 1e-9);
    EXPECT_NEAR(p.y, pts[static_cast<size_t>(i)].y, 1e-9);
    EXPECT_EQ(iTrNetGetPointAttribInt(nb, i, 1), 100 + i);
  }
  ASSERT_EQ(iTrNetGetTriangleCount(nb), 2);
  int n0, n1, n2;
  ASSERT_TRUE(boTrNetGetTriangleNeighbours(nb, 0, &n0, &n1, &n2));
  EXPECT_EQ(n2, 1);  // edge 2-0 is shared with the second triangle
  AfSect* rc = pAfSectFind(in, "C", kAfKindClouds);
  ASSERT_EQ(lAfObjReadNext(in, rc, &id), kAfKindClouds);
  GrCloud* cb = PtCloudCreate();
  ASSERT_TRUE(boAfCloudRead(in, rc, cb));
  ASSERT_EQ(iPtCloudGetPointCount(cb), 20);
  GeoPoint3d p;
  ASSERT_TRUE(boPtCloudGetP(cb, 19, &p));
  EXPECT_EQ(p.x, 119);
  EXPECT_EQ(p.z, 9.5);
  EXPECT_EQ(iPtCloudGetPointAttribInt(cb, 13, 0), 6);
  vAfDocClose(in);
  vTrNetDelete(net);
  vTrNetDelete(nb);
  vPtCloudDelete(cloud);
  vPtCloudDelete(cb);
}

// The same record body as a net (id 1) and as a cloud (id 1).
std::string NetDoc(const std::string& body) {
  return "[VNTFILE_ASCII]\r\n_VERSION 2\r\n[N_N]\r\n_EXTENT 0 0 10 10 \r\n[C_C]\r\n_EXTENT 0 0 10 10 \r\n[+N_N]\r\n:N 1\r\n" +
         body + "[+C_C]\r\n:C 1\r\n" + body + "[END]\r\n";
}

// Counts and indexes from the file are checked: bad counts refuse the object, bad indexes are
// skipped, and nothing is read or written out of bounds.
TEST(AsciiRecords, UntrustedNetCountsAndIndexes) {
  for (const char* count : {"-5", "2000000000"}) {
    SCOPED_TRACE(count);
    const std::string text = NetDoc(std::string("_#POINTS ") + count +
                                     "\r\n_#TRIANGLES 0\r\n_OFFSET_NE 0 0\r\n/POINTS2\r\n1 1 1\r\n");
    for (int kind : {kAfKindNets, kAfKindClouds}) {
      AfDoc* in = Open(text);
      AfSect* s = pAfSectFind(in, kind == kAfKindNets ? "N" : "C", kind);
      long id;
      ASSERT_EQ(lAfObjReadNext(in, s, &id), kind);
      GrNet* net = TrNetCreate();
      GrCloud* cloud = PtCloudCreate();
      EXPECT_FALSE(kind == kAfKindNets ? boAfNetRead(in, s, net) : boAfCloudRead(in, s, cloud));
      vTrNetDelete(net);
      vPtCloudDelete(cloud);
      vAfDocClose(in);
    }
  }
  const std::string text = NetDoc(
      "_#POINTS 3\r\n_#TRIANGLES -1\r\n/POINTS\r\n0: 0 0 0\r\n7: 9 9 9\r\n-1: 9 9 9\r\n");
  AfDoc* in = Open(text);
  AfSect* s = pAfSectFind(in, "N", kAfKindNets);
  long id;
  ASSERT_EQ(lAfObjReadNext(in, s, &id), kAfKindNets);
  GrNet* net = TrNetCreate();
  EXPECT_FALSE(boAfNetRead(in, s, net));  // negative triangle count
  vTrNetDelete(net);
  vAfDocClose(in);

  const std::string indexed = NetDoc(
      "_#POINTS 3\r\n_#TRIANGLES 2\r\n/POINTS\r\n0: 0 0 0\r\n1: 4 0 1\r\n2 0 4 2\r\n7: 9 9 9\r\n-1: 9 9 9\r\n"
      "/TRIANGLES\r\n0: 0 1 2 (-1 55 -1)\r\n5: 0 1 2 (0 0 0)\r\n1: 0 1 99 (0 -1 -1)\r\n"
      "/PATTRIBS CLASS\r\n1 2 3 4 5 6 7\r\n/PATTRIBS NOSUCH\r\n8 8\r\n");
  in = Open(indexed);
  s = pAfSectFind(in, "N", kAfKindNets);
  ASSERT_EQ(lAfObjReadNext(in, s, &id), kAfKindNets);
  net = TrNetCreate();
  ASSERT_TRUE(boAfNetRead(in, s, net));
  EXPECT_EQ(iTrNetGetPointCount(net), 3);
  EXPECT_EQ(iTrNetGetTriangleCount(net), 1);
  int n0, n1, n2;
  ASSERT_TRUE(boTrNetGetTriangleNeighbours(net, 0, &n0, &n1, &n2));
  EXPECT_EQ(n1, kGrNoNeighbour);
  EXPECT_EQ(iTrNetGetPointAttribInt(net, 2, 0), 3);
  vTrNetDelete(net);
  vAfDocClose(in);

  const std::string relative = NetDoc(
      "_#POINTS 2\r\n_#TRIANGLES 1\r\n_OFFSET_NE 10 20\r\n/POINTS2\r\n0 0 0\r\n1 0 0\r\n2 2 2\r\n"
      "/TRIANGLES2\r\n0 1 5\r\n0 1 1\r\n1 0 0\r\n");
  in = Open(relative);
  s = pAfSectFind(in, "N", kAfKindNets);
  ASSERT_EQ(lAfObjReadNext(in, s, &id), kAfKindNets);
  net = TrNetCreate();
  ASSERT_TRUE(boAfNetRead(in, s, net));
  EXPECT_EQ(iTrNetGetPointCount(net), 2);
  EXPECT_EQ(iTrNetGetTriangleCount(net), 1);
  GeoPoint3d p;
  ASSERT_TRUE(boTrNetGetP(net, 1, &p));
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 20);
  vTrNetDelete(net);
  vAfDocClose(in);
}

TEST(AsciiRecords, ReadFilterAndRecordsWithoutCoordinates) {
  const std::string text =
      "[VNTFILE_ASCII]\r\n_VERSION 2\r\n[L_A]\r\n_EXTENT 0 0 500 500 \r\n[P_B]\r\n_EXTENT 0 0 500 500 \r\n[+L_A]\r\n"
      ":L 1\r\n_EXTENT 0 0 10 10 \r\nGUID \r\n/XY\r\n0 0\r\n10 10\r\n"
      ":L 2\r\n_EXTENT 0 0 10 10 \r\nGUID \r\n"  // no coordinates: passed over
      ":P 9\r\n/XY\r\n1 1\r\n"                   // another kind: passed over
      ":L 3\r\n_EXTENT 400 400 500 500 \r\nGUID \r\n/XY\r\n400 400\r\n500 500\r\n"
      "[+P_B]\r\n:P 4\r\n/XYZ\r\n5 5 1\r\n:P 5\r\n/XYZ\r\n450 450 0\r\n:P 6\r\n/XYZ\r\n20 20\r\n[END]\r\n";
  AfDoc* in = Open(text);
  ASSERT_NE(in, nullptr);
  AfSect* a = pAfSectFind(in, "A", kAfKindLines);
  AfSect* b = pAfSectFind(in, "B", kAfKindPoints);
  auto ids = [&](AfSect* s) {
    std::vector<long> out;
    long id;
    pAfSectFind(in, s == a ? "A" : "B", s == a ? kAfKindLines : kAfKindPoints);
    while (lAfObjReadNext(in, s, &id) >= 0) out.push_back(id);
    return out;
  };
  EXPECT_EQ(ids(a), (std::vector<long>{1, 3}));
  EXPECT_EQ(ids(b), (std::vector<long>{4, 5, 6}));
  GeoBox2d filter;
  pGeoBox2dInitValues(&filter, -5, -5, 20, 20);
  vAfDocSetReadFilter(in, &filter);
  EXPECT_EQ(ids(a), (std::vector<long>{1}));
  EXPECT_EQ(ids(b), (std::vector<long>{4, 6}));  // a point on the edge counts as inside
  vAfDocSetReadFilter(in, nullptr);
  EXPECT_EQ(ids(a), (std::vector<long>{1, 3}));
  vAfDocClose(in);
}

}  // namespace
