// Conversions of the road-parameter table (NRMPARAMS) of older road files, and the conversion log.
//
// Files below data version 4 number their parameters in an older scheme of 32 numbers; the reader
// renumbers such a table right after reading it (vSfConvOldRoadParams). Files below data version 5
// store nine parameters with the opposite sign (vSfConvOldRoadParamsFinish). Undefined values
// (-99999, "defined" meaning above -99998) stay undefined through both steps.
//
// A value "counts" when it is defined and not 0 (within 1e-5).
//
// The conversion log "./RfiSfiConversionLog.Txt" collects warnings about parameters that cannot be
// converted: one line each, a date stamp, ": " and the text. Its lines are written to that file
// directly; the process-wide log file name is never switched for them. Every line sets the calling
// thread's warned flag, which sSfConvTakeLogName hands back and clears.
#pragma once

#include <cstdint>

struct SfNrmParam;
struct SfNrmParams;

inline constexpr const char* kSfConvLogName = "./RfiSfiConversionLog.Txt";  // the conversion log

// The current number of an old parameter number; -1 when it has none.
int32_t iSfConvOldRoadParamNumber(int32_t oldNumber);
// 1 when one of the entry's values counts.
int boSfConvParamHasValue(const SfNrmParam* entry);

// Renumbers a table of old numbers: entries 20 to 25 without a value that counts are removed; a
// remaining 20 without any of 21 to 25 becomes 24 and its values are copied to a new 25 as well; every
// entry then takes its current number, and entries without one (a remaining 20 among them) are
// removed; finally every entry's values are sorted by chainage.
void vSfConvOldRoadParams(SfNrmParams* nrm);
// Negates every defined value of parameters 111, 211, 212, 361, 371, 411, 710, 791 and 9201.
void vSfConvOldRoadParamsFinish(SfNrmParams* nrm);

// Formats one line (at most 511 characters) and appends it to the conversion log.
void vSfConvLogWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));
// For an entry 20, 34, 57 or 84 with a value that counts: the line "WARNING: Road parameter can't be
// converted <number>: <name>". Nothing for any other entry.
void vSfConvLogRoadParamWarning(const SfNrmParam* entry);
// The conversion log's name; with a flag pointer, the calling thread's warned flag is stored there
// and cleared.
const char* sSfConvTakeLogName(int* warned);
