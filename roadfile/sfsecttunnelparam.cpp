/*
 * Writes and reads tunnel parameters as key lines, walking a tree of layers, their chainage ranges
 * and an optional parameter record for each range. Two tables tie a key to a struct member and a
 * number form, and writer and reader both go through them, so a row added there is written and
 * read alike. The block lines and NAME are handled by hand in both directions. The reader's state
 * is the current layer and range: a line belongs to the latest block opened above it, which is why
 * the writer puts a block line before its keys.
 */
#include "roadfile/sfsecttunnelparam.h"

#include <cstring>

#include "design/tunnelparam.h"
#include "foundation/textitem.h"
#include "roadfile/sfkeyfields.h"
#include "roadfile/sfsection.h"

namespace {

using Info = SfTunnelParamInfo;
using Range = SfTunnelParamRange;

// The range keys after NAME, in writing order.
constexpr SfKeyField<Range> kRangeKeys[] = {
    {"TYPE", SfKeyForm::Int, &Range::type},
    {"ATTRIBUTE", SfKeyForm::Fixed4, &Range::attribute},
    {"ROADCONPCODES", SfKeyForm::CodePair, &Range::roadPCodes},
};

// The keys of a parameter record, in writing order.
constexpr SfKeyField<Info> kInfoKeys[] = {
    {"CURVEDWALLS", SfKeyForm::Int, &Info::curvedWalls},
    {"FLATROOF", SfKeyForm::Int, &Info::flatRoof},
    {"TRANSITIONCURVES", SfKeyForm::Int, &Info::transCurves},
    {"WALLRADIUS", SfKeyForm::Fixed4, &Info::wallRadius},
    {"WALLRADIUSLEFT", SfKeyForm::Fixed4, &Info::wallRadiusLeft},
    {"WALLRADIUSRIGHT", SfKeyForm::Fixed4, &Info::wallRadiusRight},
    {"REFERENCETUNNELWIDTH", SfKeyForm::Fixed4, &Info::refTunnelWidth},
    {"ARCCENTREHEIGHT", SfKeyForm::Fixed4, &Info::arcCentreHeight},
    {"ANGLEALPHA", SfKeyForm::Fixed6, &Info::angleAlpha},
    {"ANGLEALPHALEFT", SfKeyForm::Fixed6, &Info::angleAlphaLeft},
    {"ANGLEALPHARIGHT", SfKeyForm::Fixed6, &Info::angleAlphaRight},
    {"DELTAALPHA", SfKeyForm::Fixed6, &Info::deltaAlpha},
    {"DELTAALPHALEFT", SfKeyForm::Fixed6, &Info::deltaAlphaLeft},
    {"DELTAALPHARIGHT", SfKeyForm::Fixed6, &Info::deltaAlphaRight},
    {"ANGLEBETA", SfKeyForm::Fixed6, &Info::angleBeta},
    {"DELTABETA", SfKeyForm::Fixed6, &Info::deltaBeta},
    {"WALLHEIGHT", SfKeyForm::Fixed4, &Info::wallHeight},
    {"WALLHEIGHTLEFT", SfKeyForm::Fixed4, &Info::wallHeightLeft},
    {"WALLHEIGHTRIGHT", SfKeyForm::Fixed4, &Info::wallHeightRight},
    {"TRANSITIONRADIUS", SfKeyForm::Fixed4, &Info::transRadius},
    {"STARTTRANSITIONRADIUS", SfKeyForm::Fixed4, &Info::startTransRadius},
    {"PRIMARYANGLE", SfKeyForm::Int, &Info::primaryAngle},
    {"SELECTIONFORSTRAIGHTWALLS", SfKeyForm::Int, &Info::straightWallSel},
    {"TUNNELROTATIONMODE", SfKeyForm::Int, &Info::rotationMode},
    {"TUNNELROTATIONPCODES", SfKeyForm::CodePair, &Info::rotPCodes},
    {"LEFTWALLROTATIONPCODES", SfKeyForm::CodePair, &Info::leftWallPCodes},
    {"RIGHTWALLROTATIONPCODES", SfKeyForm::CodePair, &Info::rightWallPCodes},
    {"NEUTRALCONTRACTIONPOINT", SfKeyForm::Int, &Info::neutralPoint},
    {"BASELINEROADPOINT", SfKeyForm::Int, &Info::baselinePoint},
};

constexpr int kNameSize = 1000;  // the quoted name of a range

// The section is present as soon as there is one layer, even when that layer has no ranges.
bool HasTunnelParamData(const SfDb* db) { return pSfTunnelParamLayerGetFirst(pSfDbGetTunnelParamData(db)) != nullptr; }

bool WriteTunnelParamData(SfFileWriter& w) {
  vSfFileWriteTunnelParamData(w.doc, w.sect, pSfDbGetTunnelParamData(w.db));
  return true;
}

bool ReadTunnelParamData(SfFileReader& r) {
  return SfFileReadPart<SfTunnelParamData>(r, pSfDbGetTunnelParamData, vSfDbSetTunnelParamData, false,
                                           [](SfFileReader& r, SfTunnelParamData* data) {
                                             return boSfFileReadTunnelParamData(r.doc, r.sect, data) != 0;
                                           });
}

}  // namespace

void vSfFileWriteTunnelParamData(AfDoc* doc, AfSect* sect, const SfTunnelParamData* data) {
  // One buffer serves all ranges: each quoted name is written out before the next one overwrites
  // it.
  char name[kNameSize];
  for (const SfTunnelParamLayer* layer = pSfTunnelParamLayerGetFirst(data); layer;
       layer = pSfTunnelParamLayerGetNext(layer)) {
    // The cast prints the layer code as an unsigned 32-bit number, so a negative code appears as
    // its two's complement value: -1 would be written as 4294967295.
    vSfFileWriteKeyLineFmt(doc, sect, ":TUNNELPARAMLAYERS {}", static_cast<uint32_t>(iSfLayerIdToCode(layer->id)));
    for (const Range* range = pSfTunnelParamRangeGetFirst(layer); range; range = pSfTunnelParamRangeGetNext(range)) {
      vSfFileWriteKeyLineFmt(doc, sect, ":TUNNELPARAMRANGE {:.4f} {:.4f}", range->from, range->to);
      if (range->name) vSfFileWriteKeyLineFmt(doc, sect, "NAME {}", sStrQuote(name, kNameSize, range->name));
      for (const auto& row : kRangeKeys) vSfKeyFieldWrite(doc, sect, row, *range);
      // Without a record the block line is missing too, and its absence is how the reader knows
      // not to create one.
      if (!range->info) continue;
      vSfFileWriteKeyLine(doc, sect, ":TUNNELPARAMINFO");
      for (const auto& row : kInfoKeys) vSfKeyFieldWrite(doc, sect, row, *range->info);
    }
  }
}

int boSfFileReadTunnelParamData(AfDoc* doc, AfSect* sect, SfTunnelParamData* data) {
  if (!data) return 0;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  SfTunnelParamLayer* layer = nullptr;  // the layer of the last layer block
  Range* range = nullptr;               // the range of the last range block
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    // A line without a token, such as an empty one, is passed over and leaves the current layer
    // and range as they are.
    if (!*key) continue;
    if (std::strcmp(key, ":TUNNELPARAMLAYERS") == 0) {
      const SfLayerId id = lSfFileNextLayerId(&cur);
      // A layer code that occurs again continues the layer already there, so its further ranges
      // join the earlier ones.
      layer = pSfTunnelParamLayerFind(data, id);
      if (!layer) layer = pSfTunnelParamLayerAdd(data, id);
      // Without this reset, keys between the new layer line and its first range would go to the
      // last range of the previous layer.
      range = nullptr;
    } else if (std::strcmp(key, ":TUNNELPARAMRANGE") == 0) {
      if (!layer) continue;
      // The result is stored before the test on purpose: if no range comes back, range is null and
      // the keys that follow are skipped instead of overwriting the previous range.
      range = pSfTunnelParamRangeNew(layer, nullptr);
      if (!range) continue;
      range->from = dSfFileNextDouble(&cur);
      range->to = dSfFileNextDouble(&cur);
    } else if (!range) {
      // This branch must stay ahead of those below, which all use the range without a test of
      // their own.
      continue;
    } else if (std::strcmp(key, "NAME") == 0) {
      char value[kSfFileLineSize];
      vSfTunnelParamRangeSetName(range, sSfFileNextToken(value, &cur));
    } else if (std::strcmp(key, ":TUNNELPARAMINFO") == 0) {
      vSfTunnelParamRangeSetInfo(range, SfTunnelParamInfoCreate());
    } else if (const auto* row = pSfKeyFieldFind<Range>(kRangeKeys, key)) {
      // Range keys are looked up before record keys and need no record, so they still reach the
      // range when they follow :TUNNELPARAMINFO.
      vSfKeyFieldRead(*row, &cur, *range);
    } else if (const auto* infoRow = pSfKeyFieldFind<Info>(kInfoKeys, key); infoRow && range->info) {
      // An unknown key finds no row and a record key may find no record; both cases fall through
      // without effect.
      vSfKeyFieldRead(*infoRow, &cur, *range->info);
    }
  }
  // Skipped lines do not change the result: 1 says that there was an object to read into, not that
  // anything was found.
  return 1;
}

extern const SfFileSection kSfSectTunnelParamData = {
    .name = "TUNNELPARAMDATA",
    .present = HasTunnelParamData,
    .write = WriteTunnelParamData,
    .read = ReadTunnelParamData,
};
