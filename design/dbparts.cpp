// The parts of the road database: one line per part type that the database holds, handing the type's
// hooks to the database (roaddb/sfdb.h). The database runs this list once, before it makes the parts
// of its first database; so a program that makes a database has every part, whatever else of the
// library it names.
//
// The list lives here, in the design layer, because it names the part types of both layers: those of
// the road database core (roaddb/) and those of the design tables (design/). The road database core
// only declares it and includes no header of this layer. A new part type adds one line here and a slot
// in SfDb.
#include "design/design.h"
#include "design/ditchparam.h"
#include "design/nrmparams.h"
#include "design/roadparams.h"
#include "design/roadtype.h"
#include "design/sideboundary.h"
#include "design/surfborderline.h"
#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "design/tunnelparam.h"
#include "roaddb/alignlines.h"
#include "roaddb/annottype.h"
#include "roaddb/chaindata.h"
#include "roaddb/layernames.h"
#include "roaddb/masstype.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

void vSfDbRegisterParts() {
  // Parts of the road database core.
  SfDbRegisterPart(SfAlignLineSetPartHooks());      // alignment lines (CHAIN, VERLINE, CHAINEQUATIONS)
  SfDbRegisterPart(SfLayerNameListPartHooks());     // LAYERNAMES
  SfDbRegisterPart(SfMassTypeListPartHooks());      // CSECTMASSTYPES, LSECTMASSTYPES
  SfDbRegisterPart(SfAnnotTypeListPartHooks());     // CSECTANOTATIONTYPES, LSECTANOTATIONTYPES
  SfDbRegisterPart(SfSectionSetPartHooks());        // CROSSECTIONS, LONGSECTIONS
  SfDbRegisterPart(SfChainDataPartHooks());         // CHAINDATA
  // Parts of the design layer.
  SfDbRegisterPart(SfAdmDataPartHooks());           // ADMDATA
  SfDbRegisterPart(SfHyperlinksDataPartHooks());    // HYPERLINKSDATA
  SfDbRegisterPart(SfSectParamsPartHooks());        // SECTPARAMS
  SfDbRegisterPart(SfSectTriangParamsPartHooks());  // SECTTRIANGULATIONPARAMS
  SfDbRegisterPart(SfRoadDimParamsPartHooks());     // ROADDIMPARAMS
  SfDbRegisterPart(RoadTypeParametersPartHooks());  // ROADCLASSPARAMETERS
  SfDbRegisterPart(SfNrmParamsPartHooks());         // NRMPARAMS
  SfDbRegisterPart(SfSideBoundariesPartHooks());    // SIDEBOUNDARIES
  SfDbRegisterPart(SfSurfBorderLinesPartHooks());   // SURFACEBORDERLINES
  SfDbRegisterPart(SfTunnelBlockDataPartHooks());   // TUNNELBLOCKS, TUNNELBLOCKINSERTS
  SfDbRegisterPart(SfDitchParamPartHooks());        // DITCHPARAMDATA
  SfDbRegisterPart(SfTunnelDataPartHooks());        // TUNNELDATA
  SfDbRegisterPart(SfTunnelParamDataPartHooks());   // TUNNELPARAMDATA
  SfDbRegisterPart(SfDesignPartHooks());            // design data
}
