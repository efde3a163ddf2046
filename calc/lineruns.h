// Joining the runs of a section line: a line built from pieces (runs of defined points between gap
// points) is tidied in place so that pieces whose ends meet become one run, doubled points go, and the
// line runs from left to right.
//
// Two points meet when they are equal within 0.001 in offset and in height; neighbouring points are
// doubled when their plan distance in (offset, height) is at most 0.001. A run is a maximal sequence of
// defined points; a run start below is the first point of a run of at least two points. Points keep
// their values, codes and flag bits when runs are moved; only met and doubled points are deleted.
#pragma once

struct SfSectionLine;
struct SfSectionPoint;

// Deletes doubled points (each point compared once with its successor), joins runs whose ends meet,
// tidies the gap points and orders the line from left to right.
void vSfCalcJoinLineRuns(SfSectionLine* line);

// The first point that is defined and has a defined successor; null when none.
SfSectionPoint* pSfCalcFirstRun(const SfSectionLine* line);
// From p's successor, past the rest of p's run, the next point that is defined and has a defined
// successor; null when none.
SfSectionPoint* pSfCalcNextRun(const SfSectionPoint* p);
// The first and the last point of the run that holds p.
SfSectionPoint* pSfCalcRunStart(const SfSectionPoint* p);
SfSectionPoint* pSfCalcRunEnd(const SfSectionPoint* p);
// Moves the run that begins at start in front of before (appended for null), in order or reversed;
// returns the start of the run that then holds start.
SfSectionPoint* pSfCalcMoveRun(SfSectionLine* line, SfSectionPoint* before, SfSectionPoint* start, bool reversed);
// Joins the runs starting at a and b (b after a) when an end of one meets an end of the other: the
// meeting point of b's run is deleted and the rest of that run continues a's run at the end that met.
// Returns the start of the joined run; null, nothing changed, when either run has a single point or no
// ends meet.
SfSectionPoint* pSfCalcJoinRuns(SfSectionLine* line, SfSectionPoint* a, SfSectionPoint* b);
// Reverses a line whose first point lies right of its last (unless the two meet).
void vSfCalcOrderLine(SfSectionLine* line);
