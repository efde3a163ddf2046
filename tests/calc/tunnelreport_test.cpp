// Section lines carried out to the tunnel profile, with the report rows.
#include "calc/tunnelreport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/calcsection.h"

namespace {

using vnt_test::P;

constexpr int kB = 40;  // the line to build
constexpr int kC = 41;  // the reference line

// The text a function writes to a report stream.
template <typename F>
std::string Report(F&& f) {
  FILE* fp = std::tmpfile();
  f(fp);
  std::fflush(fp);
  std::rewind(fp);
  std::string out;
  for (int ch; (ch = std::fgetc(fp)) != EOF;) out.push_back(static_cast<char>(ch));
  std::fclose(fp);
  return out;
}

struct Tunnel : vnt_test::CalcSection {
  Tunnel() : CalcSection(1250.0) { AddTheo(30, {{-5, 0}, {-5, 4}, {5, 4}, {5, 0}}); }
};

SfXsSideLineRec Rec(int side, double up = -99999.0, int ref = -1, double down = -99999.0, double slope = 0.0) {
  return SfXsSideLineRec{side, ref, up, down, kB, slope};
}

TEST(TunnelReport, LevelMetOrMissed) {
  Tunnel t;
  t.AddTheo(kB, {{-3, 2}, {-4, 1, -50100}});
  double got = 0.0;
  std::string row = Report([&](FILE* fp) { got = dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1), 5.0, fp, "Kant"); });
  EXPECT_EQ(got, -99999.0);
  EXPECT_EQ(row, "    1250.000     V  Kant         5.000  Feil: Ingen skj\n");
  vnt_test::ExpectRows(t.Theo(kB), {{-3, 2}, {-4, 1, -50100}});  // left as it was

  row = Report([&](FILE* fp) { got = dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1), 2.0, fp, "Kant"); });
  EXPECT_EQ(got, 2.0);
  EXPECT_EQ(row, "    1250.000     V  Kant         2.000            0.000\n");
  vnt_test::ExpectRows(t.Theo(kB), {{-3, 2}, {-5, 2, -50100}});

  // No row without a name or a stream.
  t.AddTheo(kB, {{-3, 2}, {-4, 1, -50100}});
  row = Report([&](FILE* fp) { got = dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1), 5.0, fp, ""); });
  EXPECT_EQ(row, "");
  EXPECT_EQ(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1), 2.0, nullptr, "Kant"), 2.0);
}

TEST(TunnelReport, StartsAboveTheFirstPointOrTheReferenceLine) {
  {
    Tunnel t;
    t.AddTheo(kB, {{3, 2, 10100}, {4, 1, 50100}});
    std::string row;
    row = Report([&](FILE* fp) { dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(2, 1.0), 3.0, fp, "Sideline"); });
    vnt_test::ExpectRows(t.Theo(kB), {{3, 2, 10100}, {3, 3, 10101}, {5, 3, 50100}});
    EXPECT_EQ(row, "    1250.000     H  Side         3.000            0.000\n");
  }
  {
    Tunnel t;
    t.AddTheo(kB, {{3, 2}, {4, 1, 50100}});
    t.AddTheo(kC, {{2, 1}, {2.5f, 3}, {1, 0.5f}, {2, 9}});
    EXPECT_EQ(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(2, 1.0, kC, 0.25), 2.0, nullptr, nullptr), 2.0);
    // Points of the reference line on one vertical: above by the up distance, below by the down one.
    vnt_test::ExpectRows(t.Theo(kC), {{2, 1}, {2, 2}, {2, 0.75f}, {2, 9}});
    vnt_test::ExpectRows(t.Theo(kB), {{2, 2}, {5, 2, 50100}});
  }
}

TEST(TunnelReport, SlopedEndClippedAtTheProfile) {
  Tunnel t;
  t.AddTheo(kB, {{3, 2}, {4, 1, 50100}});
  const double got = dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(2, -99999.0, -1, -99999.0, -0.1), -99999.0,
                                                   nullptr, nullptr);
  EXPECT_NEAR(got, 1.8, 1e-5);
  vnt_test::ExpectRows(t.Theo(kB), {{3, 2}, {5, 1.8f, 50100}});

  // A slope that never meets the profile leaves B as it was.
  t.AddTheo(kB, {{3, 2}, {4, 1, 50100}});
  t.AddTheo(30, {{-5, 0}, {-5, 4}, {4.5f, 4}});
  EXPECT_EQ(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(2, -99999.0, -1, -99999.0, 1.0), -99999.0, nullptr,
                                          nullptr),
            -99999.0);
  vnt_test::ExpectRows(t.Theo(kB), {{3, 2}, {4, 1, 50100}});
}

TEST(TunnelReport, SlopedEndOnTheLeftAndAClipInsideB) {
  Tunnel t;
  t.AddTheo(kB, {{-3, 2}, {-4, 1, -50100}});
  EXPECT_NEAR(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1, -99999.0, -1, -99999.0, -0.1), -99999.0, nullptr,
                                            nullptr),
              1.8, 1e-5);
  vnt_test::ExpectRows(t.Theo(kB), {{-3, 2}, {-5, 1.8f, -50100}});

  // The profile crosses B before the appended point: B ends at the crossing, whose height is returned.
  t.AddTheo(kB, {{3, 2}, {6, 3}, {7, 1, 50100}});
  EXPECT_NEAR(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(2, -99999.0, -1, -99999.0, 0.0), -99999.0, nullptr,
                                            nullptr),
              2.0 + 2.0 / 3.0, 1e-5);
  const std::vector<P> rows = vnt_test::RowsOf(t.Theo(kB));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(rows.back().offset, 5.0, 1e-5);
  EXPECT_NEAR(rows.back().height, 2.0 + 2.0 / 3.0, 1e-5);
}

TEST(TunnelReport, MissingLinesAndTooShortB) {
  Tunnel t;
  EXPECT_EQ(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1), 2.0, nullptr, nullptr), -99999.0);  // no B
  t.AddTheo(kB, {{-3, 2}});
  EXPECT_EQ(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1), 2.0, nullptr, nullptr), -99999.0);
  vnt_test::ExpectRows(t.Theo(kB), {{-3, 2}});
  t.AddTheo(kB, {{-3, 2}, {-4, 1}});
  EXPECT_EQ(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1, 1.0, kC), 2.0, nullptr, nullptr), -99999.0);  // no C
  EXPECT_EQ(dSfXsBuildLineToTunnelProfile(nullptr, t.db, Rec(1), 2.0, nullptr, nullptr), -99999.0);
}

TEST(TunnelReport, LevelMeetsTheProfilesEnd) {
  Tunnel t;
  t.AddTheo(30, {{-6, 5}, {-5, 4}, {5, 4}, {6, 5}});
  t.AddTheo(kB, {{-3, 8}, {-4, 1, -50100}});
  // Nothing of the profile reaches 8: its left end segment, continued 10.0 outward, does.
  EXPECT_EQ(dSfXsBuildLineToTunnelProfile(t.section, t.db, Rec(1), 8.0, nullptr, nullptr), 8.0);
  vnt_test::ExpectRows(t.Theo(kB), {{-3, 8}, {-9, 8, -50100}});

  const GeoPoint2d a{0, 8}, b{-20, 8};
  GeoPoint2d x;
  EXPECT_EQ(iSfXsBuildSegCrossLineEnd(&a, &b, t.Theo(30), 1, &x), 1);
  EXPECT_NEAR(x.x, -9.0, 1e-9);
  EXPECT_EQ(iSfXsBuildSegCrossLineEnd(&a, &b, t.Theo(30), 2, &x), 0);
  EXPECT_EQ(iSfXsBuildSegCrossLineEnd(&a, &b, nullptr, 1, &x), 0);
}

}  // namespace
