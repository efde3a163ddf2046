// Small conversions shared by the readers of the KORVA import: surface numbers of the design model to
// part codes, wide and narrow text, layer types of the design model to road layer numbers and
// pavement positions, the main part of a surface number, and the trimming of undefined points at the
// ends of a surface.
//
// Surface numbers a.bbcc of models up to version 8.2 carry the old code form a.bcc and go through the
// legacy conversion; newer models carry the current form. The model version is the process-wide
// dKorvaModelVersion that the import sets when it opens a model (KorvaImport/korvaimport.h).
//
// Everything is pure except iKorvaSurfaceCode (reads the model version) and sKorvaUtf8ToAnsi (hands
// back a temporary string).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "roaddb/partcode.h"

struct SfSurfPoint;
struct SfSurface;
struct SfSurfGroup;

// The part code of a surface number of the current model.
SfCode iKorvaSurfaceCode(double surfaceNumber);

// Narrow (Windows-1252) text to UTF-16 and back, embedded zero characters included; a character
// without a narrow form becomes '?'.
std::u16string KorvaToWide(std::string_view text);
std::string KorvaToNarrow(std::u16string_view text);

// True when the bytes decode as UTF-8 into fewer characters than there are bytes: a pure ASCII text
// and a text with an invalid sequence give false.
bool boKorvaIsUtf8(const char* text, size_t length);
// The text itself, or its narrow form (a temporary string) when it is UTF-8; null and "" unchanged.
const char* sKorvaUtf8ToAnsi(const char* text);

// The road layer number of a design-model layer type (pavement layers 50-52, 60-62, 70-73, the
// formation 2, the misc layer 10); -2 for any other type.
int iKorvaLayerTypeCode(int layerType);
// The pavement position 0 to 9 of a design-model layer type; -1 for any other type.
int iKorvaPavementLayerIndex(int layerType);
// The main part of a surface number given as an integer: |n| below 100 itself, else |n| / 100.
int iKorvaSurfaceMainNumber(int number);

// Surface points: equal when chainage, width and slope each differ by less than 0.0005; defined when
// any of the three is above -99998.
inline constexpr double kKorvaPointTol = 0.0005;
bool boKorvaValuesEq(double chainage, double width, double slope, double c, double w, double s);
bool boKorvaValuesDefined(double chainage, double width, double slope);

// Removes the undefined points at both ends of a surface: from the first point on while it is
// undefined, then from the last point back. Points between the first and last defined ones stay; a
// surface of undefined points only ends empty. Written once for any surface type with a first-point,
// last-point and remove operation.
template <class Surface, class Point>
void KorvaTrimEntries(Surface* s, Point* (*first)(const Surface*), Point* (*last)(const Surface*),
                      void (*remove)(Surface*, Point*), bool (*defined)(const Point*)) {
  if (!s) return;
  for (Point* p = first(s); p && !defined(p); p = first(s)) remove(s, p);
  for (Point* p = last(s); p && !defined(p); p = last(s)) remove(s, p);
}

// The same on the surface generation of the design data.
bool boKorvaPointEq(const SfSurfPoint* p, double chainage, double width, double slope);
bool boKorvaSurfEntryDefined(const SfSurfPoint* p);
void vKorvaTrimSurfaceEntries(SfSurface* s);
// vKorvaTrimSurfaceEntries for every surface of the group, left to right.
void vKorvaTrimSurfaceGroup(SfSurfGroup* g);
