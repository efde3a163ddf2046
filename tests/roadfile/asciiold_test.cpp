// The older "[HEAD]" layout: sections built from layers, records read through the usual operations,
// fields kept whole in number and cut in length, and refusals.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roadfile/asciidoc.h"
#include "roadfile/asciirecords.h"
#include "vx2gr.h"

namespace {

// Lines and a polygon in one layer, points only in the next, free text in a third, a text record in
// a fourth; the head goes on after "[LAYER_ATTRIBUTES]".
const std::string kDoc =
    "[HEAD]\r\n"
    "FILETYPE \"kart\" trailing\r\n"
    "VERSION 0\r\n"
    "EXTENT 0 0 100 200\r\n"
    "OWNER \"Road dept\" more\r\n"
    "lower case keys are ignored\r\n"
    "[LAYER_ATTRIBUTES]\r\n"
    "COLOR 3\r\n"
    "[ROADS]\r\n"
    ":L 5\r\n"
    "lbl Main road\r\n"
    "KLASSE A\r\n"
    "poly\r\n"
    "/XYZ\r\n"
    "0 0 1\r\n"
    "10 0 2\r\n"
    ":Y 8\r\n"
    "AREA 12\r\n"
    "/XY\r\n"
    "0 0\r\n"
    "5 0\r\n"
    "5 5\r\n"
    ":L 7\r\n"
    "KLASSE C\r\n"
    ":L 6\r\n"
    "KLASSE \"B\r\n"
    "/XY\r\n"
    "20 20\r\n"
    "30 -30\r\n"
    "[SPOTS]\r\n"
    ":P 1\r\n"
    "HOEYDE 12.5\r\n"
    "rot 1.25\r\n"
    "ANG 7\r\n"
    "/\r\n"
    "100 200 3\r\n"
    ":P 2\r\n"
    "/\r\n"
    "note\r\n"
    "101 201\r\n"
    "[NOTES]\r\n"
    "\r\n"
    "first note\r\n"
    "\r\n"
    "second note\r\n"
    "[LABELS]\r\n"
    ":T 3\r\n"
    "lbl Hello\r\n"
    "align 2\r\n"
    "/\r\n"
    "5 6\r\n"
    ":T 4\r\n"
    "/\r\n"
    "7 8\r\n";

AfDoc* Open(const std::string& text) { return AfDocOpenMem(text.data(), static_cast<long>(text.size())); }

std::vector<std::string> Columns(AfDoc* doc, AfSect* s) {
  std::vector<std::string> out;
  const char* name;
  for (int i = 0; boAfSectGetColumn(doc, s, i, &name); ++i) out.push_back(name);
  return out;
}

std::string Field(AfDoc* doc, AfSect* s, const char* column) {
  const std::vector<std::string> cols = Columns(doc, s);
  for (size_t i = 0; i < cols.size(); ++i) {
    if (cols[i] == column) {
      char buf[128];
      boAfColumnGetValue(doc, s, static_cast<int>(i), buf, static_cast<int>(sizeof buf));
      return buf;
    }
  }
  return "<no column>";
}

TEST(AsciiOld, HeadAndSectionsFromLayers) {
  AfDoc* doc = Open(kDoc);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(iAfDocGetVersion(doc), 1);  // any VERSION value
  EXPECT_STREQ(sAfDocGetType(doc), "kart");
  EXPECT_STREQ(sAfKeyGet(doc, nullptr, "OWNER"), "Road dept");
  EXPECT_STREQ(sAfKeyGet(doc, nullptr, "COLOR"), "3");
  EXPECT_EQ(iAfKeyCount(doc, nullptr), 2);
  const GeoBox2d* e = pAfSectExtent(doc, nullptr);
  EXPECT_DOUBLE_EQ(e->maxY, 200.0);

  struct Want {
    const char* name;
    int kind;
    bool present;
  };
  for (const Want& w : {Want{"ROADS", kAfKindLines, true}, Want{"ROADS", kAfKindPolygons, true},
                        Want{"ROADS", kAfKindPoints, false}, Want{"SPOTS", kAfKindPoints, true},
                        Want{"SPOTS", kAfKindLines, false}, Want{"SPOTS", kAfKindText, false},
                        Want{"NOTES", kAfKindText, true}, Want{"NOTES", kAfKindLines, false},
                        Want{"LABELS", kAfKindTexts, true}, Want{"LABELS", kAfKindLines, false}}) {
    EXPECT_EQ(pAfSectFind(doc, w.name, w.kind) != nullptr, w.present) << w.name << " kind " << w.kind;
  }
  AfSect* roads = pAfSectFind(doc, "ROADS", kAfKindLines);
  EXPECT_EQ(Columns(doc, roads), (std::vector<std::string>{"lbl", "KLASSE"}));  // "poly" is a keyword
  EXPECT_EQ(Columns(doc, pAfSectFind(doc, "ROADS", kAfKindPolygons)), std::vector<std::string>{"AREA"});
  AfSect* spots = pAfSectFind(doc, "SPOTS", kAfKindPoints);
  EXPECT_EQ(Columns(doc, spots), (std::vector<std::string>{"HOEYDE", "rot"}));  // "ANG" is a keyword
  const GeoBox2d* se = pAfSectExtent(doc, spots);
  EXPECT_DOUBLE_EQ(se->minX, 100.0);
  EXPECT_DOUBLE_EQ(se->maxY, 201.0);
  const GeoBox2d* re = pAfSectExtent(doc, roads);
  EXPECT_DOUBLE_EQ(re->minY, -30.0);  // the polygon's points widen its own section only
  EXPECT_DOUBLE_EQ(re->maxX, 30.0);
  vAfDocClose(doc);
}

TEST(AsciiOld, EachSectionYieldsOnlyItsOwnRecords) {
  AfDoc* doc = Open(kDoc);
  ASSERT_NE(doc, nullptr);
  AfSect* roads = pAfSectFind(doc, "ROADS", kAfKindLines);
  long id = 0;
  // Line 7 has no coordinates header and is passed over.
  ASSERT_EQ(lAfObjReadNext(doc, roads, &id), kAfKindLines);
  EXPECT_EQ(id, 5);
  EXPECT_TRUE(boAfObjIs3d(doc));
  EXPECT_EQ(Field(doc, roads, "KLASSE"), "A");
  EXPECT_EQ(Field(doc, roads, "lbl"), "");
  GrLine* line = LiLineCreate(0, 0, 1);
  ASSERT_TRUE(boAfLineRead(doc, roads, line));
  EXPECT_EQ(iLiElmGetCount(line), 2);
  EXPECT_STREQ(sLiLineGetLabel(line), "Main road");
  EXPECT_TRUE(boLiLineIsPolygon(line));
  vLiLineDelete(line);
  ASSERT_EQ(lAfObjReadNext(doc, roads, &id), kAfKindLines);
  EXPECT_EQ(id, 6);
  EXPECT_FALSE(boAfObjIs3d(doc));
  EXPECT_EQ(Field(doc, roads, "KLASSE"), "B");  // opening quote dropped
  line = LiLineCreate(0, 0, 0);
  ASSERT_TRUE(boAfLineRead(doc, roads, line));
  EXPECT_FALSE(boLiLineIsPolygon(line));
  GeoPoint3d p;
  vLiElmGetP(line, LiElmGetLast(line), &p);
  EXPECT_DOUBLE_EQ(p.y, -30.0);
  vLiLineDelete(line);
  EXPECT_EQ(lAfObjReadNext(doc, roads, &id), -1);

  AfSect* areas = pAfSectFind(doc, "ROADS", kAfKindPolygons);
  ASSERT_EQ(lAfObjReadNext(doc, areas, &id), kAfKindPolygons);
  EXPECT_EQ(id, 8);
  GrPolygon* poly = YgPolygonCreate(0, 0, 0);
  ASSERT_TRUE(boAfPolygonRead(doc, areas, poly));
  EXPECT_EQ(iYgElmGetCount(poly), 3);
  vYgPolygonDelete(poly);
  EXPECT_EQ(lAfObjReadNext(doc, areas, &id), -1);

  AfSect* spots = pAfSectFind(doc, "SPOTS", kAfKindPoints);
  ASSERT_EQ(lAfObjReadNext(doc, spots, &id), kAfKindPoints);
  EXPECT_EQ(Field(doc, spots, "HOEYDE"), "12.5");
  GrPoint* point = PoPointCreate();
  ASSERT_TRUE(boAfPointRead(doc, spots, point));
  EXPECT_DOUBLE_EQ(pPoPointGetP(point)->z, 3.0);
  EXPECT_DOUBLE_EQ(dPoPointGetRotation(point), 1.25);  // taken as it stands
  ASSERT_EQ(lAfObjReadNext(doc, spots, &id), kAfKindPoints);
  ASSERT_TRUE(boAfPointRead(doc, spots, point));
  EXPECT_DOUBLE_EQ(pPoPointGetP(point)->x, 101.0);
  EXPECT_DOUBLE_EQ(pPoPointGetP(point)->z, 0.0);
  vPoPointDelete(point);
  EXPECT_EQ(lAfObjReadNext(doc, spots, &id), -1);

  AfSect* labels = pAfSectFind(doc, "LABELS", kAfKindTexts);
  GrText* text = TeTextCreate();
  ASSERT_EQ(lAfObjReadNext(doc, labels, &id), kAfKindTexts);
  ASSERT_TRUE(boAfTextRead(doc, labels, text));
  EXPECT_STREQ(sTeTextGetLabel(text), "Hello");
  EXPECT_EQ(iTeTextGetAlign(text), 2);
  ASSERT_EQ(lAfObjReadNext(doc, labels, &id), kAfKindTexts);
  EXPECT_FALSE(boAfTextRead(doc, labels, text));  // no label
  vTeTextDelete(text);

  AfSect* notes = pAfSectFind(doc, "NOTES", kAfKindText);
  const char* t;
  int len;
  std::vector<std::string> got;
  while (boAfSectReadLine(doc, notes, &t, &len)) got.push_back(t);
  EXPECT_EQ(got, (std::vector<std::string>{"first note", "second note"}));

  // Fields by id, from any position; bindings are dropped.
  ASSERT_TRUE(boAfObjReadFields(doc, roads, 7));
  EXPECT_EQ(Field(doc, roads, "KLASSE"), "C");
  EXPECT_FALSE(boAfObjReadFields(doc, roads, 8));  // a polygon's id is not a line's
  vAfDocClose(doc);
}

TEST(AsciiOld, ManyLongFieldsAreKeptAndCut) {
  std::string text = "[HEAD]\n[WIDE]\n:L 1\n";
  for (int i = 0; i < 200; ++i) text += "F" + std::to_string(i) + " " + std::string(300, static_cast<char>('a' + i % 26)) + "\n";
  text += "/XY\n1 2\n3 4\n";
  AfDoc* doc = Open(text);
  ASSERT_NE(doc, nullptr);
  AfSect* s = pAfSectFind(doc, "WIDE", kAfKindLines);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(iAfSectColumnCount(doc, s), 200);
  long id;
  ASSERT_EQ(lAfObjReadNext(doc, s, &id), kAfKindLines);
  char name[64], value[512];
  int n = 0;
  while (boAfFieldNext(doc, s, name, sizeof name, value, sizeof value)) {
    EXPECT_EQ(std::string(value), std::string(29, static_cast<char>('a' + n % 26))) << name;
    ++n;
  }
  EXPECT_EQ(n, 200);
  vAfDocClose(doc);
}

TEST(AsciiOld, HeadWithoutLayersIsRefused) {
  const std::string text = "[HEAD]\r\nVERSION 1\r\nFILETYPE sfi\r\n[LAYER_ATTRIBUTES]\r\nCOLOR 1\r\n";
  EXPECT_EQ(Open(text), nullptr);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("asciiold_" + std::to_string(::getpid()) + ".txt")).string();
  std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(AfDocOpenFile(path.c_str()), nullptr);
  // The same file with a layer opens, though it has no "[END]".
  std::ofstream(path, std::ios::binary) << text << "[X]\r\nfree text\r\n";
  AfDoc* doc = AfDocOpenFile(path.c_str());
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(pAfSectFind(doc, "X", kAfKindText), nullptr);
  vAfDocClose(doc);
  std::filesystem::remove(path);
}

}  // namespace
