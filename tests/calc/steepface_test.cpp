// The engine's one notion of a steep face (calc/steepface.h): the pieces read as a vertical step.
#include "calc/steepface.h"

#include <gtest/gtest.h>

#include "support/sectlines.h"

namespace {

using vnt_test::G;
using vnt_test::P;

// Steps of 0.3 to 3 drawn straight up or as faces up to a few millimetres wide are faces, rising or
// falling, on either side; faces of a centimetre and more, the steepest designed slope (10:1) over a
// few millimetres, a short level piece and a point doubled are not. Of these, the pieces steeper than
// kSfSteepFaceSlope whatever their width are as steep as a face (boSfXsIsFaceSteep): the faces and the
// wider ones, not the designed slopes. The piece is read the same way round and mirrored.
TEST(SteepFace, NarrowSteepPiecesAreFacesAndNothingElseIs) {
  const struct {
    const char* what;
    P a, b;
    bool face;
    bool steep;  // as steep as a face, whatever its width
  } cases[] = {
      {"a vertical step", {9, 3}, {9, 1}, true, true},
      {"a vertical step of a millimetre", {9, 3}, {9, 2.999f}, true, true},
      {"a face of half a millimetre", {9, 3.4166f}, {9.0005f, 1.4165f}, true, true},
      {"a face of a millimetre falling 2", {9, 103.7949f}, {9.001f, 101.7949f}, true, true},
      {"a face of 5 mm falling 0.3", {4.5f, 2.0f}, {4.505f, 1.7f}, true, true},
      {"a face of 7 mm rising 0.3", {12, 1.0f}, {12.007f, 1.3f}, true, true},
      {"a face of 8 mm falling 3", {8, 3}, {8.008f, 0}, false, true},
      {"a face of a centimetre falling 3", {8, 3}, {8.01f, 0}, false, true},
      {"a 10:1 slope over 5 mm", {6, 1}, {6.005f, 1.05f}, false, false},
      {"a 15:1 piece of 2 mm", {6, 1}, {6.002f, 1.03f}, false, false},
      {"a level piece of a millimetre", {9, 2}, {9.001f, 2}, false, false},
      {"a doubled point", {9, 2}, {9, 2}, false, false},
      {"a 25:1 piece 4 cm wide", {7, 0}, {7.04f, 1}, false, true},
      {"a piece just under 20:1, 4 cm wide", {7, 0}, {7.04f, 0.79f}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(boSfXsIsSteepFace(c.a.offset, c.a.height, c.b.offset, c.b.height), c.face);
    EXPECT_EQ(boSfXsIsSteepFace(c.b.offset, c.b.height, c.a.offset, c.a.height), c.face);
    EXPECT_EQ(boSfXsIsSteepFace(-c.a.offset, c.a.height, -c.b.offset, c.b.height), c.face);
    EXPECT_EQ(boSfXsIsFaceSteep(c.a.offset, c.a.height, c.b.offset, c.b.height), c.steep);
    EXPECT_EQ(boSfXsIsFaceSteep(c.b.offset, c.b.height, c.a.offset, c.a.height), c.steep);
    EXPECT_EQ(boSfXsIsFaceSteep(-c.a.offset, c.a.height, -c.b.offset, c.b.height), c.steep);
    const vnt_test::Line line({c.a, c.b});
    EXPECT_EQ(boSfXsPtsAreSteepFace(line.At(0), line.At(1)), c.face);
  }
}

// A gap point or a missing point makes no face with its neighbour.
TEST(SteepFace, AGapIsNoFace) {
  const vnt_test::Line line({{9, 2}, {9.0004f, G}, {9.0004f, 0}});
  EXPECT_TRUE(boSfXsPtsAreSteepFace(line.At(0), line.At(2)));
  EXPECT_FALSE(boSfXsPtsAreSteepFace(line.At(0), line.At(1)));
  EXPECT_FALSE(boSfXsPtsAreSteepFace(line.At(1), line.At(2)));
  EXPECT_FALSE(boSfXsPtsAreSteepFace(line.At(0), nullptr));
}

}  // namespace
