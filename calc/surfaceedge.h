// The surface-edge line of the pavement (line 5): where the pavement layers end at the package's
// surface edges (kerbs, shoulder edges) with an edge slope of their own, optionally tied to the
// terrain, and the layer lines cut at the edge segments.
//
// Slopes are rise per unit of horizontal distance outward; -99999 means undefined. Edge slopes always
// fall outward.
#pragma once

// The edge slope made negative (0 and undefined mean none: -99999); line 0's outward slope at the edge
// (line0Slope) wins when it is defined and falls more steeply.
void vSfXsNormEdgeSlope(double* slope, double line0Slope);
