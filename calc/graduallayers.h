// Gradually changing pavement layers: where the total pavement thickness changes between a line-0
// point and its flat outward neighbour, the layer lines are run out with the package's gradients
// instead of ending in a vertical step. Also the walk over the section's pavement layer lines.
//
// Pavement layer lines are the lines of one kind numbered 50 to 73; the walk visits them in ascending
// number order and only reads the section.
//
// A gradual-layer record of the package is keyed by a signed point code (its layer field, negative on
// the left): it applies at the line-0 point and at the layer point carrying that code. Its GRADIENT is
// used as 0 or negative and its TRANSITIONGRADIENT as 0 or positive, both as rises per unit travelled
// along the construction; an undefined value counts as 0. Construction lines reach 100.0 horizontally.
// A flat neighbour of a point is the far end of the first segment, walking inward or outward, whose
// slope magnitude is at most 0.2; steeper segments are walked over. Every construction walks its layer
// line once from the record's point and stays in that point's run; it moves or deletes points only
// when it is complete, so a missing point or a line that does not cross leaves the layer as it was.
#pragma once

#include "foundation/geo.h"
#include "vx2gr.h"

struct SfDb;
struct SfPavementGradLayer;
struct SfPavementPackage;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// The section's pavement layer line of the kind with the lowest number from 50 upward; null when none.
SfSectionLine* pSfXsFirstPavementLine(const SfSection* section, int kind);
// The pavement layer line of the same kind with the next higher number after line (up to 73); null
// after the last one or when line is not a pavement layer line.
SfSectionLine* pSfXsNextPavementLine(const SfSection* section, const SfSectionLine* line);

// The pavement stage's pass over every theoretical layer line 50 to 73, side 1 then side 2, with the
// working package. With a KORVASPECIALGRADINGS table and BUILDSETTINGS bit 0x80 a side is left alone
// where the layer's KORVA record covers the chainage there, and for the lowest present layer also
// where layer 73's record does. A line with a side treated has its folds removed afterwards.
void vSfXsBuildGradualLayers(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfPavementPackage* working,
                             const SfSectionLine* line0);
// Applies every record of the package whose code lies on the side (0: both) to the layer line.
// Layers 50 and 51 are changed only by records with THINNEREXTENSION; a record is applied where the
// total thicknesses at its code and at the code of line 0's flat outward neighbour differ by 0.005 or
// more.
void vSfXsApplyGradualLayers(const SfPavementPackage* package, SfSectionLine* layer, const SfSectionLine* line0,
                             int side);

// The flat neighbour of point on the line, walking inward or outward on the side; slope (may be null)
// gets the outward slope of the flat segment, -99999 when there is none. Null at a gap point or at
// the line's end.
SfSectionPoint* pSfXsNextFlatPt(const SfSectionLine* line, const SfSectionPoint* point, int side, bool inward,
                                double* slope);
// A record whose EXTRAWIDTH, GRADIENT and TRANSITIONGRADIENT are all 0 (1e-5) does nothing.
bool boSfXsGradLayerIsZero(const SfPavementGradLayer* record);

// The wedge of the thicker part. inward set: outward from the layer point pl, whose inward flat
// neighbour m gives the slope; otherwise inward from m, the outward flat neighbour. Line a continues
// the flat segment (slope, outward) from its anchor, line b runs from p0 (on line 0) moved outward by
// extraWidth with the gradient; from their crossing C line c runs on with the transition gradient to
// the layer (E), sought walking on from the point that takes C: pl (inward set) or m's inner
// neighbour. The crossed segment's end on C's side (or its far end when E falls on it) takes E and the
// points between go; E on the segment that leaves the C point itself is no wedge. True when the layer
// was changed.
bool boSfXsGradualWedge(bool inward, SfSectionLine* layer, SfSectionPoint* pl, SfSectionPoint* m,
                        const SfSectionPoint* p0, double slope, double gradient, double transition, double extraWidth,
                        int side);
// The extension of the thinner part: thinner set when it lies inward of pl. Line a continues m1's flat
// segment (slope, outward) from pl (thinner inward) or from m1, line b as in the wedge; C is their
// crossing and X the first crossing of line b beyond C with the layer, walking from m2 away from pl.
// pl (thinner inward) or m1's inner neighbour takes C, a point at X with the code of the crossed
// segment's near end is put in, and the points between go.
void vSfXsGradualThinnerExt(SfSectionLine* layer, SfSectionPoint* pl, SfSectionPoint* m1, SfSectionPoint* m2,
                            const SfSectionPoint* p0, double slope, double gradient, double extraWidth, int side,
                            bool thinner);
// Walking from `from` outward (or inward) on the side, starting with the segment that reaches `from`
// from the other direction and staying in its run: the first segment that the straight segment b0-b1
// crosses beyond skip (the crossing's parameter along b0-b1 greater than skip's and more than 0.0005
// away from it). Gives the segment's end nearer the start of the walk and the crossing in out; null
// when none.
SfSectionPoint* pSfXsWalkToCrossing(const SfSectionLine* line, SfSectionPoint* from, int side, bool outward,
                                    const GeoPoint2d* b0, const GeoPoint2d* b1, const GeoPoint2d* skip,
                                    GeoPoint2d* out);
