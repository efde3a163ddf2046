// Owners of the temporary objects the engine makes: host lines and polygons, host line and polygon
// sets, standalone section lines, sections and pavement packages, and surface-generation lists a stage
// makes for itself. Each frees its object when it goes out of scope, so a stage frees what it made on
// every way out, an early return or an exception alike. A polygon is a host line and a polygon set a
// line set, so one owner serves each pair.
#pragma once

#include <memory>

#include "design/pavement.h"
#include "design/surfgen.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionset.h"
#include "vx2gr.h"

struct SfCalcHostLineFree {
  void operator()(GrLine* line) const { vLiLineDelete(line); }
};
struct SfCalcLineSetFree {
  void operator()(GrLineSet* set) const { vLiLinesDelete(set); }
};
struct SfCalcSectLineFree {
  void operator()(SfSectionLine* line) const { vSfSectLineFree(line); }
};
struct SfCalcSectionFree {
  void operator()(SfSection* section) const { vSfSectFree(section); }
};
struct SfCalcPackageFree {
  void operator()(SfPavementPackage* package) const { vSfPavementPackageDelete(package); }
};
struct SfCalcSurfGenFree {
  void operator()(SfSurfGenList* list) const { vSfSurfGenDelete(&list); }
};

using SfCalcHostLinePtr = std::unique_ptr<GrLine, SfCalcHostLineFree>;           // a host line or polygon
using SfCalcLineSetPtr = std::unique_ptr<GrLineSet, SfCalcLineSetFree>;           // a host line or polygon set
using SfCalcSectLinePtr = std::unique_ptr<SfSectionLine, SfCalcSectLineFree>;     // a standalone section line
using SfCalcSectionPtr = std::unique_ptr<SfSection, SfCalcSectionFree>;           // a standalone section
using SfCalcPackagePtr = std::unique_ptr<SfPavementPackage, SfCalcPackageFree>;   // a standalone package
using SfCalcSurfGenPtr = std::unique_ptr<SfSurfGenList, SfCalcSurfGenFree>;       // a surface-generation list
