// CLOSEDDITCHES: the closed ditches of the design data. Per ditch its layer, per ditch section its
// chainage and elevation mode, then one row per point (distance, elevation).
#include "design/closedditch.h"
#include "roadfile/sfsectdesign.h"

namespace {

// Fits the reader to the fill signature of ReadDesignTable, which frees the new table when this
// returns false.
bool FillClosedDitches(SfFileReader& r, SfClosedDitches* table) {
  return boSfFileReadClosedDitches(r.doc, r.sect, nullptr, nullptr, table) != 0;
}

}  // namespace

// Writes depth first, so that each point row follows its section and each section its ditch; the
// reader relies on this nesting, as rows carry no reference to their parent.
void vSfFileWriteClosedDitches(AfDoc* doc, AfSect* sect, const SfClosedDitches* table) {
  for (const SfClosedDitch* d = pSfClosedDitchFirst(table); d; d = pSfClosedDitchNext(d)) {
    vSfFileWriteKeyLineFmt(doc, sect, ":CLOSEDDITCH {}", static_cast<unsigned>(iSfLayerIdToCode(d->layerId)));
    for (const SfClosedDitchSect* c = pSfClosedDitchFirstSect(d); c; c = pSfClosedDitchSectNext(c)) {
      vSfFileWriteKeyLineFmt(doc, sect, ":CLOSEDDITCH_CHAIN {:.4f} {}", c->chainage, c->elevMode);
      for (const SfClosedDitchPt* p = pSfClosedDitchSectFirstPt(c); p; p = pSfClosedDitchPtNext(p))
        vSfFileWriteKeyLineFmt(doc, sect, " {:.3f} {:.3f}", p->distance, p->elevation);
    }
  }
}

int boSfFileReadClosedDitches(AfDoc* doc, AfSect* sect, void*, void*, SfClosedDitches* table) {
  if (!table) return 0;
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  SfClosedDitch* ditch = nullptr;  // the ditch the sections go to; any other key ends it
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (sfsect::Key(key, ":CLOSEDDITCH")) {
      ditch = pSfClosedDitchAdd(table, lSfFileNextLayerId(&cur));
    } else if (ditch && sfsect::Key(key, ":CLOSEDDITCH_CHAIN")) {
      // If no section could be made, c stays null and the loop below still consumes its rows. Left
      // to the key loop, they would reach the else branch and close the ditch.
      SfClosedDitchSect* c = pSfClosedDitchNewSect(ditch, nullptr);
      if (c) {
        c->chainage = dSfFileNextDouble(&cur);
        c->elevMode = iSfFileNextInt(&cur);
      }
      while (sfsect::NextRow(lines, &line)) {
        // NextRow has moved to a new line, so the cursor must leave the chain line before the
        // numbers are read. A row " 1.500 -0.250" gives distance 1.5 and elevation -0.25.
        cur = line;
        SfClosedDitchPt* p = c ? pSfClosedDitchSectAppendPt(c) : nullptr;
        if (!p) continue;
        p->distance = dSfFileNextDouble(&cur);
        p->elevation = dSfFileNextDouble(&cur);
      }
    } else {
      // A section line that comes after this, without a new ditch line, is ignored together with
      // its rows.
      ditch = nullptr;
    }
  }
  return 1;
}

extern const SfFileSection kSfSectClosedDitches = {
    .name = "CLOSEDDITCHES",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetClosedDitches); },
    .write = [](SfFileWriter& w) {
      vSfFileWriteClosedDitches(w.doc, w.sect, pSfDesignGetClosedDitches(pSfDbGetDesign(w.db)));
      return true;
    },
    .read = [](SfFileReader& r) {
      // The previous table is freed before filling starts, so a failed read leaves the design
      // without closed ditches.
      return sfsect::ReadDesignTable(r, pSfDesignGetClosedDitches, vSfDesignSetClosedDitches, FillClosedDitches);
    },
};
