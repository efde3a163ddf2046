// The section clipboard.
#include "roadfile/sectionclip.h"

#include "foundation/clipboard.h"
#include "roaddb/sectionset.h"
#include "roadfile/asciidoc.h"

bool boSfClipCopySections(const SfSectionSet* set) {
  if (!set) return false;
  AfDoc* doc = AfDocCreate(nullptr);
  if (!doc) return false;
  vAfDocSetType(doc, "sfi");
  vAfKeySet(doc, nullptr, "RELTOVERLINE", "0");
  vAfKeySet(doc, nullptr, "LAYERONLY", "1");
  bool cross = set->mode == 0;
  pAfSectAdd(doc, cross ? "CROSSECTIONS" : "LONGSECTIONS", kAfKindText);
  if (boSfSectsHasLocked(set)) {
    AfSect* masses = pAfSectAdd(doc, cross ? "CSECTSMASSESLINES" : "LSECTSMASSESLINES", kAfKindLines);
    for (const char* column : {"CHAIN", "MASSID", "EXACTLINE"})
      vAfSectSetColumn(doc, masses, iAfSectColumnCount(doc, masses), column);
  }
  boAfDocWriteHeader(doc);
  // The section bodies come from the road file's section writer; until it is in place the sections
  // are declared and left without body.
  vAfDocFlush(doc);
  const char* text = nullptr;
  long length = lAfDocGetTextLen(doc, &text);
  bool ok = length > 0 && length < 0x7fffffff && !boAfDocWriteFailed(doc) &&
            boClipPutBlock(nullptr, text, static_cast<int>(length));
  vAfDocClose(doc);
  return ok;
}
