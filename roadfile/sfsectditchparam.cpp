/*
 * Writes and reads the database's single ditch-parameter record as keyed lines. Plain values go
 * through the table kRows, which gives key, form, field and writing condition to both directions;
 * the build method, the pipe spacing and the foundation rows are handled by hand around it. Some
 * lines are left out when their value can be derived, and the reader rebuilds it, so conditions
 * and reader have to be changed together. Two keys of an older form are collected during reading
 * and turned into table rows at the end.
 */
#include "roadfile/sfsectditchparam.h"

#include <cstring>
#include <new>

#include "design/ditchparam.h"
#include "roadfile/sfkeyfields.h"
#include "roadfile/sfsection.h"

namespace {

using Rec = SfDitchParam;

// When a value line is written.
enum class When {
  // Also the choice for DESIGNBACKFILL, which must be in the file for NotBackfill to work.
  Always,
  // Only for rows whose field is an int32_t member, since Written fetches it as that type.
  NotZero,          // the integer is not 0
  // Only for rows whose field is a uint64_t member.
  LayerKindSet,     // the layer id's kind is not 0
  // Used for DESIGNBACKFILL_ROCK, whose value the reader first copies from DESIGNBACKFILL.
  NotBackfill,      // differs from DESIGNBACKFILL
  // Ties the five dependent OFFSETCL rows to the type, so with type 0 none of them is written.
  OffsetClType,     // OFFSETCL_TYPE is not 0
};

// The condition affects writing only; on reading, a row is accepted whenever its key appears.
struct Row {
  SfKeyField<Rec> field;  // key, form and field
  When when;              // condition of writing
};

// The value lines after BUILDMETHOD, in writing order. BUILDMETHOD goes through the record's accessors,
// which also brings the record's module (and its part hooks) into every program that reads the section.
const Row kRows[] = {
    {{"WALLDESIGNTYPE", SfKeyForm::Int, &Rec::wallDesignType}, When::Always},
    {{"SLOPEWALL", SfKeyForm::Fixed4, &Rec::slopeWall}, When::Always},
    {{"SLOPEWALLDEEP", SfKeyForm::Fixed4, &Rec::slopeWallDeep}, When::Always},
    {{"DEEPDITCHLIMIT", SfKeyForm::Fixed4, &Rec::deepDitchLimit}, When::Always},
    {{"SHALLOWDEEPDITCHMINLENGTH", SfKeyForm::Fixed4, &Rec::shallowDeepDitchMinLength}, When::Always},
    {{"SLOPEWALLEQUALSIDES", SfKeyForm::Flag, &Rec::slopeWallEqualSides}, When::Always},
    {{"SLOPEWALLROCK", SfKeyForm::Fixed4, &Rec::slopeWallRock}, When::Always},
    {{"ROCKBENCHWIDTH", SfKeyForm::Fixed4, &Rec::rockBenchWidth}, When::Always},
    {{"DESIGNBACKFILL", SfKeyForm::Int, &Rec::designBackfill}, When::Always},
    {{"DESIGNBACKFILL_ROCK", SfKeyForm::Int, &Rec::designBackfillRock}, When::NotBackfill},
    {{"HEIGHTBACKFILL", SfKeyForm::Fixed4, &Rec::heightBackfill}, When::Always},
    {{"SLOPEBACKFILL", SfKeyForm::Fixed4, &Rec::slopeBackfill}, When::Always},
    {{"INCLUDEMANHOLES", SfKeyForm::Flag, &Rec::includeManholes}, When::Always},
    {{"SPACEMANHOLE", SfKeyForm::Fixed4, &Rec::spaceManhole}, When::Always},
    {{"MINBOTTOMWIDH", SfKeyForm::Fixed4, &Rec::minBottomWidth}, When::Always},
    {{"TERRACEDBOTTOM", SfKeyForm::Flag, &Rec::terracedBottom}, When::Always},
    {{"SLOPETERRACEDBOTTOM", SfKeyForm::Fixed4, &Rec::slopeTerracedBottom}, When::Always},
    {{"STOPINUNDEFINEDAREA", SfKeyForm::Flag, &Rec::stopInUndefinedArea}, When::Always},
    {{"CLIPLAYER", SfKeyForm::LayerCode, &Rec::clipLayer}, When::LayerKindSet},
    {{"TRIMLAYER", SfKeyForm::Int, &Rec::trimLayer}, When::NotZero},
    {{"OFFSETCL_TYPE", SfKeyForm::Int, &Rec::offsetClType}, When::NotZero},
    {{"OFFSETCL_PIPETYPE", SfKeyForm::Int, &Rec::offsetClPipeType}, When::OffsetClType},
    {{"OFFSETCL_EXTRALINEID", SfKeyForm::Int, &Rec::offsetClExtraLineId}, When::OffsetClType},
    {{"OFFSETCL_EXPANDLENGTH", SfKeyForm::Fixed4, &Rec::offsetClExpandLength}, When::OffsetClType},
    {{"OFFSETCL_ADJUST_WIDTHSLOPE", SfKeyForm::Flag, &Rec::offsetClAdjustWidthSlope}, When::OffsetClType},
    {{"OFFSETCL_ADJUST_MAXANGLE", SfKeyForm::Fixed8, &Rec::offsetClAdjustMaxAngle}, When::OffsetClType},
};

// Decides from the record's present values whether a row gets a line. With DESIGNBACKFILL 3 and
// rock value 3 the rock line is left out; with rock value 5 it is written.
bool Written(const Row& row, const Rec& rec) {
  switch (row.when) {
    case When::Always: return true;
    case When::NotZero: return rec.*std::get<int32_t Rec::*>(row.field.field) != 0;
    case When::LayerKindSet: return iSfLayerIdGetKind(rec.*std::get<uint64_t Rec::*>(row.field.field)) != 0;
    case When::NotBackfill: return rec.designBackfillRock != rec.designBackfill;
    case When::OffsetClType: return rec.offsetClType != 0;
  }
  // Reached only if when holds a value outside the enumerators; the row is then written.
  return true;
}

// Null means that the key has no table row, and the reader goes on to the keys it handles by
// itself. The pointer refers into kRows and stays valid.
const Row* FindRow(const char* key) {
  for (const Row& row : kRows)
    if (std::strcmp(row.field.key, key) == 0) return &row;
  return nullptr;
}

bool WriteDitchParamData(SfFileWriter& w) {
  vSfFileWriteDitchParamData(w.doc, w.sect, pSfDbGetDitchParams(w.db));
  return true;
}

// Reads into the database's record; a database without one first gets a new record with the defaults.
bool ReadDitchParamData(SfFileReader& r) {
  SfDitchParam* rec = pSfDbGetDitchParams(r.db);
  if (!rec) {
    // The nothrow form gives null when memory runs out, which turns into a failed read and not an
    // exception.
    rec = new (std::nothrow) SfDitchParam();
    // The record is handed to the database before it is filled, together with the means to delete
    // it, so reading below works on the same object in both cases.
    if (!rec || !SfFileGivePart(r.db, rec, pSfDbSetDitchParams, pSfDbGetDitchParams,
                                [](SfDitchParam* part) { delete part; }))
      return false;
  }
  return boSfFileReadDitchParamData(r.doc, r.sect, rec) != 0;
}

}  // namespace

// The header line comes first because the reader ignores everything before it. A null record
// writes nothing at all.
void vSfFileWriteDitchParamData(AfDoc* doc, AfSect* sect, const SfDitchParam* rec) {
  if (!rec) return;
  vSfFileWriteKeyLine(doc, sect, ":DITCHPARAMS");
  vSfFileWriteKeyLineFmt(doc, sect, "BUILDMETHOD {}", iSfDitchParamGetBuildMethod(rec));
  for (const Row& row : kRows)
    if (Written(row, *rec)) vSfKeyFieldWrite(doc, sect, row.field, *rec);
  // One line per pair in list order, so the key repeats; an empty list writes none.
  for (const SfDitchPipeSpacePair& p : rec->pipeSpace.spaceForPipeDim)
    vSfFileWriteKeyLineFmt(doc, sect, "SPACEFORPIPEDIMENSION {:.4f} {:.4f}", p.dimension, p.space);
  vSfFileWriteKeyLineFmt(doc, sect, "SPACEREFLINE {}", rec->pipeSpace.spaceRefLine);
  for (const SfDitchFoundationRow& f : rec->foundationForPipeDim)
    vSfFileWriteKeyLineFmt(doc, sect, "FOUNDATIONFORPIPEDIMENSION {:.4f} {:.4f} {:.4f}", f.dimension, f.first,
                           f.second);
}

// Fills the record line by line and does not reset it first, so a plain field without a line keeps
// the value it had. Keys that are not known are skipped.
int boSfFileReadDitchParamData(AfDoc* doc, AfSect* sect, SfDitchParam* rec) {
  if (!rec) return 0;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  bool opened = false;       // :DITCHPARAMS was seen
  double oldSpace = 0.0;      // DISTLEFTWALL of the older form
  double oldFoundation = 0.0; // THICKNESSFOUNDATION of the older form
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    if (std::strcmp(key, ":DITCHPARAMS") == 0) {
      opened = true;
      continue;
    }
    if (!opened) continue;
    if (std::strcmp(key, "BUILDMETHOD") == 0) {
      vSfDitchParamSetBuildMethod(rec, iSfFileNextInt(&cur));
    } else if (const Row* row = FindRow(key)) {
      vSfKeyFieldRead(row->field, &cur, *rec);
      // SLOPEWALL 0.5 sets both slopes to 0.5, and a SLOPEWALLDEEP line after it replaces the deep
      // one. This depends on SLOPEWALL standing first, as it does in kRows.
      if (std::strcmp(key, "SLOPEWALL") == 0) rec->slopeWallDeep = rec->slopeWall;
      // Restores the rock value that the writer leaves out when both are equal.
      // DESIGNBACKFILL_ROCK has to follow in the file, or this copy would overwrite it.
      if (std::strcmp(key, "DESIGNBACKFILL") == 0) rec->designBackfillRock = rec->designBackfill;
    } else if (std::strcmp(key, "SPACEFORPIPEDIMENSION") == 0) {
      // Each call moves the cursor on, so the dimension, first on the line, is read before the
      // space.
      const double dimension = dSfFileNextDouble(&cur);
      rec->pipeSpace.spaceForPipeDim.push_back({dimension, dSfFileNextDouble(&cur)});
    } else if (std::strcmp(key, "SPACEREFLINE") == 0) {
      rec->pipeSpace.spaceRefLine = iSfFileNextInt(&cur);
    } else if (std::strcmp(key, "FOUNDATIONFORPIPEDIMENSION") == 0) {
      SfDitchFoundationRow f;
      f.dimension = dSfFileNextDouble(&cur);
      f.first = dSfFileNextDouble(&cur);
      f.second = dSfFileNextDouble(&cur);
      rec->foundationForPipeDim.push_back(f);
    } else if (std::strcmp(key, "DISTLEFTWALL") == 0) {
      // Only kept for now: whether it is used depends on rows of the newer form, which may still
      // follow.
      oldSpace = dSfFileNextDouble(&cur);
    } else if (std::strcmp(key, "THICKNESSFOUNDATION") == 0) {
      oldFoundation = dSfFileNextDouble(&cur);
    }
  }
  // Old values serve only where a list is still empty. DISTLEFTWALL 0.3 becomes the pair 0.0, 0.3,
  // and THICKNESSFOUNDATION 0.15 becomes the row 0.0, 0.15, 0.15. With neither form in the file
  // the added rows hold zeros, so after an opened section both lists have at least one row.
  if (opened) {
    if (rec->pipeSpace.spaceForPipeDim.empty()) rec->pipeSpace.spaceForPipeDim.push_back({0.0, oldSpace});
    if (rec->foundationForPipeDim.empty()) rec->foundationForPipeDim.push_back({0.0, oldFoundation, oldFoundation});
  }
  // A section without the header line also counts as read and leaves the record as it was; 0 is
  // returned only for a null record.
  return 1;
}

// Present as soon as the database has a record, even one that holds only defaults.
extern const SfFileSection kSfSectDitchParamData = {
    .name = "DITCHPARAMDATA",
    .present = [](const SfDb* db) { return pSfDbGetDitchParams(db) != nullptr; },
    .write = WriteDitchParamData,
    .read = ReadDitchParamData,
};
