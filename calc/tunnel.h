// Tunnel profiles in the cross-section calculation: the rotation of the tunnel's base line at a
// chainage, and the profile points of a tunnel surface taken from a section line.
//
// A tunnel rotation is the value that the rotations of a tunnel data object give at the chainage,
// interpolated linearly between the rotation that ends the chainage's interval and the one before it,
// plus the cross slope of the road surface (SURFGEN group of layer (1, 0)) at the earlier rotation's
// part code, its sign reversed on the left side. -99999.0 stands for "no rotation here".
#pragma once

struct SfDb;
struct SfDesign;
struct SfSectionLine;
struct SfTunnelData;
struct SfTunnelSurface;

// The tunnel rotation at the chainage from the rotations of rotationData; -99999.0 when no rotation
// bounds the chainage. Without defined values on both rotations only the slope part is given. The
// slope is the surface-generation surface's slope at the chainage (0.0 when the design data, its
// SURFGEN list, the group of layer (1, 0) or the surface of the part code is missing).
double dSfXsBuildTunnelRotationAtChain(const SfDb* db, const SfDesign* design, const SfTunnelData* rotationData,
                                       double chainage);
// Replaces the points of the tunnel surface by one profile point per section point, in line order and
// inserted by code: code, offset as x, height as y, arc value as radius and the two flag bits; the
// attribute stays 0.
void vSfXsBuildTunnelBlockFromSectLine(const SfSectionLine* line, SfTunnelSurface* surface);
