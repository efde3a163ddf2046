// The tunnel-data section.
#include "roadfile/sfsecttunnel.h"

#include <cmath>
#include <cstring>
#include <string>

#include "design/tunneldata.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfdesignpart.h"

namespace {

// Turns tunnel data into key lines and back. Writing goes from the two general settings through
// stations and rotations to the packages, each with its standard and surfaces. Reading is a single
// loop that remembers the package, standard and surface opened last, so what a line means depends
// on the keys before it: a package must be open before a standard or surface can be, and a surface
// before its settings and points. Lines that fit no open part are dropped.
bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

void Line(AfDoc* doc, AfSect* sect, const std::string& text) { vSfFileWriteKeyLine(doc, sect, text.c_str()); }

// The cast makes the file hold an unsigned number; a negative code would come out as a large
// positive one.
unsigned FileCode(SfLayerId id) { return static_cast<unsigned>(iSfLayerIdToCode(id)); }

void WriteStandard(AfDoc* doc, AfSect* sect, const SfTunnelStd* std) {
  // The reader compares this key letter by letter, so a change of spelling on one side alone would
  // make it skip the standards.
  vSfFileWriteKeyLine(doc, sect, ":TUNNELSTANARD");
  // A null and an empty description are treated alike: neither gets a line.
  if (std->descr && *std->descr) Line(doc, sect, "DESCR " + SfFileNameToken(std->descr));
  Line(doc, sect, fmt::format("TOTALWIDTH {:.3f}", std->totalWidth));
  Line(doc, sect, fmt::format("LANEWIDTH {:.3f}", std->laneWidth));
  Line(doc, sect, fmt::format("CENTREDISTHR {:.3f}", std->centreDistHR));
  Line(doc, sect, fmt::format("CENTREHEIGHTWR {:.3f}", std->centreHeightWR));
  Line(doc, sect, fmt::format("WALLRADIUS {:.3f}", std->wallRadius));
  Line(doc, sect, fmt::format("CENTREHEIGHTHR {:.3f}", std->centreHeightHR));
  Line(doc, sect, fmt::format("HANGRADIUS {:.3f}", std->hangRadius));
  Line(doc, sect, fmt::format("VERTICALSIDE {} {}", std->verticalLeft, std->verticalRight));
}

// The surface line comes first because the reader gives the settings and points after it to the
// surface it opens.
void WriteSurface(AfDoc* doc, AfSect* sect, const SfTunnelSurface* s) {
  Line(doc, sect, fmt::format(":TUNNELSURFACES {}", FileCode(s->layer)));
  if (iSfLayerIdGetKind(s->clipLayer) != 0) Line(doc, sect, fmt::format("CLIPLAYER {}", FileCode(s->clipLayer)));
  if (s->rotationMethod != 0) Line(doc, sect, fmt::format("ROTATIONMETHOD {}", s->rotationMethod));
  const SfSurfStart& st = s->start;
  Line(doc, sect, fmt::format("STARTTYPE {}", st.type));
  if (st.type != 0) Line(doc, sect, fmt::format("STARTLAYERNOOREXTRALINE {:.4f}", st.layerOrLine));
  if (st.type == 1) Line(doc, sect, fmt::format("STARTPCODE2 {:.4f}", st.pcode));
  // An offset below 0.00001 in size counts as zero and gets no line; 0.000004 is left out, for
  // example.
  if (std::fabs(st.xOffset) >= 1e-5) Line(doc, sect, fmt::format("STARTXOFFSET {:.4f}", st.xOffset));
  if (std::fabs(st.yOffset) >= 1e-5) Line(doc, sect, fmt::format("STARTYOFFSET {:.4f}", st.yOffset));
  for (const SfTunnelPoint* p = pSfTunnelPtGetFirst(s); p; p = pSfTunnelPtGetNext(p))
    Line(doc, sect, fmt::format(" {} {:.4f} {:.4f} {:.4f} {} {}", p->code, p->x, p->y, p->radius, p->flags,
                                p->attribute));
}

// A number that reads as def when the line has no value left.
double NumberOr(const char* cur, double def) {
  char token[kSfFileLineSize];
  // The test for a value runs on a copy of the cursor, since taking the token would otherwise use
  // up the number that is read next. The caller's cursor does not move, which is enough for keys
  // with a single value.
  const char* probe = cur;
  return *sSfFileNextToken(token, &probe) ? dSfFileNextDouble(&cur) : def;
}

// A key line of the surface opened last; false when the key is none of the surface's.
bool ReadSurfaceKey(const char* key, const char* cur, SfTunnelSurface* s) {
  SfSurfStart& st = s->start;
  if (Key(key, "CLIPLAYER")) {
    s->clipLayer = lSfFileNextLayerId(&cur);
  } else if (Key(key, "ROTATIONMETHOD")) {
    s->rotationMethod = iSfFileNextInt(&cur);
  } else if (Key(key, "STARTTYPE")) {
    st.type = iSfFileNextInt(&cur);
  } else if (Key(key, "STARTLAYERNOOREXTRALINE")) {
    // A key without a value gives -99999 here and for STARTPCODE2, so a missing number does not
    // turn into a real layer, line or code.
    st.layerOrLine = static_cast<float>(NumberOr(cur, -99999.0));
  } else if (Key(key, "STARTPCODE2")) {
    st.pcode = static_cast<float>(NumberOr(cur, -99999.0));
  } else if (Key(key, "STARTXOFFSET")) {
    st.xOffset = static_cast<float>(dSfFileNextDouble(&cur));
  } else if (Key(key, "STARTYOFFSET")) {
    st.yOffset = static_cast<float>(dSfFileNextDouble(&cur));
  } else {
    // False tells the loop that the surface has ended; it then tries the same line as a key of the
    // section, the package or the standard.
    return false;
  }
  return true;
}

// Expects the whole row from its start, because the first value is already the code. Each value is
// read in its own statement, which fixes the order of the columns.
void ReadPoint(const char* cur, SfTunnelSurface* s) {
  SfTunnelPoint* p = pSfTunnelPtNew(s, nullptr);
  if (!p) return;
  p->code = iSfFileNextInt(&cur);
  p->x = static_cast<float>(dSfFileNextDouble(&cur));
  p->y = static_cast<float>(dSfFileNextDouble(&cur));
  p->radius = dSfFileNextDouble(&cur);
  p->flags = iSfFileNextInt(&cur);
  p->attribute = iSfFileNextInt(&cur);
}

// A key line of the standard opened last; false when the key is none of the standard's.
bool ReadStandardKey(const char* key, const char* cur, SfTunnelStd* std) {
  // Pairs a key word with the member it sets, so that the plain numbers of a standard share one
  // read. A further number of this kind needs a row in the table and a line in WriteStandard.
  struct Field {
    const char* key;         // key word
    double SfTunnelStd::*v;  // value set
  };
  static constexpr Field kFields[] = {
      {"TOTALWIDTH", &SfTunnelStd::totalWidth},         {"LANEWIDTH", &SfTunnelStd::laneWidth},
      {"CENTREDISTHR", &SfTunnelStd::centreDistHR},     {"CENTREHEIGHTWR", &SfTunnelStd::centreHeightWR},
      {"WALLRADIUS", &SfTunnelStd::wallRadius},         {"CENTREHEIGHTHR", &SfTunnelStd::centreHeightHR},
      {"HANGRADIUS", &SfTunnelStd::hangRadius},
  };
  for (const Field& f : kFields)
    if (Key(key, f.key)) {
      std->*f.v = dSfFileNextDouble(&cur);
      return true;
    }
  if (Key(key, "DESCR")) {
    vSfTunnelStdSetDescr(std, SfFileNextText(&cur).c_str());
  } else if (Key(key, "VERTICALSIDE")) {
    // The two sides are kept as yes or no: any number other than 0 counts as yes.
    std->verticalLeft = iSfFileNextInt(&cur) != 0;
    std->verticalRight = iSfFileNextInt(&cur) != 0;
  } else {
    return false;
  }
  return true;
}

// Stations or packages decide whether there is a section; rotations and the two general settings
// do not count on their own.
bool HasTunnelData(const SfDb* db) {
  const SfTunnelData* td = pSfDbGetTunnelData(db);
  return td && (pSfTunnelSectGetFirst(td) || pSfTunnelPkgGetFirst(td));
}

bool WriteTunnelData(SfFileWriter& w) {
  vSfFileWriteTunnelData(w.doc, w.sect, pSfDbGetTunnelData(w.db));
  return true;
}

bool FillTunnelData(SfFileReader& r, SfTunnelData* td) { return boSfFileReadTunnelData(r.doc, r.sect, td) != 0; }

bool ReadTunnelData(SfFileReader& r) {
  return SfFileReadPart<SfTunnelData>(r, pSfDbGetTunnelData, vSfDbSetTunnelData, false, FillTunnelData);
}

}  // namespace

void vSfFileWriteTunnelData(AfDoc* doc, AfSect* sect, const SfTunnelData* td) {
  if (!td) return;
  Line(doc, sect, fmt::format("INTERPOLMETHOD {}", td->interpolMethod));
  Line(doc, sect, fmt::format("ROADBEDLAYERNO {}", td->roadBedLayerNo));
  for (const SfTunnelSection* s = pSfTunnelSectGetFirst(td); s; s = pSfTunnelSectGetNext(s))
    Line(doc, sect, fmt::format(":TUNNELSECTION {:.4f} {}", s->chainage, SfFileNameToken(s->name)));
  for (const SfTunnelRotation* r = pSfTunnelRotGetFirst(td); r; r = pSfTunnelRotGetNext(r))
    Line(doc, sect, fmt::format(":TUNNELROTATION {:.4f} {} {:.4f}", r->chainage, r->code, r->value));
  for (const SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p)) {
    Line(doc, sect, ":TUNNELPACKAGE " + SfFileNameToken(p->name));
    // The standard is optional, and its key is written only when there is one, so the reader can
    // tell a package without a standard from one with zero values.
    if (p->standard) WriteStandard(doc, sect, p->standard);
    for (const SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = pSfTunnelSurfGetNext(s)) WriteSurface(doc, sect, s);
  }
}

int boSfFileReadTunnelData(AfDoc* doc, AfSect* sect, SfTunnelData* td) {
  if (!td) return 0;
  SfFileLines lines(doc, sect);
  // The null pointer makes the reader ignore a template chainage. The result is not needed, as a
  // block line simply ends the read here.
  boSfFileReadTunnelDataItems(lines, td, nullptr);
  return 1;
}

bool boSfFileReadTunnelDataItems(SfFileLines& lines, SfTunnelData* td, double* templateChain) {
  char token[kSfFileLineSize];
  // The parts opened last. A surface or a standard is set only while a package is open, and a new
  // package line clears both.
  SfTunnelPackage* pkg = nullptr;
  SfTunnelStd* std = nullptr;
  SfTunnelSurface* surf = nullptr;
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (!*key) continue;
    // This test comes before the one for a null object, so even a call without an object moves the
    // lines on to the next block and leaves them there.
    if (Key(key, ":TUNNELBLOCK")) {
      lines.Unread();
      return true;
    }
    if (!td) continue;
    if (surf) {
      // The lines after a surface key belong to the surface until one of another form.
      if (boSfFileIsRowLine(line)) {
        // The row is passed from its start, not from cur, because the key token has already taken
        // the code.
        ReadPoint(line, surf);
        continue;
      }
      if (ReadSurfaceKey(key, cur, surf)) continue;
      // The line belongs to no surface, so the surface is closed and the line goes on to the tests
      // below. With a surface open, ":TUNNELPACKAGE B" ends it and opens package B in the same
      // pass.
      surf = nullptr;
    }
    if (Key(key, "TEMPLATECHAIN")) {
      if (templateChain) *templateChain = dSfFileNextDouble(&cur);
    } else if (Key(key, "INTERPOLMETHOD")) {
      td->interpolMethod = iSfFileNextInt(&cur);
    } else if (Key(key, "ROADBEDLAYERNO")) {
      td->roadBedLayerNo = iSfFileNextInt(&cur);
    } else if (Key(key, ":TUNNELSECTION")) {
      const double chainage = dSfFileNextDouble(&cur);
      // A station that cannot be added is skipped and the loop goes on, as it does for a rotation.
      if (SfTunnelSection* s = pSfTunnelSectNew(td, nullptr)) {
        s->chainage = chainage;
        vSfTunnelSectSetName(s, SfFileNextText(&cur).c_str());
      }
    } else if (Key(key, ":TUNNELROTATION")) {
      if (SfTunnelRotation* r = pSfTunnelRotNew(td, nullptr)) {
        r->chainage = dSfFileNextDouble(&cur);
        r->code = iSfFileNextInt(&cur);
        r->value = dSfFileNextDouble(&cur);
      }
    } else if (Key(key, ":TUNNELPACKAGE")) {
      pkg = pSfTunnelPkgNewNamed(td, SfFileNextText(&cur).c_str());
      // A package has a standard only when its text gives one.
      if (pkg) vSfTunnelPkgFreeStd(pkg, pSfTunnelPkgGetStd(pkg));
      // Without this reset, a LANEWIDTH in a package that has no standard of its own would change
      // the standard of the package before.
      std = nullptr;
    } else if (Key(key, ":TUNNELSTANARD")) {
      // A standard without a package has no owner and is not created; its value lines are then
      // dropped because std is still null.
      if (!pkg) continue;
      std = SfTunnelStdCreate();
      vSfTunnelPkgSetStd(pkg, std);  // frees a standard read before
    } else if (Key(key, ":TUNNELSURFACES")) {
      // Without a package surf stays null, and the lines meant for the surface match nothing
      // below.
      if (pkg) surf = pSfTunnelSurfAdd(pkg, lSfFileNextLayerId(&cur));
    } else if (std) {
      // Standard values come last and need an open standard. They are still accepted after a
      // surface, because such a key closes the surface first and std stays set until the next
      // package.
      ReadStandardKey(key, cur, std);
    }
  }
  // The lines ran out without a block line, so there is no further block to read.
  return false;
}

extern const SfFileSection kSfSectTunnelData = {
    .name = "TUNNELDATA",
    .present = HasTunnelData,
    .write = WriteTunnelData,
    .read = ReadTunnelData,
};
