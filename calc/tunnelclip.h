// Tunnel surfaces and tunnel clipping: inside a tunnel the section's lines end at the tunnel outline,
// the line of layer number 31 (kind CALCTHEO) that the tunnel stage builds.
//
// The road bed line 1 is rebuilt in a tunnel from the tunnel data's road-bed layer (ROADBEDLAYERNO,
// -2 none), kept above the base line through the alignment point at the tunnel rotation. The lines of
// the stage classes that ran (the stage mask) are cut at the outline: by its polygon when it closes
// (first and last point within 0.0002), else at its two ends, each end described by its end arc or, for
// a straight end, its end segment extended 10.0 outward. Line 1 and the pavement layers that end below
// an open outline's end get that end point added (code 8.99.50, negative on the left). Finally the ends
// of line 1 and of the outline are joined where they coincide.
//
// Stage mask classes: 1 lines 0, 3, 4; 2 line 5 and the pavement layers 50-52, 60-62, 70-73; 4 lines
// 1, 6, 7, 9, 10 (line 1 only without a road-bed layer); 8 line 2; 0x10 the lines numbered 100 and
// above that have a SURFGEN group of their id. The surface build of line 1 comes through the stage
// table's surfaces row.
#pragma once

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfLayerNameList;
struct GrLineSet;
using GrPolygonSet = GrLineSet;

// Rebuilds line (theoKind, 1) in a tunnel: from its SURFGEN group when that builds it, else from the
// road-bed layer above the turned base line, coded from line 0, its points flagged 1.
void vSfXsBuildTunnelSurfaces(SfSection* section, const SfLayerNameList* layerNames, int theoKind, SfDb* db,
                              int leftOption, int rightOption, const GrPolygonSet* regions);
// Cuts the lines of the classes in mask at the outline (CALCTHEO, 31); nothing without the outline.
void vSfXsBuildClipToTunnel(SfDb* db, SfSection* section, int mask);
// Cuts a line on each side at the end of an open outline, walking outward from its innermost point.
void vSfXsBuildClipAtOpenOutline(SfSectionLine* line, const SfSectionLine* outline);
// Where the first points of line 1 and of the outline coincide and so do their last points (0.001),
// with equal end arcs, the outline's ends take line 1's second and second-last points and line 1 loses
// its end points.
void vSfXsBuildJoinOutlineEnds(SfDb* db, SfSection* section, int theoKind);
