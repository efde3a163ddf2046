// Surface profiles: the road surfaces of a section built from the surface-generation groups.
//
// A group's surfaces start from its reference height at the section's chainage: the value of its
// reference-height list (SURFACEREFHEIGHTS) there when it has one, else its REFHEIGHT.
#pragma once

struct SfSurfGroup;

// The group's reference height at the chainage: from its reference-height list when it has one (0.0
// when the list gives no height there), otherwise REFHEIGHT. 0.0 for a null group.
float fSfSurfGroupRefHeightAt(const SfSurfGroup* group, double chainage);
