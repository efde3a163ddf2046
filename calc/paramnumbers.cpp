// The catalogue of known road-parameter numbers.
#include "calc/paramnumbers.h"

#include <array>

namespace {

constexpr size_t kRows = 165;
using Catalogue = std::array<SfXsParamNumber, kRows>;

// Code value of surface a.bb, rounded as the text "a.bb" reads.
constexpr double Code(int a, int b) { return (100 * a + b) / 100.0; }

constexpr Catalogue MakeCatalogue() {
  Catalogue rows{};
  size_t n = 0;
  auto add = [&](double code, int32_t cls, int32_t number, int32_t kind) {
    if (n == kRows) throw "more rows than the catalogue holds";
    rows[n++] = SfXsParamNumber{code, cls, number, kind};
  };
  // Width and slope of every surface; majors 5 to 7 end at index 8.
  for (int a = 0; a <= 7; ++a)
    for (int b = 1; b <= (a < 5 ? 9 : 8); ++b) {
      add(Code(a, b), 0, 100 * a + 10 * b, 2);
      add(Code(a, b), 0, 100 * a + 10 * b + 1, 1);
      if (a == 2 && b == 1) add(0.0, 0, 212, 4);  // addition to the base slope
      if (a == 5 && b == 8) {
        add(0.0, 0, 591, 4);  // rock bench minimum width
        add(0.0, 0, 592, 4);  // rock bench additional width
      }
      if (a == 7 && b == 1) {
        add(Code(7, 1), 0, 791, 1);  // width-rule value above the limit
        add(Code(7, 1), 0, 790, 4);  // width-rule height limit
      }
    }
  // Pavement thicknesses by layer slot, then the special numbers.
  add(Code(1, 1), 50, 1111, 4);
  add(Code(2, 1), 50, 1112, 4);
  add(0.0, 51, 1121, 4);
  add(0.0, 52, 1131, 4);
  add(0.0, 60, 1141, 4);
  add(0.0, 61, 1151, 4);
  add(0.0, 70, 1161, 4);  // soil
  add(0.0, 70, 1162, 4);  // rock
  add(0.0, 71, 1171, 4);
  add(0.0, 72, 1181, 4);
  add(Code(3, 6), 50, 1311, 4);
  add(Code(3, 7), 50, 1312, 4);
  add(Code(3, 6), 51, 1321, 4);
  add(Code(3, 6), 60, 1341, 4);
  add(Code(3, 6), 70, 1361, 4);  // soil
  add(Code(3, 6), 70, 1362, 4);  // rock
  add(Code(3, 6), 72, 1381, 4);
  add(0.0, 5, 1910, 4);  // outer edge to terrain slope
  add(0.0, 1, 1920, 4);  // excavation slope
  add(0.0, 2, 9101, 4);  // deep rock blast depth
  add(0.0, 2, 9102, 4);  // deep rock blast side slope
  add(0.0, 1, 9201, 4);  // special-grading slope
  if (n != kRows) throw "fewer rows than the catalogue holds";
  return rows;
}

// Checked while compiling: the size and the places of the inserted rows.
static_assert(MakeCatalogue()[0].number == 10 && MakeCatalogue()[kRows - 1].number == 9201);
static_assert(MakeCatalogue()[38].number == 212 && MakeCatalogue()[39].number == 220);

const Catalogue& Rows() {
  static const Catalogue rows = MakeCatalogue();  // made once, by the first caller of any thread
  return rows;
}

const SfXsParamNumber* FindRow(int32_t number) {
  for (const SfXsParamNumber& row : Rows())
    if (row.number == number) return &row;
  return nullptr;
}

}  // namespace

void vSfXsParamNumbersFill() { (void)Rows(); }

std::span<const SfXsParamNumber> SfXsParamNumbersRows() { return Rows(); }

SfXsParamClassCode SfXsParamNumberFind(int32_t number) {
  const SfXsParamNumber* row = FindRow(number);
  return row ? SfXsParamClassCode{row->cls, row->code} : SfXsParamClassCode{-2, 0.0};
}

int iSfXsParamNumberGetKind(int32_t number) {
  const SfXsParamNumber* row = FindRow(number);
  return row ? row->kind : 0;
}
