#include "roaddb/partcode.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(SfUndefined, ValuesAndDecimalText) {
  EXPECT_EQ(dSfUndefToZero(-99999.0), 0.0);
  EXPECT_EQ(dSfUndefToZero(-99998.0), 0.0);  // not above -99998
  EXPECT_EQ(dSfUndefToZero(-99997.5), -99997.5);
  EXPECT_TRUE(boSfIsUndef(-99999));
  EXPECT_FALSE(boSfIsUndef(0));
  EXPECT_TRUE(boSfIsSet(5));
  EXPECT_FALSE(boSfIsSet(0));
  EXPECT_FALSE(boSfIsSet(-99999));

  EXPECT_EQ(FormatDecimal(-99999.0, 2, 0), "-");
  EXPECT_EQ(FormatDecimal(std::nan(""), 2, 0), "-");
  EXPECT_EQ(FormatDecimal(1.23456, 2, 0), "1.23");
  EXPECT_EQ(FormatDecimal(1234.5, 3, 1), "1.23e+03");
  EXPECT_EQ(FormatDecimal(-3.0, 0, 0), "-3");
}

TEST(SfCode, PackingAndParts) {
  EXPECT_EQ(iSfCodeMake(1, 2, 3), 10203);
  EXPECT_EQ(iSfCodeMake(1, 2, 150), 10299);  // minor held at 99
  EXPECT_EQ(iSfCodeMake(1, 150, 0), 25000);  // middle not limited
  EXPECT_EQ(iSfCodeMake2(3, 4), 30400);
  EXPECT_EQ(iSfCodeMakeSide(1, 2, 3, 1), -10203);
  EXPECT_EQ(iSfCodeMakeSide(1, 2, 3, 2), 10203);
  EXPECT_EQ(iSfCodeMake2Side(1, 2, 1), -10200);
  EXPECT_EQ(iSfCodeFromMajor(7), 70000);
  EXPECT_EQ(iSfCodeMake(INT32_MAX, 0, 0), INT32_MAX);  // held, not overflowed

  EXPECT_EQ(iSfCodeGetMajor(-34567), 3);
  EXPECT_EQ(iSfCodeGetMiddle(-34567), 45);
  EXPECT_EQ(iSfCodeGetMinor(-34567), 67);
  EXPECT_EQ(iSfCodeGetMajorMiddle(-34567), 345);
  EXPECT_EQ(iSfCodeGetMajor(INT32_MIN), 214748);  // no overflow taking the absolute value

  struct Valid {
    SfCode code;
    bool valid;
  };
  const Valid valid[] = {{0, false},      {10000, false}, {99900, false}, {-99900, false}, {1, true},
                         {89999, true},   {-10203, true}, {90001, false}, {-99999, false}};
  for (const Valid& c : valid) EXPECT_EQ(boSfCodeIsValid(c.code), c.valid) << c.code;
  EXPECT_TRUE(boSfCodeIsOuterEdge(-99900));
  EXPECT_TRUE(boSfCodeIsOuterEdge(99900));
  EXPECT_FALSE(boSfCodeIsOuterEdge(99901));
}

TEST(SfCode, TextAndDecimalFormsAsOneTable) {
  struct Case {
    SfCode code;
    const char* text;
    double decimal;
  };
  const Case cases[] = {
      {5, "0.0005", 0.0005},     {-100, "-0.01", -0.01},   {-99999, "", 0.0},
      {0, "", 0.0},              {10102, "1.0102", 1.0102}, {-10203, "-1.0203", -1.0203},
      {9999, "0.9999", 0.9999},  {10200, "1.02", 1.02},     {80000, "8.00", 8.0},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(sSfCodeToText(c.code), c.text) << c.code;
    EXPECT_EQ(dSfCodeToDouble(c.code), c.decimal) << c.code;
    if (c.text[0]) {
      EXPECT_EQ(iSfCodeFromText(c.text), c.code) << c.text;       // the text parses back
      EXPECT_EQ(iSfCodeFromDouble(c.decimal), c.code) << c.text;  // and so does the decimal form
    }
  }
  EXPECT_STREQ(sSfCodeToTextOr0(0), "0");
  EXPECT_STREQ(sSfCodeToTextOr0(-99999), "");
  EXPECT_STREQ(sSfCodeToTextOrCl(0), "CL");
  EXPECT_STREQ(sSfCodeToTextOrCl(10200), "1.02");
  EXPECT_EQ(iSfCodeFromText("1,0102"), 10102);  // comma as decimal point
}

TEST(SfCode, FromDecimal) {
  struct Case {
    double x;
    int check;
    SfCode want;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1.0102, 1, 10102},
      {-1.0203, 1, -10203},
      {0.99999, 1, 9999},
      {12.5, 1, 0},          // integer part out of -9..9
      {-10.5, 1, 0},
      {12.5, 0, 125000},     // major 12, middle 50 without the check
      {9.9999, 1, 99999},
      {-0.5, 1, -5000},
      {0.999999, 1, 10000},  // a fraction rounding to 1 gives middle 100
      {nan, 0, 0},
      {nan, 1, 0},
      {1e30, 1, 0},
      {1e30, 0, INT32_MAX},  // far too large: held at the end of the range
      {-1e30, 0, -INT32_MAX},
      {inf, 0, INT32_MAX},
      {-99999.0, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(iSfCodeFromDoubleEx(c.x, c.check), c.want) << c.x << " check " << c.check;
  EXPECT_EQ(iSfCodeFromDoubleSide(1.0203, 1), -10203);
  EXPECT_EQ(iSfCodeFromDoubleSide(1.0203, 2), 10203);
}

TEST(SfCode, FromLegacy) {
  EXPECT_EQ(iSfCodeFromLegacy(1234), 10234);
  EXPECT_EQ(iSfCodeFromLegacy(-2050), -20050);
  EXPECT_EQ(iSfCodeFromLegacy(9999), 99999);
  EXPECT_EQ(iSfCodeFromLegacy(0), 0);
  const IntRange r = lSfCodeRangeFromLegacy(lIntRangeMake(-1234, 2050));
  EXPECT_EQ(iIntRangeLo(r), -10234);
  EXPECT_EQ(iIntRangeHi(r), 20050);
}

// The carry rule walked one hundred at a time, as a check of the closed form.
SfCode AddMinorStepwise(SfCode code, SfSide side, int d) {
  int major = iSfCodeGetMajor(code), middle = iSfCodeGetMiddle(code), minor = iSfCodeGetMinor(code);
  while (d < -99 || d > 99) {
    if (d >= 100) {
      d -= 100;
      if (++middle > 99) {
        middle = 1;
        ++major;
      }
    } else {
      d += 100;
      if (--middle == 0) {
        middle = 99;
        --major;
      }
    }
  }
  int s;
  if (minor == 0 && d < 0) {
    --middle;
    s = 100 + d;
  } else {
    s = minor + d;
  }
  if (middle < 0 || s < 0 || s > 99) {
    middle = 0;
    s = s < 0 ? 0 : (s > 99 ? 99 : s);
  }
  return iSfCodeMakeSide(major, middle, s, side);
}

TEST(SfCode, AddMinorCarriesAndChangesSide) {
  struct Case {
    SfCode code;
    SfSide side;
    int offset;
    SfCode want;
  };
  const Case cases[] = {
      {10250, 2, 30, 10280},
      {10250, 2, 60, 10099},    // past the minor part: (major, 0, 99)
      {10200, 2, -1, 10199},    // borrow from the middle part
      {10220, 1, 150, -10370},  // a hundred carried, left side
      {-10220, 2, 5, 10225},    // the side comes from the argument, not the code
      {19950, 2, 100, 20150},   // middle 99 + 1 passes into the next major part
      {20150, 2, -100, 19950},  // and back
      {10100, 2, -1, 10099},    // borrowing empties the middle part
      {10050, 2, -150, 10000},  // middle 0 goes below the cycle: (1, 0, 0)
  };
  for (const Case& c : cases) EXPECT_EQ(iSfCodeAddMinor(c.code, c.side, c.offset), c.want) << c.code << " " << c.offset;

  const SfCode codes[] = {0, 50, 10000, 10250, 19999, 39901, -80550};
  for (SfCode code : codes)
    for (int d = -25000; d <= 25000; d += 37)
      ASSERT_EQ(iSfCodeAddMinor(code, 2, d), AddMinorStepwise(code, 2, d)) << code << " " << d;
  // A huge offset is counted out at once and stays in range.
  EXPECT_EQ(iSfCodeAddMinor(10250, 2, INT32_MAX), INT32_MAX);
  EXPECT_EQ(iSfCodeAddMinor(10250, 2, INT32_MIN), -INT32_MAX);
}

TEST(SfCode, StepMiddleAndMinor) {
  int major = 1, middle = 99, minor = 0;
  vSfCodeStepMiddle(&major, &middle, 1);
  EXPECT_EQ(major, 2);
  EXPECT_EQ(middle, 1);
  vSfCodeStepMiddle(&major, &middle, 0);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(middle, 99);
  vSfCodeStepMiddle(&major, &middle, 0);
  EXPECT_EQ(middle, 98);

  major = 1, middle = 5, minor = 98;
  vSfCodeStepMinor(&major, &middle, &minor);
  EXPECT_EQ(minor, 99);
  vSfCodeStepMinor(&major, &middle, &minor);
  EXPECT_EQ(major * 10000 + middle * 100 + minor, 10600);
  major = 1, middle = 99, minor = 99;
  vSfCodeStepMinor(&major, &middle, &minor);
  EXPECT_EQ(major * 10000 + middle * 100 + minor, 20100);
}

TEST(SfSide, CodesTextsAndLoops) {
  EXPECT_EQ(iSfCodeGetSide(-5), 1);
  EXPECT_EQ(iSfCodeGetSide(0), 2);
  EXPECT_EQ(iSfCodeGetSideOrBoth(-5), 1);
  EXPECT_EQ(iSfCodeGetSideOrBoth(0), 0);
  EXPECT_EQ(iSfCodeGetSideOrBoth(5), 2);
  EXPECT_EQ(iSfCodeSideOfFloat(-0.5f), 1);
  EXPECT_EQ(iSfCodeSideOfFloat(0.0f), 2);
  EXPECT_EQ(iSfCodeSideOfFloat(std::nanf("")), 0);

  struct Text {
    const char* text;
    SfSide side;
  };
  const Text texts[] = {{"Left", 1}, {"left", 1}, {"RIGHT", 2}, {"both", 0},    {"Lefty", -1},
                        {"", -1},    {nullptr, -1}, {"centre", -1}};
  for (const Text& t : texts) EXPECT_EQ(iSfCodeSideFromText(t.text), t.side) << (t.text ? t.text : "null");

  EXPECT_EQ(iSfCodeSideOpposite(1), 2);
  EXPECT_EQ(iSfCodeSideOpposite(2), 1);
  EXPECT_EQ(iSfCodeSideOpposite(0), -1);
  EXPECT_TRUE(boSfCodeSideHasLeft(0));
  EXPECT_TRUE(boSfCodeSideHasLeft(1));
  EXPECT_FALSE(boSfCodeSideHasLeft(2));
  EXPECT_TRUE(boSfCodeSideHasRight(0));
  EXPECT_FALSE(boSfCodeSideHasRight(1));

  std::string visited;
  for (SfSide s = -1; s != 1000; iSfCodeSideNext(&s)) visited += std::to_string(s) + " ";
  EXPECT_EQ(visited, "-1 0 1 2 ");
  SfSide s = 7;
  EXPECT_EQ(iSfCodeSideNext(&s), 1000);
  visited.clear();
  for (s = 1000; s != -1; iSfCodeSidePrev(&s)) visited += std::to_string(s) + " ";
  EXPECT_EQ(visited, "1000 2 1 0 ");
  s = 7;
  EXPECT_EQ(iSfCodeSidePrev(&s), -1);
}

TEST(SfCodeList, RangeListsMatchAndRefuse) {
  struct Case {
    const char* list;
    SfCode code;
    bool match;
  };
  const Case cases[] = {
      {"1.02:1.05,(2.01)", 10300, true},
      {"1.02:1.05,(2.01)", 20100, true},
      {"1.02:1.05,(2.01)", 20200, false},
      {"1.02:1.05,(2.01)", 10200, true},   // ends included
      {"1.02:1.05,(2.01)", 10500, true},
      {"1.02:1.05,(2.01)", 10501, false},
      {"1.02:1.05,(2.01)", -10300, false},  // the left side is another code
      {"-1.05:-1.02", -10300, true},
      {"1.05:1.02", 10300, false},          // a falling range holds nothing
      {"Kerb(1.02:1.05)", 10400, true},     // the parenthesised tail is the item
      {" 1.02 : 1.05 ", 10400, true},
      {"12.5", 125000, true},               // no range check inside lists
      {"1.02:", 10200, true},               // an empty end: a single code
      {nullptr, 12345, true},
      {"", -12345, true},
      {",", 0, true},                       // an empty item reads as code 0
      {"abc", 0, true},
      {"abc", 10000, false},
      {"NaN", 0, true},                     // a NaN reads as no code, without undefined behaviour
      {"NaN", 10000, false},
      {"1:1e30", 2000000000, true},         // a huge end is held at the end of the range
      {"-1e30:-1", -10001, true},
      {"1e30", 10000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(boSfCodeInRangeList(c.list, c.code), c.match) << (c.list ? c.list : "null") << " " << c.code;
}

TEST(SfCodeList, AscendingLists) {
  struct Case {
    const char* list;
    bool ascending;
  };
  const Case cases[] = {
      {"1:5,6,(7:9)", true},
      {"5,3", false},
      {"2,2,2", true},         // equal neighbours allowed
      {"1.05:1.02", false},    // within one item too
      {"", true},
      {nullptr, true},
      {"-3,-2.5,.5", true},    // '-' and '.' begin numbers
      {"(1:2,3)", false},      // a field left a parenthesis open and another follows
      {"1,(2:3", true},        // the last field may leave it open
      {"a1 b2", true},         // letters are passed over, blanks end a number
      {"Kerb 3,Edge 2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(boSfSettingsIsAscendingList(c.list), c.ascending) << (c.list ? c.list : "null");
}

TEST(SfCodeList, Major8CodesAndFlagFilter) {
  struct Case {
    const char* list;
    bool has;
  };
  const Case cases[] = {
      {"8.0001", true},   {"8.0999", true},     {"-8.05", true},      {"8.1", false},
      {"8.0", false},     {"7.5:8.0001", true}, {"8.10:9", false},    {"-9:-8.0999", true},
      {"1.02,2.01", false}, {"", true},         {"8.05:8.01", false},
  };
  for (const Case& c : cases) EXPECT_EQ(boSfRangeListHasMajor8Code(c.list), c.has) << c.list;

  EXPECT_TRUE(boSfFlagFilterAccepts("", 5));
  EXPECT_TRUE(boSfFlagFilterAccepts("5", 5));
  EXPECT_FALSE(boSfFlagFilterAccepts("5", 4));
  EXPECT_TRUE(boSfFlagFilterAccepts("0", 4));
  EXPECT_TRUE(boSfFlagFilterAccepts("-3", 4));
  EXPECT_THROW(boSfFlagFilterAccepts("abc", 4), std::invalid_argument);
  EXPECT_THROW(boSfFlagFilterAccepts("99999999999", 4), std::out_of_range);
}

TEST(SfCodeList, IntRangeOfValidCodes) {
  EXPECT_TRUE(boIntRangeIsValidCodes(lIntRangeMake(-10203, 80101)));
  EXPECT_FALSE(boIntRangeIsValidCodes(lIntRangeMake(0, 10203)));
  EXPECT_FALSE(boIntRangeIsValidCodes(lIntRangeMake(10203, 99900)));
  EXPECT_FALSE(boIntRangeIsValidCodes(lIntRangeMake(10203, 10000)));
}

}  // namespace
