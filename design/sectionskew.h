// Section skew: the angle by which the section being calculated stands off the square to its alignment,
// and the correction it makes to the slopes and widths that the design tables hand out.
//
// One process-wide angle in radians, 0 at start. The calculation and the line adjustment of a section set
// set it per section before they ask for slopes and widths and clear it afterwards; only one such caller
// may run at a time. Angles within 0.01 of zero count as square (factor 1).
#pragma once

struct GrLine;
struct SfSection;

// For a skewed section (FLAGS bit 4) whose chainage lies on the alignment line, stores the half turn of
// the line there (half the change of direction on a vertex between two elements, 0 elsewhere);
// otherwise, and for a null line or section, stores 0. The angle and the factor come from the section
// set's skew functions (roaddb/sectionset.h), which the line adjustment of a set uses directly.
void vSfDesignSetSectionSkew(const GrLine* line, const SfSection* section);
// Sets the angle directly.
void vSfDesignSetSkewAngle(double angle);
double dSfDesignGetSkewAngle();
// Stores 0.
void vSfDesignClearSectionSkew();

// cos of the angle, or 1.0 when the angle is within 0.01 of zero.
double dSfDesignSkewFactor();
// s times the factor; an undefined s (not above -99998) passes unchanged.
double dSfDesignSkewSlope(double s);
// w divided by the factor; an undefined w passes unchanged.
double dSfDesignSkewWidth(double w);

// Whether the section is locked (FLAGS bit 8); 0 for a null section.
int boSfSectHasFlag8(const SfSection* section);
