// Test support: a road with a straight centre line along x from (0, 0) to (1000, 0) (chainage = x;
// offsets positive to the right, that is toward negative y; sections 20.0 to either side), pipe-run types, chain data, design data,
// ditch parameters with BUILDMETHOD 1 and a cross-section set, all held by one road database.
#pragma once

#include <cstdio>
#include <map>
#include <vector>

#include "design/design.h"
#include "design/ditchparam.h"
#include "design/roadparams.h"
#include "roaddb/alignlines.h"
#include "roaddb/chaindata.h"
#include "roaddb/chaintype.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "support/sfdbptr.h"
#include "vx2gr.h"

namespace vnt_test {

struct PipeRoad {
  DbPtr db;
  SfChainTypeRegistry registry;
  SfChainData* cd = SfChainDataCreate();  // owned by db
  SfDitchParam* ditch = new SfDitchParam;  // owned by db
  SfSectionSet* sections = SfSectsCreate();  // owned by db
  GrLine* centre = nullptr;

  PipeRoad() {
    SfAlignLineSet* lines = SfAlignCreateDefault();
    vSfDbSetAlignLines(db, lines);
    centre = pSfDbGetCentreLine(db);
    LiLineAddP(centre, nullptr, GeoPoint3d{0.0, 0.0, 0.0});
    LiLineAddP(centre, nullptr, GeoPoint3d{1000.0, 0.0, 0.0});
    vSfDbSetChainData(db, cd);
    vSfDbSetDesign(db, SfDesignCreate());
    ditch->buildMethod = 1;
    pSfDbSetDitchParams(db, ditch);
    vSfDbSetCrossSections(db, sections);
    vSfDbSetSectParams(db, SfSectParamsCreate());  // sections reach 20.0 to either side
    for (int reflineType = 0; reflineType <= 4; ++reflineType) AddType(100 + reflineType, 1, reflineType);
    AddType(200, 0, 0);  // not a pipe run
  }

  void AddType(int id, int infoType, int reflineType) {
    SfChainType t;
    vSfChainTypeInit(&t);
    t.id = id;
    t.InfoType = infoType;
    t.ReflineType = reflineType;
    t.fieldCount = kSfChainTypeMaxFields;
    registry.types.push_back(t);
  }

  // A pipe run of a type (100 + ReflineType for the pipe types).
  SfChainDataLine* Run(int typeId) { return pSfChainDataAddLine(cd, nullptr, typeId, kSfChainTypeMaxFields); }

  // A node at (x, y, z) with chainage x and the given fields; inactive nodes get the mark "#".
  SfChainDataRecord* Node(SfChainDataLine* line, double x, double y, const std::map<int, double>& fields,
                          bool active = true, double z = 0.0) {
    SfChainDataRecord* r = pSfChainDataLineAddRecord(line);
    r->chain = x;
    r->x = x;
    r->y = y;
    r->z = z;
    if (!active) std::snprintf(r->mark, sizeof r->mark, "#");
    for (const auto& [i, v] : fields) {
      char text[40];
      std::snprintf(text, sizeof text, "%.6g", v);
      vSfChainDataRecordSetValue(line, r, i, text);
    }
    return r;
  }

  // A section of the road's set at the chainage, placed with the default section parameters.
  SfSection* Section(double chainage) {
    SfSection* s = pSfSectsAddSection(sections, nullptr, chainage);
    boSfSectPlaceOnLine(s, centre, pSfDbGetSectParams(db));
    return s;
  }
};

// A stand-alone section placed on a centre line, freed with the holder.
struct StandaloneSection {
  SfSection* s = SfSectCreate();
  StandaloneSection(const PipeRoad& road, double chainage) {
    s->chainage = chainage;
    boSfSectPlaceOnLine(s, road.centre, pSfDbGetSectParams(road.db));
  }
  StandaloneSection(const StandaloneSection&) = delete;
  StandaloneSection& operator=(const StandaloneSection&) = delete;
  ~StandaloneSection() { vSfSectFree(s); }
};

}  // namespace vnt_test
