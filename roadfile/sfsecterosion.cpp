// The erosion-protection section.
#include "roadfile/sfsecterosion.h"

#include <cstring>
#include <string>

#include "design/design.h"
#include "design/erosion.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfdesignpart.h"
#include "roadfile/sfencode.h"

namespace {

// Compares whole keys with case taken into account, so A matches only the key A and not a longer
// key that starts with it.
bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

void Line(AfDoc* doc, AfSect* sect, const std::string& text) { vSfFileWriteKeyLine(doc, sect, text.c_str()); }

// The key passed in carries the side. Positions are rounded to three decimals, so a from of
// 12.34567 is written as 12.346.
void WriteRanges(AfDoc* doc, AfSect* sect, const std::vector<SfErosionRange>& ranges, const char* key) {
  for (const SfErosionRange& r : ranges)
    Line(doc, sect, fmt::format("{} {:.3f} {:.3f} {}", key, r.GetFrom(), r.GetTo(), r.GetPackageId()));
}

// The numbers are taken in separate statements because each call moves cur on. As arguments of one
// call their order of evaluation would be unspecified, and from and to could change places.
void ReadRange(const char* cur, std::vector<SfErosionRange>& ranges) {
  const double from = dSfFileNextDouble(&cur);
  const double to = dSfFileNextDouble(&cur);
  ranges.emplace_back(from, to);
  ranges.back().SetPackageId(iSfFileNextInt(&cur));
}

// The height rows that follow; appended to the package's table when there is one.
void ReadHeights(SfFileLines& lines, SfErosionPackage* pkg) {
  for (const char* line; lines.Next(&line);) {
    if (!*line) continue;
    if (!boSfFileIsRowLine(line)) {
      // The line that ended the table is a key line the caller still has to see. Without handing
      // it back, the next package or range line would be lost.
      lines.Unread();
      return;
    }
    const char* cur = line;
    const double lower = dSfFileNextDouble(&cur);
    const double upper = dSfFileNextDouble(&cur);
    const double value1 = dSfFileNextDouble(&cur);
    const double value2 = dSfFileNextDouble(&cur);
    // With no package the row has still been consumed, so it is dropped here and does not reach
    // the caller's key tests.
    if (pkg) pkg->Heights().emplace_back(lower, upper, value1, value2);
  }
}

bool HasErosion(const SfDb* db) {
  const SfErosion* e = pSfDesignGetErosion(pSfDbGetDesign(db));
  return e && !e->IsEmpty();
}

bool WriteErosion(SfFileWriter& w) {
  vSfFileWriteErosionProtections(w.doc, w.sect, pSfDesignGetErosion(pSfDbGetDesign(w.db)));
  return true;
}

// An erosion object the design already has is reused and refilled in place; one is created only
// when there is none. The pointer returned by the setter is the one filled, so a setter that
// returns null fails the read.
bool ReadErosion(SfFileReader& r) {
  SfDesign* design = pSfDbGetDesign(r.db);
  if (!design) return false;
  SfErosion* e = pSfDesignGetErosion(design);
  if (!e) e = pSfDesignSetErosion(design, SfErosionInit());
  if (!e) return false;
  vSfFileReadErosionProtections(r.doc, r.sect, e);
  // A section that was present but held neither ranges nor packages is not noted as having given
  // an entry.
  if (!e->IsEmpty()) r.NoteEntry("EROSIONPROTECTIONS");
  return true;
}

}  // namespace

// The order matters within a package: its setting lines and height table carry no id, and the
// reader gives them to the package line read last.
void vSfFileWriteErosionProtections(AfDoc* doc, AfSect* sect, const SfErosion* erosion) {
  if (!erosion) return;
  WriteRanges(doc, sect, erosion->LeftRanges(), ":EROSIONPROTECTLEFT");
  WriteRanges(doc, sect, erosion->RightRanges(), ":EROSIONPROTECTRIGHT");
  for (const SfErosionPackage& p : erosion->Packages()) {
    Line(doc, sect, fmt::format(":EROSIONPROTECTPACKAGE {} {}", p.GetId(), SfFileNameToken(p.GetName().c_str())));
    Line(doc, sect, fmt::format("HEIGHTTABLERESTRICTION {} {:.3f}", p.GetHeightRestrictionOn() ? 1 : 0,
                                p.GetHeightRestriction()));
    Line(doc, sect, fmt::format("A {:.3f}", p.GetA()));
    Line(doc, sect, fmt::format("B {:.3f}", p.GetB()));
    Line(doc, sect, fmt::format("LOWSOILCUT {:.3f} {:.3f}", p.GetLowSoilCut1(), p.GetLowSoilCut2()));
    // Written for a package without heights too; on reading, the next key line ends the table at
    // once and it stays empty.
    vSfFileWriteKeyLine(doc, sect, ":EROSIONPROTECTIONHEIGHTENTRY");
    for (const SfErosionHeightEntry& h : p.Heights())
      Line(doc, sect, fmt::format(" {:.3f} {:.3f} {:.3f} {:.3f}", h.GetLower(), h.GetUpper(), h.GetValue1(),
                                  h.GetValue2()));
  }
}

// Works as a small state machine: range lines go straight to their side, a package line opens a
// new current package, and the setting and height lines go to that one. Keys it does not know are
// skipped.
void vSfFileReadErosionProtections(AfDoc* doc, AfSect* sect, SfErosion* erosion) {
  if (!erosion) return;
  erosion->Clear();
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  // An index, not a pointer: appending packages moves the vector's elements.
  long current = -1;
  // Gives null until the first package line. The element is looked up anew on each call, so no
  // pointer is kept across a push_back.
  auto pkg = [&]() -> SfErosionPackage* { return current < 0 ? nullptr : &erosion->Packages()[current]; };
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    if (Key(key, ":EROSIONPROTECTLEFT")) {
      ReadRange(cur, erosion->LeftRanges());
    } else if (Key(key, ":EROSIONPROTECTRIGHT")) {
      ReadRange(cur, erosion->RightRanges());
    } else if (Key(key, ":EROSIONPROTECTPACKAGE")) {
      SfErosionPackage p;
      p.SetId(iSfFileNextInt(&cur));
      p.SetName(SfFileNextText(&cur));
      erosion->Packages().push_back(std::move(p));
      // The new package is the last element: after the first push_back the size is 1 and current
      // becomes 0.
      current = static_cast<long>(erosion->Packages().size()) - 1;
    } else if (Key(key, ":EROSIONPROTECTIONHEIGHTENTRY")) {
      // Tested ahead of the package branch so that the rows are consumed even when no package is
      // open.
      ReadHeights(lines, pkg());
    } else if (SfErosionPackage* p = pkg()) {
      if (Key(key, "HEIGHTTABLERESTRICTION")) {
        // Any value but 0 switches the restriction on, though the writer puts out just 1 or 0.
        p->SetHeightRestrictionOn(iSfFileNextInt(&cur) != 0);
        p->SetHeightRestriction(dSfFileNextDouble(&cur));
      } else if (Key(key, "A")) {
        p->SetA(dSfFileNextDouble(&cur));
      } else if (Key(key, "B")) {
        p->SetB(dSfFileNextDouble(&cur));
      } else if (Key(key, "LOWSOILCUT")) {
        p->SetLowSoilCut1(dSfFileNextDouble(&cur));
        p->SetLowSoilCut2(dSfFileNextDouble(&cur));
      }
    }
  }
}

// A const object at namespace scope has internal linkage by default; extern is what lets the
// registry in another source file refer to it.
extern const SfFileSection kSfSectErosionProtections = {
    .name = "EROSIONPROTECTIONS",
    .flags = kSfSectNeedsDesign,
    .present = HasErosion,
    .write = WriteErosion,
    .read = ReadErosion,
};
