// ROCKBENCHS: the rock benches of the design data, MINSLOPEBUILD and per side one row per range (from,
// to, minimum width, additional width, minimum height, slope). Files of data version 1 hold one row
// per range for both sides: from, to, then the minimum and additional widths of the left and the
// right side.
#include "design/rangetables.h"
#include "roadfile/sfsectdesign.h"

namespace {

void ReadSideRow(SLinkList* list, const char* cur) {
  SfRockBench* e = pSfRockBenchNewBefore(list, nullptr);
  if (!e) return;
  e->from = dSfFileNextDouble(&cur);
  e->to = dSfFileNextDouble(&cur);
  e->minWidth = dSfFileNextDouble(&cur);
  e->addWidth = dSfFileNextDouble(&cur);
  e->minHeight = dSfFileNextDouble(&cur);
  e->slope = dSfFileNextDouble(&cur);
}

void AddBench(SLinkList* list, double from, double to, double minWidth, double addWidth) {
  SfRockBench* e = pSfRockBenchNewBefore(list, nullptr);
  if (!e) return;
  e->from = from;
  e->to = to;
  e->minWidth = minWidth;
  e->addWidth = addWidth;
}

bool FillRockBenches(SfFileReader& r, SfRockBenches* table) {
  if (r.dataVersion <= 1)
    vSfFileReadRockBenchs(r.doc, r.sect, table);
  else
    vSfFileReadRockBenchSides(r.doc, r.sect, table);
  return true;
}

bool WriteRockBenches(SfFileWriter& w) {
  const SfRockBenches* t = pSfDesignGetRockBenches(pSfDbGetDesign(w.db));
  if (!t) return true;
  if (boSfTableIsDefined(t->minSlopeBuild)) w.Linef("MINSLOPEBUILD {:.3f}", t->minSlopeBuild);
  sfsect::WriteSideBlocks(w.doc, w.sect, &t->left, &t->right, pSfRockBenchFirst, pSfRockBenchNext,
                          [&](const SfRockBench* e) {
                            w.Linef(" {:.4f} {:.4f} {:.3f} {:.3f} {:.3f} {:.3f}", e->from, e->to, e->minWidth,
                                    e->addWidth, e->minHeight, e->slope);
                          });
  return true;
}

}  // namespace

void vSfFileReadRockBenchSides(AfDoc* doc, AfSect* sect, SfRockBenches* table) {
  if (!table) return;
  SfFileLines lines(doc, sect);
  sfsect::ReadSideBlocks(lines, &table->left, &table->right, ReadSideRow, [table](const char* key, const char* cur) {
    if (sfsect::Key(key, "MINSLOPEBUILD")) table->minSlopeBuild = dSfFileNextDouble(&cur);
  });
}

void vSfFileReadRockBenchs(AfDoc* doc, AfSect* sect, SfRockBenches* table) {
  if (!table) return;
  SfFileLines lines(doc, sect);
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    const double from = dSfFileNextDouble(&cur);
    const double to = dSfFileNextDouble(&cur);
    const double leftMin = dSfFileNextDouble(&cur);
    const double leftAdd = dSfFileNextDouble(&cur);
    // A right value that is missing or undefined takes the left one.
    auto right = [&cur](double left) {
      const double v = sfsect::AtEnd(cur) ? kSfUndefinedD : dSfFileNextDouble(&cur);
      return boSfTableIsDefined(v) ? v : left;
    };
    const double rightMin = right(leftMin);
    const double rightAdd = right(leftAdd);
    AddBench(&table->left, from, to, leftMin, leftAdd);
    AddBench(&table->right, from, to, rightMin, rightAdd);
  }
}

extern const SfFileSection kSfSectRockBenchs = {
    .name = "ROCKBENCHS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetRockBenches); },
    .write = WriteRockBenches,
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetRockBenches, vSfDesignSetRockBenches, FillRockBenches);
    },
};
