// Test support: standalone section lines made from point lists, and their points read back.
#pragma once

#include <vector>

#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"

namespace vnt_test {

constexpr float G = kSfGapHeight;  // height of a gap point

// One point of a test line.
struct P {
  float offset;
  float height;
  SfCode code = 0;
};

// A standalone line of the given points, freed with the fixture; kind 2 tells sides by offset, kind 1
// number 5 by code.
struct Line {
  SfSectionLine* line = SfSectLineCreate();
  explicit Line(const std::vector<P>& pts, SfLayerId id = lSfLayerIdMake(2, 1)) {
    line->id = id;
    for (const P& p : pts) pSfSectLineInsertPtValues(line, nullptr, p.offset, p.height, p.code);
  }
  ~Line() { vSfSectLineFree(line); }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  SfSectionPoint* At(int i) const {
    SfSectionPoint* p = pSfSectLineGetFirstPt(line);
    while (p && i-- > 0) p = pSfSectPtGetNext(p);
    return p;
  }
  std::vector<float> Offsets() const {
    std::vector<float> out;
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) out.push_back(p->offset);
    return out;
  }
  std::vector<float> Heights() const {
    std::vector<float> out;
    for (SfSectionPoint* p = pSfSectLineGetFirstPt(line); p; p = pSfSectPtGetNext(p)) out.push_back(p->height);
    return out;
  }
};

// A standalone section (no database) whose lines are added from rows of (offset, height, code).
struct Sect {
  SfSection* s = SfSectCreate();
  Sect() = default;
  Sect(const Sect&) = delete;
  Sect& operator=(const Sect&) = delete;
  ~Sect() { vSfSectFree(s); }
  SfSectionLine* Add(SfLayerId id, const std::vector<P>& rows) {
    SfSectionLine* l = pSfSectAddLine(s, nullptr, id);
    for (const P& p : rows) pSfSectLineInsertPtValues(l, nullptr, p.offset, p.height, p.code);
    return l;
  }
};

// The rows with every height raised by `shift`.
inline std::vector<P> Raised(std::vector<P> rows, double shift) {
  for (P& r : rows) r.height = static_cast<float>(r.height + shift);
  return rows;
}

// The rows mirrored onto the left side (offsets and codes negated), in left-to-right order.
inline std::vector<P> Mirrored(const std::vector<P>& rows) {
  std::vector<P> out;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) out.push_back({-it->offset, it->height, -it->code});
  return out;
}

// Both sides from the right side's rows: their mirror in front of them, a row at offset 0 kept once.
// The rows of a line whose sides follow each other behind a gap point at the centre (a covering's):
// the right side's rows mirrored to the left, the gap point, then the right side's rows.
inline std::vector<P> AcrossAGap(const std::vector<P>& right) {
  std::vector<P> out = Mirrored(right);
  out.push_back({0, G});
  out.insert(out.end(), right.begin(), right.end());
  return out;
}

inline std::vector<P> BothSides(const std::vector<P>& right) {
  std::vector<P> out;
  for (auto it = right.rbegin(); it != right.rend(); ++it)
    if (it->offset != 0.0f) out.push_back({-it->offset, it->height, -it->code});
  out.insert(out.end(), right.begin(), right.end());
  return out;
}

}  // namespace vnt_test
