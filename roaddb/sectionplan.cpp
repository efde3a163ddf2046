#include "roaddb/sectionplan.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Normal {
  double x, y;
};

// Unit normal to the right of the segment a -> b; zero for a segment without length.
Normal RightNormal(const SfSectionPoint* a, const SfSectionPoint* b) {
  double dx = static_cast<double>(b->offset) - a->offset;
  double dy = static_cast<double>(b->height) - a->height;
  double len = std::hypot(dx, dy);
  if (len < 1e-9) return {0.0, 0.0};
  return {dy / len, -dx / len};
}

// Moves one run of defined points: each inner vertex along the bisector of its two segment normals,
// scaled so that both segments keep the distance (mitred joint, limited for very sharp turns).
void MoveRun(std::vector<SfSectionPoint*>& run, double dist) {
  size_t n = run.size();
  if (n < 2) return;
  std::vector<Normal> seg(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) seg[i] = RightNormal(run[i], run[i + 1]);
  std::vector<Normal> move(n);
  for (size_t i = 0; i < n; ++i) {
    Normal a = i > 0 ? seg[i - 1] : seg[i];
    Normal b = i + 1 < n ? seg[i] : seg[i - 1];
    Normal m{a.x + b.x, a.y + b.y};
    // m / (m . a) reaches the distance 1 from both segments; the larger dot covers a zero-length one.
    double dot = std::max(m.x * a.x + m.y * a.y, m.x * b.x + m.y * b.y);
    if (dot <= 0.0) {
      move[i] = {0.0, 0.0};
      continue;
    }
    dot = std::max(dot, 0.2);  // keeps a very sharp joint from running away
    move[i] = {m.x / dot * dist, m.y / dot * dist};
  }
  for (size_t i = 0; i < n; ++i) vSfSectPtMove(run[i], move[i].x, move[i].y);
}

}  // namespace

void vSfSectLineParallel(SfSectionLine* line, double dist) {
  std::vector<SfSectionPoint*> run;
  for (SfSectionPoint* p = pSfSectLineGetFirstPt(line);; p = pSfSectPtGetNext(p)) {
    if (p && boSfSectPtIsDefined(p)) {
      run.push_back(p);
      continue;
    }
    MoveRun(run, dist);
    run.clear();
    if (!p) break;
  }
}
