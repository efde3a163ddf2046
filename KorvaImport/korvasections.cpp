#include "KorvaImport/korvasections.h"

#include <string>
#include <vector>

#include "KorvaImport/korvaconv.h"
#include "KorvaImport/korvaimport.h"
#include "KvDesignModel.h"
#include "roaddb/alignlines.h"
#include "roaddb/layernames.h"
#include "roaddb/longsection.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

using KvDesignModel::CInData;
using KvDesignModel::CResultData;
using KvDesignModel::CRObject;
using KvDesignModel::CRResultSection;
using KvDesignModel::CRTerrainSection;

namespace {

constexpr int kPhysKind = 4;  // terrain and sub-surface material lines
constexpr int kMiscKind = 5;  // points of the "Korva diverse" objects
constexpr int kMiscLevel = 999;

// The road database's layer names, made and attached when missing.
SfLayerNameList* LayerNames(SfDb* db) {
  SfLayerNameList* names = pSfDbGetLayerNames(db);
  if (!names && (names = SfLayerNamesCreate())) vSfDbSetLayerNames(db, names);
  return names;
}

// The cross-section set, made and attached when missing.
SfSectionSet* CrossSections(SfDb* db) {
  SfSectionSet* set = pSfDbGetCrossSections(db);
  if (!set && (set = SfSectsCreate())) vSfDbSetCrossSections(db, set);
  return set;
}

// Removes every line of the layer from the section.
void RemoveLines(SfSection* section, SfLayerId id) {
  while (SfSectionLine* line = pSfSectFindLine(section, id)) vSfSectRemoveLine(section, line);
}

// The long section is derived from the cross sections: the old one goes, a new one is made from the
// sections as they are now (none when there are no cross sections).
void RebuildLongSection(SfDb* db) {
  SfSectionSet* old = pSfDbGetLongSections(db);
  vSfDbSetLongSections(db, nullptr);
  vSfSectsFree(&old);
  if (SfSectionSet* made = SfSectsCreateLongSection(pSfDbGetCrossSections(db))) vSfDbSetLongSections(db, made);
}

// Appends one point; the line is made at the first point, so a layer without points gets no line.
void Append(SfSectionLine*& line, SfDb* db, SfSection* section, SfLayerId id, const char* name, const CInData* in,
            double offset, double height) {
  if (!line) line = pKorvaMaterialSectLine(db, section, id, name, in);
  if (line)
    pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(offset), static_cast<float>(height), 0);
}

// The physical lines of one terrain: per material, one point per layer-elevation entry.
void ReadTerrain(SfDb* db, SfSection* section, const CRTerrainSection& terrain, const CInData* in) {
  const double e0 = terrain.GetElevation();
  const std::vector<int> materials = terrain.GetMaterials();
  const auto entries = terrain.GetLayerElevations();
  for (size_t i = 0; i < materials.size(); ++i) {
    const SfLayerId id = lSfLayerIdMake(kPhysKind, materials[i]);
    RemoveLines(section, id);
    SfSectionLine* line = nullptr;
    for (const auto* entry : entries) {
      double height = e0 + entry->GetSurface();
      if (i > 0) {
        // Material i lies at the entry's sub-surface value i - 1; an entry without one leaves a gap.
        const std::vector<double> subs = entry->GetSubSurfaces();
        height = subs.size() >= i ? e0 + subs[i - 1] : double(kSfGapHeight);
      }
      Append(line, db, section, id, nullptr, in, entry->GetDistance(), height);
    }
  }
}

// The misc lines of one terrain: per material, the points of every level-999 "T" object.
void ReadMisc(SfDb* db, SfSection* section, const CRTerrainSection& terrain, const CInData* in) {
  const std::vector<int> materials = terrain.GetMaterials();
  const auto objects = terrain.GetObjects();
  for (int m : materials) {
    const SfLayerId id = lSfLayerIdMake(kMiscKind, m);
    RemoveLines(section, id);
    // Named after the physical layer of the same material.
    const std::string name = sSfLayerIdDefaultName(lSfLayerIdMake(kPhysKind, m));
    SfSectionLine* line = nullptr;
    for (const CRObject* object : objects) {
      if (object->GetLevel() != kMiscLevel || object->GetCode() != u"T") continue;
      for (const auto* p : object->GetPoints())
        Append(line, db, section, id, name.c_str(), in, p->GetDistance(), p->GetElevation());
    }
  }
}

}  // namespace

SfSection* pKorvaAddSection(SfSectionSet* set, SfSection* before, double chainage, SfDb* db) {
  SfSection* section = pSfSectsAddSection(set, before, chainage);
  if (!section) return nullptr;
  const SfSectParams* params = pSfDbGetSectParams(db);
  if (GrLine* centre = pSfDbGetCentreLine(db); centre && params) boSfSectPlaceOnLine(section, centre, params);
  return section;
}

SfSectionLine* pKorvaMaterialSectLine(SfDb* db, SfSection* section, SfLayerId id, const char* name,
                                      const CInData* in) {
  if (!section) return nullptr;
  SfLayerNameList* names = LayerNames(db);
  std::string text = name ? name : "";
  bool given = !text.empty();
  if (!given)
    if (const char* listed = sSfLayerNamesGetName(names, id)) text = listed;
  if (text.empty() && in && boSfLayerIdIsPhys(id)) {
    // Material numbers count the model's sub-surface material names from 1; a number without a name
    // (0, or past the end of the list) keeps the list's or the default name.
    const std::vector<std::u16string> materials = in->GetSubSurfaceMaterials();
    const int number = iSfLayerIdGetNumber(id);
    if (number >= 1 && static_cast<size_t>(number) <= materials.size()) {
      text = KorvaToNarrow(materials[static_cast<size_t>(number) - 1]);
      given = !text.empty();
    }
  }
  SfSectionLine* line = pSfSectFindLine(section, id);
  if (!text.empty()) {
    if (!line) line = pSfSectAddLineSorted(section, id);
    if (given) {
      const char* listed = sSfLayerNamesGetName(names, id);
      if (!listed || text != listed) pSfLayerNamesDefine(names, id, text.c_str());
    }
  } else if (!line) {
    line = pSfSectAddLineNamed(section, id, names);
  } else {
    vSfLayerNamesAddDefault(names, id);
  }
  return line;
}

int vKorvaReadPhysicalProfiles(const CResultData* result, const CInData* in, FILE* log, SfDb* db) {
  vKorvaLog(log, "Leser fysiske profiler\n");
  SfSectionSet* set = pSfDbGetCrossSections(db);
  if (set)
    vSfSectsClear(set);
  else
    set = CrossSections(db);
  int count = 0;
  if (result && set) {
    for (const CRResultSection* rs : result->GetSections()) {
      SfSection* section = pKorvaAddSection(set, nullptr, rs->GetChainage(), db);
      if (!section) continue;
      ++count;
      // A result section without terrain keeps its road section, without physical lines.
      if (const CRTerrainSection* terrain = rs->GetTerrain()) ReadTerrain(db, section, *terrain, in);
    }
  }
  RebuildLongSection(db);
  return count;
}

int vKorvaReadMiscLayer(const CResultData* result, const CInData* in, FILE* log, SfDb* db) {
  vKorvaLog(log, "Leser \"Korva diverse\" lag, ikke brukt under bygging.\n");
  SfSectionSet* set = CrossSections(db);
  int count = 0;
  if (result && set) {
    for (const CRResultSection* rs : result->GetSections()) {
      SfSection* section = pSfSectsFindAtChainage(set, rs->GetChainage());
      if (!section) continue;
      ++count;
      if (const CRTerrainSection* terrain = rs->GetTerrain()) ReadMisc(db, section, *terrain, in);
    }
  }
  RebuildLongSection(db);
  return count;
}
