// Tunnel blocks, block inserts and the block placed at a road chainage.
#include "design/tunnelblock.h"

#include <algorithm>
#include <new>
#include <utility>

#include "design/tunneldata.h"
#include "foundation/str.h"
#include "roaddb/sfdb.h"

namespace {

// Keeps reusable blocks of tunnel and works out where their inserts lie along the road. The
// stations of a block count from the block itself, and adding the chainage of an insert gives road
// chainages. The queries at the end walk the insert list in its order and look each block up by
// name. PlaceBlockAt moves the stations of a copy, so the listed block stays local and can serve
// several inserts. That rests on a block owning its tunnel data: copies are deep, and moves hand
// the pointer over.
constexpr double kCoverBefore = 0.000001;  // an insert covers this much before its first station
constexpr double kCoverAfter = 0.00001;    // and this much after its last
// Larger than both cover margins, so these extra chainages fall outside what the insert itself
// covers.
constexpr double kEndMargin = 0.0011;      // extra chainages outside a block's end stations

// "%f" in the C locale.
std::string FormatF(double value) {
  char buf[64];
  return sStrFormatWithSep(value, 1, 6, '.', buf, sizeof buf);
}

}  // namespace

// The road database holds one block object from creation on; a copy takes the two lists.
SfPartHooks<SfTunnelBlockData> SfTunnelBlockDataPartHooks() {
  return SfClassPartHooks<SfTunnelBlockData>();
}

// ---- SfTunnelBlock ----

SfTunnelBlock::SfTunnelBlock(std::string name) : name_(std::move(name)) {}

// The members start from their defaults, so Assign finds no tunnel data here and creates a
// separate object when other has some.
SfTunnelBlock::SfTunnelBlock(const SfTunnelBlock& other) { Assign(other); }

SfTunnelBlock::SfTunnelBlock(SfTunnelBlock&& other) noexcept
    : name_(std::move(other.name_)), templateChain_(other.templateChain_), tunnelData_(other.tunnelData_) {
  // Without this both destructors would free the same tunnel data.
  other.tunnelData_ = nullptr;
}

SfTunnelBlock& SfTunnelBlock::operator=(const SfTunnelBlock& other) {
  Assign(other);
  return *this;
}

SfTunnelBlock& SfTunnelBlock::operator=(SfTunnelBlock&& other) noexcept {
  if (this == &other) return *this;
  // The old data must go before the pointer is overwritten, or it would leak. The self check above
  // keeps this from freeing the data about to be taken over.
  vSfTunnelDataFree(&tunnelData_);
  name_ = std::move(other.name_);
  templateChain_ = other.templateChain_;
  tunnelData_ = other.tunnelData_;
  other.tunnelData_ = nullptr;
  return *this;
}

SfTunnelBlock::~SfTunnelBlock() { vSfTunnelDataFree(&tunnelData_); }

void SfTunnelBlock::Assign(const SfTunnelBlock& other) {
  if (this == &other) return;
  name_ = other.name_;
  templateChain_ = other.templateChain_;
  if (!other.tunnelData_) {
    vSfTunnelDataFree(&tunnelData_);
    return;
  }
  // Tunnel data already held is overwritten in place; a new object is made only when there is
  // none.
  if (!tunnelData_) tunnelData_ = SfTunnelDataCreate();
  if (!tunnelData_) throw std::bad_alloc();
  vSfTunnelDataCopy(tunnelData_, other.tunnelData_);
}

void SfTunnelBlock::SetTunnelData(SfTunnelData* td) {
  if (td != tunnelData_) vSfTunnelDataFree(&tunnelData_);
  tunnelData_ = td;
}

double SfTunnelBlock::FirstChain() const {
  const SfTunnelSection* s = pSfTunnelSectGetFirst(tunnelData_);
  return s ? dSfTunnelSectGetChain(s) : 0.0;
}

double SfTunnelBlock::LastChain() const {
  const SfTunnelSection* s = pSfTunnelSectGetLast(tunnelData_);
  return s ? dSfTunnelSectGetChain(s) : 0.0;
}

void SfTunnelBlock::ShiftChains(double delta) {
  for (SfTunnelSection* s = pSfTunnelSectGetFirst(tunnelData_); s; s = pSfTunnelSectGetNext(s))
    vSfTunnelSectSetChain(s, dSfTunnelSectGetChain(s) + delta);
}

// ---- the lists ----

int32_t SfTunnelBlockList::IndexOf(const SfTunnelBlock* block) const {
  // Compares addresses, not contents: a copy of a listed block gives -1.
  for (size_t i = 0; i < items_.size(); ++i)
    if (&items_[i] == block) return static_cast<int32_t>(i);
  return -1;
}

SfTunnelBlock* SfTunnelBlockList::FindOrAdd(const std::string& name) {
  if (SfTunnelBlock* b = Find(name)) return b;
  SfTunnelBlock block(name);
  SfTunnelData* td = SfTunnelDataCreate();
  if (!td) throw std::bad_alloc();
  // The block owns td before push_back, so td is freed with it if the list cannot grow.
  block.SetTunnelData(td);
  items_.push_back(std::move(block));
  return &items_.back();
}

std::string SfTunnelBlockList::UniqueName(const std::string& base) const {
  if (!Find(base)) return base;
  // With "T" taken, k = 1 tries "T_0.500000" and k = 2 tries "T_1.000000".
  for (int k = 1;; ++k) {
    std::string name = base + "_" + FormatF(0.5 * k);
    if (!Find(name)) return name;
  }
}

void SfTunnelBlockList::Sort() {
  // Bytes decide, so "B10" comes before "B2". Sorting moves the elements, so a pointer taken
  // earlier may show another block afterwards.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const SfTunnelBlock& a, const SfTunnelBlock& b) { return a.Name() < b.Name(); });
}

SfTunnelBlockInsert* SfTunnelBlockInsertList::Add(double chainage, const std::string& name) {
  items_.emplace_back(chainage, name);
  return &items_.back();
}

bool SfTunnelBlockInsertList::RenameBlock(const std::string& oldName, const std::string& newName) {
  bool any = false;
  for (SfTunnelBlockInsert& e : items_)
    if (e.NameRef() == oldName) {
      e.SetName(newName);
      any = true;
    }
  return any;
}

// Inserts at equal chainage keep their order, which matters because PlaceBlockAt takes the first
// one that covers a chainage.
void SfTunnelBlockInsertList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const SfTunnelBlockInsert& a, const SfTunnelBlockInsert& b) {
    return a.Chain() < b.Chain();
  });
}

// ---- SfTunnelBlockData ----

SfTunnelBlockData& SfTunnelBlockData::operator=(const SfTunnelBlockData& other) {
  if (this == &other) return *this;
  blocks_.Assign(other.blocks_);
  inserts_.Assign(other.inserts_);
  return *this;
}

SfTunnelBlock* SfTunnelBlockData::PlaceBlockAt(double chainage) {
  const SfTunnelBlock* block = nullptr;
  const std::string* blockName = nullptr;
  for (const SfTunnelBlockInsert& e : inserts_.Items()) {
    // A run of inserts of one block looks it up once.
    if (!blockName || *blockName != e.NameRef()) {
      block = blocks_.Find(e.NameRef());
      blockName = &e.NameRef();
    }
    if (!block) continue;
    const double ci = e.Chain();
    // A block with stations from 0 to 50 inserted at 1200 covers 1199.999999 to 1250.00001. If
    // another insert starts at 1250, that chainage goes to whichever comes first in the list.
    if (block->FirstChain() + ci - kCoverBefore <= chainage && chainage <= ci + block->LastChain() + kCoverAfter) {
      placed_ = *block;
      placed_.ShiftChains(ci);
      return &placed_;
    }
  }
  return nullptr;
}

std::string SfTunnelBlockData::MissingBlockNames() const {
  std::string text;
  std::vector<const std::string*> listed;
  for (const SfTunnelBlockInsert& e : inserts_.Items()) {
    const std::string& name = e.NameRef();
    if (name.empty() || blocks_.Find(name)) continue;
    if (std::any_of(listed.begin(), listed.end(), [&](const std::string* n) { return *n == name; })) continue;
    if (!text.empty()) text += ", ";
    text += name;
    listed.push_back(&name);
  }
  return text;
}

std::string SfTunnelBlockData::OverlappingInserts() const {
  std::string text;
  bool endSet = false;
  double end = 0.0;
  for (const SfTunnelBlockInsert& e : inserts_.Items()) {
    const SfTunnelBlock* block = blocks_.Find(e.NameRef());
    if (!block) continue;
    const double ci = e.Chain();
    // A block ending at 150 followed by one starting at 140 gives an entry such as "B (140.000000
    // )"; a start at exactly 150 is no overlap.
    if (endSet && block->FirstChain() + ci < end) {
      if (!text.empty()) text += ", ";
      text += e.NameRef() + " (" + FormatF(ci) + " )";
    }
    // The end is replaced even if an earlier block reaches further, so an insert is compared only
    // with the last one before it whose block was found. The result therefore depends on the list
    // order.
    end = block->LastChain() + ci;
    endSet = true;
  }
  return text;
}

std::vector<double> SfTunnelBlockData::BlockSectionChains() const {
  std::vector<double> out;
  for (const SfTunnelBlockInsert& e : inserts_.Items()) {
    const SfTunnelBlock* block = blocks_.Find(e.NameRef());
    if (!block || !block->TunnelData()) continue;
    const double ci = e.Chain();
    const SfTunnelSection* first = pSfTunnelSectGetFirst(block->TunnelData());
    const SfTunnelSection* last = pSfTunnelSectGetLast(block->TunnelData());
    for (const SfTunnelSection* s = first; s; s = pSfTunnelSectGetNext(s)) {
      const double v = dSfTunnelSectGetChain(s) + ci;
      // Stations 0, 20 and 50 inserted at 1200 give 1199.9989, 1200, 1220, 1250.0011, 1250, so the
      // result is not in ascending order. A single station counts as the first and gets only the
      // chainage before it.
      if (s == first)
        out.push_back(v - kEndMargin);
      else if (s == last)
        out.push_back(v + kEndMargin);
      out.push_back(v);
    }
  }
  return out;
}
