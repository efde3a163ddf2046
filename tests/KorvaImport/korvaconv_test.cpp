// Conversions of the KORVA import: surface numbers, layer types, text, trimming; the driver's small
// tables (log path, converter codes, status and version texts).
#include "KorvaImport/korvaconv.h"

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <string>

#include "KorvaImport/korvaimport.h"
#include "design/surfgen.h"

namespace {

TEST(KorvaConv, SurfaceCodeFollowsModelVersion) {
  // Models up to 8.2 carry the old form a.bcc (rounded at the fourth decimal), newer ones a.bbcc.
  const struct {
    double version, number;
    SfCode code;
  } cases[] = {
      {10.0, 2.01056, 20105}, {8.2, 2.01056, 20010},  {10.0, -2.01056, -20105}, {8.2, -2.01056, -20010},
      {10.0, 2.0105, 20105},  {8.2, 2.0105, 20010},   {7.0, 3.125, 30125},      {8.2000000001, 3.125, 30125},
      {10.0, 12.5, 0},        {8.2, 12.5, 0},         {10.0, 3.01, 30100},      {8.1, -1.0, -10000},
  };
  const double saved = dKorvaModelVersion;
  for (const auto& c : cases) {
    dKorvaModelVersion = c.version;
    EXPECT_EQ(iKorvaSurfaceCode(c.number), c.code) << c.version << " " << c.number;
  }
  dKorvaModelVersion = saved;
}

TEST(KorvaConv, LayerTypes) {
  const struct {
    int type, code, index;
  } cases[] = {
      {1, 50, 0},  {2, 51, 1},  {3, 52, 2},  {11, 60, 3}, {12, 61, 4},  {13, 62, 5}, {21, 70, 6},
      {22, 71, 7}, {23, 72, 8}, {29, 73, 9}, {40, 73, -1}, {30, 2, -1}, {50, 10, -1}, {4, -2, -1},
      {0, -2, -1}, {-1, -2, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iKorvaLayerTypeCode(c.type), c.code) << c.type;
    EXPECT_EQ(iKorvaPavementLayerIndex(c.type), c.index) << c.type;
  }
}

TEST(KorvaConv, SurfaceMainNumber) {
  const int cases[][2] = {{3, 3}, {-3, 3}, {301, 3}, {-1205, 12}, {99, 99}, {100, 1}, {0, 0}, {INT_MIN, 21474836}};
  for (const auto& c : cases) EXPECT_EQ(iKorvaSurfaceMainNumber(c[0]), c[1]) << c[0];
}

TEST(KorvaConv, Text) {
  // "Grøft" in UTF-8 is six bytes for five characters; in Windows-1252 the ø is the byte 0xF8.
  const std::string utf8 = "Gr\xC3\xB8" "ft";
  EXPECT_TRUE(boKorvaIsUtf8(utf8.c_str(), utf8.size()));
  EXPECT_FALSE(boKorvaIsUtf8("Groft", 5));                     // ASCII: as many characters as bytes
  EXPECT_FALSE(boKorvaIsUtf8("Gr\xF8" "ft", 5));               // Windows-1252 is invalid UTF-8
  EXPECT_FALSE(boKorvaIsUtf8("\xC3\xB8\xC3", 3));              // cut sequence
  EXPECT_FALSE(boKorvaIsUtf8("\xC0\xAF", 2));                  // overlong form
  EXPECT_TRUE(boKorvaIsUtf8("\xF0\x9F\x98\x80", 4));           // two UTF-16 units from four bytes
  EXPECT_STREQ(sKorvaUtf8ToAnsi(utf8.c_str()), "Gr\xF8" "ft");
  const char* ansi = "Gr\xF8" "ft";
  EXPECT_EQ(sKorvaUtf8ToAnsi(ansi), ansi);  // not UTF-8: the text itself
  EXPECT_EQ(sKorvaUtf8ToAnsi(nullptr), nullptr);

  const std::string withZero("a\0\xE5", 3);
  const std::u16string wide = KorvaToWide(withZero);
  EXPECT_EQ(wide, std::u16string(u"a\0\u00E5", 3));
  EXPECT_EQ(KorvaToNarrow(wide), withZero);
  EXPECT_EQ(KorvaToNarrow(u"\u4E00"), "?");
}

// A surface as the trimming sees it: points of (chainage, width, slope).
struct Pt {
  double c, w, s;
};
using Surface = std::list<Pt>;
Pt* First(const Surface* s) { return s->empty() ? nullptr : const_cast<Pt*>(&s->front()); }
Pt* Last(const Surface* s) { return s->empty() ? nullptr : const_cast<Pt*>(&s->back()); }
void Remove(Surface* s, Pt* p) { s->remove_if([p](const Pt& q) { return &q == p; }); }
bool Defined(const Pt* p) { return boKorvaValuesDefined(p->c, p->w, p->s); }

TEST(KorvaConv, TrimKeepsTheStretchBetweenDefinedPoints) {
  const Pt u{-99999.0, -99999.0, -99999.0};
  const struct {
    Surface in;
    size_t kept;
  } cases[] = {
      {{u, {10, 3.5, -0.03}, u, {20, -99999.0, -99999.0}, u}, 3},
      {{u, u}, 0},
      {{}, 0},
      {{{0, -99999.0, -99999.0}}, 1},  // a defined chainage is enough
  };
  for (auto c : cases) {
    Surface s = c.in;
    KorvaTrimEntries(&s, First, Last, Remove, Defined);
    EXPECT_EQ(s.size(), c.kept);
    if (!s.empty()) {
      EXPECT_TRUE(Defined(&s.front()) && Defined(&s.back()));
    }
  }
}

TEST(KorvaConv, TrimSurfaceGroup) {
  // Surface 1: (undefined, defined, undefined, defined, undefined) keeps the middle three; surface 2:
  // undefined points only ends empty.
  SfSurfGenList* gen = SfSurfGenCreate();
  SfSurfGroup* g = pSfSurfGenAddGroup(gen, lSfLayerIdMake(1, 0));
  SfSurface* a = pSfSurfGroupAddSurface(g, 10100);
  const double u = -99999.0;
  // Appended as given (the chainage-ordered add would move the undefined points to the front).
  auto append = [](SfSurface* s, double c, double w, double sl) { vSfSurfPointSet(pSfSurfaceNewPoint(s, nullptr), c, w, sl); };
  append(a, u, u, u);
  append(a, 10.0, 3.5, -0.03);
  append(a, u, u, u);
  append(a, 30.0, 3.5, -0.03);
  append(a, u, u, u);
  SfSurface* b = pSfSurfGroupAddSurface(g, 20100);
  append(b, u, u, u);
  ASSERT_EQ(iSfSurfacePointCount(a), 5);
  vKorvaTrimSurfaceGroup(g);
  EXPECT_EQ(iSfSurfacePointCount(a), 3);
  EXPECT_TRUE(boKorvaSurfEntryDefined(pSfSurfaceFirstPoint(a)));
  EXPECT_TRUE(boKorvaSurfEntryDefined(pSfSurfaceLastPoint(a)));
  EXPECT_EQ(iSfSurfacePointCount(b), 0);
  EXPECT_TRUE(boKorvaPointEq(pSfSurfaceFirstPoint(a), 10.0004, 3.5, -0.03));
  EXPECT_FALSE(boKorvaPointEq(pSfSurfaceFirstPoint(a), 10.0, 3.5005, -0.03));
  EXPECT_FALSE(boKorvaPointEq(nullptr, 0.0, 0.0, 0.0));
  vSfSurfGenDelete(&gen);
}

TEST(KorvaConv, PointsEqualWithinHalfAMillimetre) {
  EXPECT_TRUE(boKorvaValuesEq(10.0, 3.5, 0.02, 10.0004, 3.5, 0.02));
  EXPECT_FALSE(boKorvaValuesEq(10.0, 3.5, 0.02, 10.0, 3.5005, 0.02));  // exactly 0.0005 apart
  EXPECT_FALSE(boKorvaValuesEq(10.0, 3.5, 0.02, 10.0, 3.5, 0.021));
  EXPECT_FALSE(boKorvaValuesDefined(-99999.0, -99998.0, -100000.0));
}

TEST(KorvaDriverTables, LogPathNeverReplacesTheInput) {
  const char* cases[][2] = {
      {"/p/e6.gen", "/p/e6.log"}, {"/p/e6", "/p/e6.log"},       {"/p/e6.log", "/p/e6.log.log"},
      {"/p/E6.LOG", "/p/E6.LOG.log"}, {"rel/x.y.gen", "rel/x.y.log"}, {"/p.d/e6", "/p.d/e6.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(KorvaLogPathFor(c[0]), c[1]) << c[0];
  const std::string longPath = "/" + std::string(600, 'a') + "/p.gen";
  EXPECT_EQ(KorvaLogPathFor(longPath), "/" + std::string(600, 'a') + "/p.log");
}

TEST(KorvaDriverTables, ConverterCodesByLowByte) {
  const int cases[][2] = {{233, 1001}, {232, 1000}, {231, 999}, {1, 1}, {5, 5}, {0, 0}, {-9999, -9999}};
  for (const auto& c : cases) EXPECT_EQ(iKorvaConverterCode(c[0]), c[1]) << c[0];
}

TEST(KorvaDriverTables, Texts) {
  EXPECT_STREQ(sKorvaFileStatusText(-2), "File not accessable (cannot be opened)");
  EXPECT_STREQ(sKorvaFileStatusText(-4), "File version is incorrect");
  EXPECT_STREQ(sKorvaFileStatusText(-9), "File access denied");
  EXPECT_STREQ(sKorvaFileStatusText(-7), "");
  EXPECT_STREQ(sKorvaFileStatusText(0), "");
  EXPECT_STREQ(sKorvaModelVersionName(10.0), "Kv21");
  EXPECT_STREQ(sKorvaModelVersionName(8.200001), "Kv20");
  EXPECT_STREQ(sKorvaModelVersionName(7.5), "Kv18.30");
  EXPECT_STREQ(sKorvaModelVersionName(9.0), "Unknown");
  EXPECT_STREQ(sKorvaModelTypeName(2), "Railway");
  EXPECT_STREQ(sKorvaModelTypeName(0), "Unknown");
}

}  // namespace
