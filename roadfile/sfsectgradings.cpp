// SPECIALGRADINGS: the special gradings of the design data. Per record ":SPECIALGRADINGCHAIN" with its
// chainage (a break without one), then one row per point (code, depth, type, slope).
#include "design/gradings.h"
#include "roadfile/sfsectdesign.h"

namespace {

// A chain without points still gets its header line, so the record itself is not lost.
bool WriteSpecialGradings(SfFileWriter& w) {
  const SfSpecialGradings* t = pSfDesignGetSpecialGradings(pSfDbGetDesign(w.db));
  for (const SfSpecialGradingChain* c = pSfSpecialGradingFirst(t); c; c = pSfSpecialGradingChainNext(c)) {
    w.Linef(":SPECIALGRADINGCHAIN {:.3f}", c->chainage);
    for (const SfSpecialGradingPt* p = pSfSpecialGradingChainFirstPt(c); p; p = pSfSpecialGradingPtNext(p))
      w.Linef(" {} {:.3f} {} {:.3f}", p->code, p->depth, p->type, p->slope);
  }
  return true;
}

bool FillSpecialGradings(SfFileReader& r, SfSpecialGradings* t) {
  SfFileLines lines(r.doc, r.sect);
  char token[kSfFileLineSize];
  for (const char* line; sfsect::NextLine(lines, &line);) {
    const char* cur = line;
    // Lines before the first chain header are skipped here, as are the rows of a chain that could
    // not be created.
    if (!sfsect::Key(sSfFileNextToken(token, &cur), ":SPECIALGRADINGCHAIN")) continue;
    SfSpecialGradingChain* c = pSfSpecialGradingNewBefore(nullptr, t, nullptr);
    if (!c) continue;
    // A missing number would read as 0.0, which is also a valid chainage, so the end of the line
    // is tested first and a break gets the undefined value instead.
    c->chainage = sfsect::AtEnd(cur) ? kSfUndefinedD : dSfFileNextDouble(&cur);
    // Noted as soon as the chain exists, so a chain without points counts as an entry too.
    r.NoteEntry("SPECIALGRADINGS");
    while (sfsect::NextRow(lines, &line)) {
      cur = line;
      SfSpecialGradingPt* p = pSfSpecialGradingChainNewPt(c, nullptr);
      if (!p) continue;
      // The four reads must keep the order in which WriteSpecialGradings puts the values out,
      // since each call moves cur to the next one.
      p->code = iSfFileNextInt(&cur);
      p->depth = dSfFileNextDouble(&cur);
      p->type = iSfFileNextInt(&cur);
      p->slope = dSfFileNextDouble(&cur);
    }
  }
  return true;
}

}  // namespace

extern const SfFileSection kSfSectSpecialGradings = {
    .name = "SPECIALGRADINGS",
    .flags = kSfSectNeedsDesign,
    .present = [](const SfDb* db) { return sfsect::HasDesignTable(db, pSfDesignGetSpecialGradings); },
    .write = WriteSpecialGradings,
    .read = [](SfFileReader& r) {
      return sfsect::ReadDesignTable(r, pSfDesignGetSpecialGradings, vSfDesignSetSpecialGradings, FillSpecialGradings);
    },
};
