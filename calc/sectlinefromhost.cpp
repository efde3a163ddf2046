// Section lines from host lines.
#include "calc/sectlinefromhost.h"

#include <cstdint>
#include <cstring>

#include "roaddb/partcode.h"
#include "roaddb/sectionpoint.h"
#include "vx2gr.h"

void vSfXsBuildSectLineFromLine(SfSectionLine* line, const GrLine* hostLine) {
  if (!line) return;
  vSfSectLineClear(line);
  const GrElm* prev = nullptr;
  for (const GrElm* e = LiElmGetFirst(hostLine); e; prev = e, e = LiElmGetNext(e)) {
    GeoPoint3d p;
    vLiElmGetP(hostLine, e, &p);
    int32_t code = 1, flags = 0;
    if (const void* data = LiElmGetData(hostLine, e); data && iLiLineGetElmDataSize(hostLine) >= 8) {
      std::memcpy(&code, data, sizeof code);
      std::memcpy(&flags, static_cast<const char*>(data) + 4, sizeof flags);
    }
    SfSectionPoint* last = pSfSectLineGetLastPt(line);
    SfSectionPoint* point = pSfSectLineInsertPt(line, nullptr);
    if (!point) return;
    point->offset = static_cast<float>(p.x);
    point->height = static_cast<float>(p.y);
    vSfSectPtSetCode(point, code);
    vSfSectPtSetFlags(point, flags & 3);
    double radius = 0.0;
    int largeArc = 0;
    if (prev && last && boLiElmGet2pArc(hostLine, prev, &radius, &largeArc)) {
      SfSectionPoint* outer = iSfCodeGetSide(iSfSectPtGetCode(last)) == 1 ? last : point;
      outer->arc = static_cast<float>(radius);
    }
    if (LiElmGetType(e) == kGrElmInvisible)
      pSfSectLineInsertPtValues(line, nullptr, point->offset, kSfGapHeight, 0);
  }
}
