// Test support: one cross section on a straight centre line.
#include "support/calcsection.h"

#include <gtest/gtest.h>

#include <string>

#include "roaddb/alignlines.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "vx2gr.h"

namespace vnt_test {

// Builds a database with a straight centre line and one cross section on it, for tests that need a
// section to calculate on. Tests add section lines as rows of offset, height and code, and compare
// results with ExpectRows, which reads them back through RowsOf. The alignment set and the section
// set are handed to the database, and the destructor deletes only that.
CalcSection::CalcSection(double chainage, float halfWidth) : db(SfDbCreate()) {
  SfAlignLineSet* aligns = SfAlignCreateDefault();
  centre = pSfAlignFindCentreLine(aligns);
  LiLineAddP2d(centre, nullptr, GeoPoint2d{0.0, 0.0});
  LiLineAddP2d(centre, nullptr, GeoPoint2d{1000.0, 0.0});
  // The line runs along the x axis and starts at chainage 0, so chainage and x are equal: a
  // section at 250 lies at (250, 0).
  vSfAlignLineSetStartChain(centre, 0.0);
  vSfDbSetAlignLines(db, aligns);
  SfSectionSet* set = SfSectsCreate();
  section = pSfSectsAddSection(set, nullptr, chainage);
  section->leftWidth = section->rightWidth = halfWidth;
  // Placing comes last because it needs the centre line with its points and start chainage, and
  // the section's own chainage.
  boSfSectPlaceOnLine(section, centre, nullptr);
  vSfDbSetCrossSections(db, set);
}

CalcSection::~CalcSection() { vSfDbDelete(db); }

// The first part of the id is asked from the database on each call, so it follows the current
// setting.
SfLayerId CalcSection::TheoId(int number) const { return lSfLayerIdMake(iSfDbGetCalcTheo(db), number); }

SfSectionLine* CalcSection::Add(SfLayerId id, const std::vector<P>& rows) {
  // An existing line with this id is removed first, so adding twice replaces the rows and does not
  // append to them.
  if (SfSectionLine* old = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, old);
  SfSectionLine* line = pSfSectAddLineSorted(section, id);
  for (const P& r : rows) pSfSectLineInsertPtValues(line, nullptr, r.offset, r.height, r.code);
  return line;
}

SfSectionLine* CalcSection::AddTheo(int number, const std::vector<P>& rows) { return Add(TheoId(number), rows); }

SfSectionLine* CalcSection::Line(SfLayerId id) const { return pSfSectFindLine(section, id); }

SfSectionLine* CalcSection::Theo(int number) const { return Line(TheoId(number)); }

// Two points of equal height at 0 and 1000 make the profile level over the whole centre line.
void CalcSection::SetCentreHeight(double height) {
  SfVerLine* v = SfVerLineCreate();
  pSfVerLineAddPoint(v, 0.0, height, 0.0, 0.0);
  pSfVerLineAddPoint(v, 1000.0, height, 0.0, 0.0);
  iSfVerLineCalcCurves(v);
  vSfDbSetCentreVerLine(db, v);
}

GrLine* CalcSection::AddAlignLine(int id, const std::vector<GeoPoint2d>& points) {
  // Uses the alignment set that the constructor gave to the database, so the new line joins the
  // centre line there.
  GrLine* line = SfAlignCreateLineWithId(pSfDbGetAlignLines(db), id, 0);
  for (const GeoPoint2d& p : points) LiLineAddP2d(line, nullptr, p);
  return line;
}

std::vector<P> RowsOf(const SfSectionLine* line) {
  std::vector<P> out;
  for (const SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p))
    out.push_back({p->offset, p->height, iSfSectPtGetCode(p)});
  return out;
}

void ExpectRows(const SfSectionLine* line, const std::vector<P>& rows, float tol) {
  std::vector<P> got = RowsOf(line);
  std::string shown;  // the line's rows, shown when the counts differ
  for (const P& p : got) shown += " (" + std::to_string(p.offset) + ", " + std::to_string(p.height) + ", " +
                                  std::to_string(p.code) + ")";
  // A fatal check: it leaves the function when the counts differ, so the loop below cannot index
  // past the end of got.
  ASSERT_EQ(got.size(), rows.size()) << "rows:" << shown;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Adds the row's index to a failure message, as the checks below would not tell which row was
    // meant.
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].offset, rows[i].offset, tol);
    EXPECT_NEAR(got[i].height, rows[i].height, tol);
    EXPECT_EQ(got[i].code, rows[i].code);
  }
}

}  // namespace vnt_test
