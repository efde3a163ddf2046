// Moving and turning whole lines of the graphics database.
#include <cmath>

#include "foundation/geo.h"
#include "vx2gr.h"

void vLiLineRotate(GrLine* line, const GeoPoint2d& centre, const GeoPoint2d& from, const GeoPoint2d& to) {
  if (!line) return;
  // The turn is the difference of two bearings seen from centre; their distances do not matter.
  // From 170 to -170 degrees gives -340, which cos and sin treat as 20.
  double a = std::atan2(to.y - centre.y, to.x - centre.x) - std::atan2(from.y - centre.y, from.x - centre.x);
  double c = std::cos(a), s = std::sin(a);
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GeoPoint2d p;
    vLiElmGetP2d(line, e, &p);
    double dx = p.x - centre.x, dy = p.y - centre.y;
    vLiElmSetP2d(line, e, GeoPoint2d{centre.x + c * dx - s * dy, centre.y + s * dx + c * dy});
  }
}

// Refuses an open line before any offsetting starts.
bool boYgPolygonParallel(GrPolygon* polygon, double distance) {
  if (!boLiLineIsPolygon(polygon)) return false;
  return boLiLineParallel(polygon, distance);
}

// The integer argument is ignored; the common point hit radius sets the limit.
int iLiLineRemoveShortElements(GrLine* line, int) {
  return iLiLineRemoveShorterElementsThan(line, 0, dViGetCommonPointHitRadius());
}

bool boLiLineCheckAndSetAsPolygon(GrLine* line, int removeClosing) {
  return boLiLineCheckAndSetAsPolygon2(line, removeClosing, 0);
}
