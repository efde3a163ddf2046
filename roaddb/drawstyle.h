// Draw styles of layers and mass types.
//
// A style holds the drawing attributes that the road file stores under the keys named on each field.
// A style counts as set when its colour is 0 or more; vSfDrawStyleInit gives the unset style (colour,
// material and line type -1, everything else 0). Styles are plain values: copy them by assignment.
#pragma once

#include <cstdint>

struct SfDrawStyle {
  int32_t color;           // Color: colour number; the style is set when >= 0
  int32_t mat;             // Mat: material number, -1 none
  int32_t gdpln;           // GDPLN: drawing layer number
  int32_t lineType;        // GDPLT (key LType): line type number, 1 the plain line
  float lineParams[4];     // pattern lengths of the line type
  int32_t edgeSymbol;      // EdgSymbol (key LSymb): symbol number, 0 none
  float symbolParams[3];   // symbol size values
  int32_t hatchFillColor;  // HFillCol (key Hatch): hatch fill colour
  int32_t hatchType;       // HType: hatch type; 3 uses hatchPattern
  int32_t hatchPattern;    // HGdpType: hatch pattern number for hatch type 3
  float hatchAngle;        // HAng
  float hatchFactor;       // HFact: hatch scale factor
};

void vSfDrawStyleInit(SfDrawStyle* style);
bool boSfDrawStyleIsSet(const SfDrawStyle* style);  // false for null
