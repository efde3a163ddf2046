/*
 * Holds stateless helpers for the import's readers, apart from iKorvaSurfaceCode, which follows
 * the global model version. Text detection runs from sKorvaUtf8ToAnsi through boKorvaIsUtf8 to
 * Utf16Length, which decodes strictly so that narrow text is seldom mistaken for UTF-8. Trimming
 * runs from the group through each surface to the KorvaTrimEntries template, with
 * boKorvaSurfEntryDefined deciding which end points go.
 */
#include "KorvaImport/korvaconv.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "KorvaImport/korvaimport.h"
#include "design/surfgen.h"
#include "foundation/geo.h"
#include "foundation/textstd.h"
#include "roadfile/sfconv.h"
#include "roadfile/sflegacy.h"

namespace {

// The number of UTF-16 units the UTF-8 bytes decode to; -1 when a sequence is invalid (a stray or
// missing continuation byte, an overlong form, a surrogate or a value above U+10FFFF).
long Utf16Length(const unsigned char* s, size_t n) {
  long units = 0;
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    size_t len = 0;
    unsigned long cp = 0;
    // The lead byte gives the sequence length and the top bits, and each continuation byte adds
    // six more. E2 82 AC starts with 2, becomes 0x82, then 0x20AC: three bytes, one unit.
    if (c < 0x80) {
      len = 1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return -1;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end does not
    // read past the buffer.
    if (i + len > n) return -1;
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Smallest value allowed for each length, indexed by len. C0 80 decodes to 0, below 0x80, and
    // is rejected as overlong.
    static constexpr unsigned long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    // Values from 0x10000 up take a surrogate pair in UTF-16.
    units += cp >= 0x10000 ? 2 : 1;
    i += len;
  }
  return units;
}

}  // namespace

SfCode iKorvaSurfaceCode(double surfaceNumber) {
  const double version = dKorvaModelVersion;
  // 8.2 has no exact binary form, hence the tolerant comparison. The version is 0.0 until a model
  // is open, which also selects the legacy conversion.
  if (version < 8.2 || boGeoEqual(version, 8.2)) return iSfConvCodeFromDouble(surfaceNumber);
  return iSfCodeFromDoubleEx(surfaceNumber, 1);
}

std::u16string KorvaToWide(std::string_view text) { return AnsiToWide(text); }
std::string KorvaToNarrow(std::u16string_view text) { return WideToAnsi(text); }

bool boKorvaIsUtf8(const char* text, size_t length) {
  if (!text) return false;
  const long units = Utf16Length(reinterpret_cast<const unsigned char*>(text), length);
  // A multi-byte character takes fewer units than bytes: "Gr\xC3\xB8" "ft" has 6 bytes and 5
  // units, while plain ASCII has equal counts and needs no conversion.
  return units >= 0 && static_cast<size_t>(units) < length;
}

const char* sKorvaUtf8ToAnsi(const char* text) {
  if (!text || !*text) return text;
  return boKorvaIsUtf8(text, std::strlen(text)) ? sSfConvUtf8ToAnsi(text) : text;
}

int iKorvaLayerTypeCode(int layerType) {
  switch (layerType) {
    case 1: return 50;
    case 2: return 51;
    case 3: return 52;
    case 11: return 60;
    case 12: return 61;
    case 13: return 62;
    case 21: return 70;
    case 22: return 71;
    case 23: return 72;
    // Type 40 shares the layer of type 29 but has no pavement position in
    // iKorvaPavementLayerIndex.
    case 29:
    case 40: return 73;
    case 30: return 2;
    case 50: return 10;
    default: return -2;
  }
}

int iKorvaPavementLayerIndex(int layerType) {
  // The place in this array is the position returned, so 13 gives 5; the order matters, and the
  // loop bound must match the length.
  static constexpr int kTypes[] = {1, 2, 3, 11, 12, 13, 21, 22, 23, 29};
  for (int i = 0; i < 10; ++i)
    if (kTypes[i] == layerType) return i;
  return -1;
}

int iKorvaSurfaceMainNumber(int number) {
  // The magnitude as unsigned, so that the smallest int has one too.
  const unsigned m = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
  // The sign is dropped: -1250 gives 12, 99 stays 99 and 100 gives 1.
  return static_cast<int>(m < 100 ? m : m / 100);
}

bool boKorvaValuesEq(double chainage, double width, double slope, double c, double w, double s) {
  return std::fabs(chainage - c) < kKorvaPointTol && std::fabs(width - w) < kKorvaPointTol &&
         std::fabs(slope - s) < kKorvaPointTol;
}

bool boKorvaValuesDefined(double chainage, double width, double slope) {
  return chainage > kSfDefinedAbove || width > kSfDefinedAbove || slope > kSfDefinedAbove;
}

bool boKorvaPointEq(const SfSurfPoint* p, double chainage, double width, double slope) {
  return p && boKorvaValuesEq(p->chainage, p->width, p->slope, chainage, width, slope);
}

bool boKorvaSurfEntryDefined(const SfSurfPoint* p) {
  return p && boKorvaValuesDefined(p->chainage, p->width, p->slope);
}

void vKorvaTrimSurfaceEntries(SfSurface* s) {
  KorvaTrimEntries(s, pSfSurfaceFirstPoint, pSfSurfaceLastPoint, vSfSurfaceRemovePoint, boKorvaSurfEntryDefined);
}

void vKorvaTrimSurfaceGroup(SfSurfGroup* g) {
  // Trimming removes points but not the surface itself, so stepping on from s stays valid.
  for (SfSurface* s = pSfSurfGroupFirstSurface(g); s; s = pSfSurfaceNext(s)) vKorvaTrimSurfaceEntries(s);
}
