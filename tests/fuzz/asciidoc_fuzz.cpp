// Fuzz entry point: an ASCII exchange document opened from memory and read through every reader:
// header and section keys, columns, text lines, each object kind, field walks and reads by id.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "roadfile/asciidoc.h"
#include "roadfile/asciirecords.h"

namespace {

constexpr int kMaxRecords = 5000;  // records read per section, so that a huge input stays quick

// Element data: takes the text up to ")" as a reader of this kind would.
int TakeElmData(GrLine*, GrElm*, const char* text, const char** end) {
  const char* close = std::strchr(text, ')');
  if (end) *end = close ? close + 1 : text + std::strlen(text);
  return 1;
}

// Reads the body of the current record with the reader of its kind into a fresh object.
void ReadObject(AfDoc* doc, AfSect* sect, long kind, bool elmData) {
  switch (kind) {
    case kAfKindLines: {
      GrLine* line = LiLineCreate(0, 8, boAfObjIs3d(doc) ? 1 : 0);
      if (elmData) boAfLineReadOpt(doc, sect, line, TakeElmData);
      else boAfLineRead(doc, sect, line);
      vLiLineDelete(line);
      break;
    }
    case kAfKindPolygons: {
      GrPolygon* polygon = YgPolygonCreate(0, 0, boAfObjIs3d(doc) ? 1 : 0);
      boAfPolygonRead(doc, sect, polygon);
      vYgPolygonDelete(polygon);
      break;
    }
    case kAfKindPoints: {
      GrPoint* point = PoPointCreate();
      boAfPointRead(doc, sect, point);
      vPoPointDelete(point);
      break;
    }
    case kAfKindTexts: {
      GrText* text = TeTextCreate();
      boAfTextRead(doc, sect, text);
      vTeTextDelete(text);
      break;
    }
    case kAfKindNets: {
      GrNet* net = TrNetCreate();
      boAfNetRead(doc, sect, net);
      vTrNetDelete(net);
      break;
    }
    case kAfKindClouds: {
      GrCloud* cloud = PtCloudCreate();
      boAfCloudRead(doc, sect, cloud);
      vPtCloudDelete(cloud);
      break;
    }
    default:
      break;
  }
}

void ReadSection(AfDoc* doc, AfSect* sect, int index) {
  const char* key = nullptr;
  const char* value = nullptr;
  for (int k = 0; boAfKeyGetAt(doc, sect, k, &key, &value); ++k) sAfKeyGet(doc, sect, key);
  char small[16];
  std::vector<char> big(kAfLineBufSize);
  const int columns = iAfSectColumnCount(doc, sect);
  for (int c = 0; c < columns; ++c) {
    const char* name = nullptr;
    boAfSectGetColumn(doc, sect, c, &name);
    boAfColumnGetValue(doc, sect, c, small, sizeof small);
  }
  pAfSectExtent(doc, sect);
  const int kind = iAfSectGetKind(doc, sect);
  if (kind == kAfKindText) {
    const char* text = nullptr;
    int length = 0;
    for (int n = 0; n < kMaxRecords && boAfSectReadLine(doc, sect, &text, &length); ++n) {
    }
    return;
  }
  // A bound column on every other section, a small one to exercise cutting.
  char bound[8] = "";
  if (columns > 0 && index % 2 == 0) {
    const char* name = nullptr;
    if (boAfSectGetColumn(doc, sect, 0, &name)) vAfSectBindColumn(doc, sect, name, bound, sizeof bound);
  }
  long id = 0, lastId = 0;
  for (int n = 0; n < kMaxRecords; ++n) {
    const long got = lAfObjReadNext(doc, sect, &id);
    if (got < 0) break;
    lastId = id;
    char guid[kGrGuidBufSize];
    sAfObjGetGuid(doc, guid);
    if (n % 3 != 2) ReadObject(doc, sect, got, n % 2 == 0);
    std::vector<char> name(40);
    while (boAfFieldNext(doc, sect, name.data(), static_cast<int>(name.size()), big.data(), static_cast<int>(big.size()))) {
    }
  }
  if (lastId != 0) boAfObjReadFields(doc, sect, lastId);
  boAfObjReadFields(doc, sect, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader must not rely on a terminator: the text ends where its length says.
  AfDoc* doc = AfDocOpenMem(reinterpret_cast<const char*>(data), static_cast<long>(size));
  if (!doc) return 0;
  sAfDocGetType(doc);
  sAfDocGetName(doc);
  iAfDocGetVersion(doc);
  const char* key = nullptr;
  const char* value = nullptr;
  for (int k = 0; boAfKeyGetAt(doc, nullptr, k, &key, &value); ++k) {
  }
  if (size > 0 && data[0] % 4 == 0) {
    const GeoBox2d filter = {0, 0, 1000, 1000};
    vAfDocSetReadFilter(doc, &filter);
  }
  for (int i = 0; AfSect* sect = pAfSectGetAt(doc, i); ++i) {
    ReadSection(doc, sect, i);
    // Found again by name: positioned at its start, read once more.
    if (i == 0) {
      if (AfSect* again = pAfSectFind(doc, sAfSectGetName(doc, sect), iAfSectGetKind(doc, sect)))
        ReadSection(doc, again, i + 1);
    }
  }
  lAfDocReadSize(doc);
  lAfDocReadPos(doc);
  vAfDocClose(doc);
  return 0;
}
