// Tunnel profiles in the cross-section calculation: the rotation of the tunnel's base line at a
// chainage, and the profile points of a tunnel surface taken from a section line.
//
// A tunnel rotation is the value that the rotations of a tunnel data object give at the chainage,
// interpolated linearly between the rotation that ends the chainage's interval and the one before it,
// plus the cross slope of the road surface at the earlier rotation's part code, its sign reversed on
// the left side. The slope is the one the surface of that code in the SURFGEN group of layer (1, 0)
// has at the section, measured from the inner neighbour of the code's point on the section's line
// (CALCTHEO, 0); without a section, design data, group or surface the slope part is 0.0.
// -99999.0 stands for "no rotation here".
#pragma once

struct SfDb;
struct SfDesign;
struct SfSection;
struct SfSectionLine;
struct SfTunnelData;
struct SfTunnelSurface;

// The tunnel rotation of the section (may be null) at the chainage from the rotations of
// rotationData; -99999.0 when no rotation bounds the chainage. Without defined values on both
// rotations only the slope part is given.
double dSfXsBuildTunnelRotationInSect(const SfDb* db, const SfDesign* design, const SfSection* section,
                                      double chainage, const SfTunnelData* rotationData);
// The same at any chainage of the road: for the cross section lying at the chainage (within 0.0005),
// else for a temporary section made there whose line (1, 0) is interpolated from the two sections
// around it; without a cross-section set (or a road database) the slope part is 0.0.
double dSfXsBuildTunnelRotationAtChain(const SfDb* db, const SfDesign* design, const SfTunnelData* rotationData,
                                       double chainage);
// Replaces the points of the tunnel surface by one profile point per section point, in line order and
// inserted by code: code, offset as x, height as y, arc value as radius and the two flag bits; the
// attribute stays 0.
void vSfXsBuildTunnelBlockFromSectLine(const SfSectionLine* line, SfTunnelSurface* surface);
