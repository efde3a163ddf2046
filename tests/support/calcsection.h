// Test support: one cross section on a straight centre line, for the tests of the cross-section
// calculation.
//
// CalcSection makes a road database whose centre alignment line runs east along the plan x axis from
// (0, 0) at chainage 0 to (1000, 0), and whose committed cross-section set holds one section at the
// chainage given, placed on that line: its centre point is plan (chainage, 0), its widths are the half
// width given, and offset o lies at plan (chainage, -o) (negative offsets left of the line, north).
// Lines come from tables of (offset, height, code) rows, the vnt_test::P of sectlines.h; a row with
// height G is a gap point. Everything belongs to the database and goes with the fixture.
//
//   vnt_test::CalcSection cs;                                  // section at chainage 100
//   SfSectionLine* top = cs.AddTheo(0, {{-5, 0, -10100}, {0, 0.2f}, {5, 0, 10100}});
//   vnt_test::ExpectRows(top, {{-5, 0, -10100}, {0, 0.2f}, {5, 0, 10100}});
//
// SetCentreHeight gives the centre line a vertical alignment at one height; AddAlignLine adds a
// further plan line to the alignment line set (for clips at plan lines).
#pragma once

#include <vector>

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "support/sectlines.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct GrLine;

namespace vnt_test {

class CalcSection {
 public:
  explicit CalcSection(double chainage = 100.0, float halfWidth = 50.0f);
  ~CalcSection();
  CalcSection(const CalcSection&) = delete;
  CalcSection& operator=(const CalcSection&) = delete;

  // A line of the identifier filled from the rows, in its sorted place; an existing line of that
  // identifier is replaced.
  SfSectionLine* Add(SfLayerId id, const std::vector<P>& rows);
  // The same for the theoretical construction line of the number (kind CALCTHEO of the database).
  SfSectionLine* AddTheo(int number, const std::vector<P>& rows);
  SfSectionLine* Line(SfLayerId id) const;  // null when the section has none
  SfSectionLine* Theo(int number) const;
  SfLayerId TheoId(int number) const;

  // A vertical alignment for the centre line at one height everywhere.
  void SetCentreHeight(double height);
  // A further 2D alignment line with the identifier through the plan points.
  GrLine* AddAlignLine(int id, const std::vector<GeoPoint2d>& points);

  SfDb* db = nullptr;            // owned
  SfSection* section = nullptr;  // the section, in the committed cross-section set of db
  GrLine* centre = nullptr;      // the centre alignment line
};

// The points of a line as rows.
std::vector<P> RowsOf(const SfSectionLine* line);
// The line's points are the rows: offsets and heights within tol, codes exactly.
void ExpectRows(const SfSectionLine* line, const std::vector<P>& rows, float tol = 1e-4f);

}  // namespace vnt_test
