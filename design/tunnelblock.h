// Tunnel blocks: named, reusable pieces of tunnel, each with tunnel data of its own whose station
// chainages are local to the block, and block inserts that place a block along the road at a chainage.
// The road database holds one SfTunnelBlockData from creation on: the block list (TUNNELBLOCKS), the
// insert list (TUNNELBLOCKINSERTS) and the placed block, the copy of a block moved to the road chainages
// of an insert that the cross-section calculation asks for at a section's chainage.
//
// Invariants:
// - A block owns its tunnel data (may be null); copies of a block are deep, and destroying a block
//   frees its tunnel data. Handing a block new tunnel data frees the object it held before.
// - Both lists keep their elements in insertion order until sorted. Block names stay distinct because
//   the readers add blocks through FindOrAdd; nothing else checks them.
// - Element pointers from the lists stay valid until the list is changed. The placed block is
//   overwritten by the next successful placement and is never copied with the object.
// - Index operations ignore an index out of range: EraseAt does nothing, InsertAt inserts nothing and
//   gives null, At gives null, Remove gives false.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

template <class T>
struct SfPartHooks;

struct SfTunnelData;

class SfTunnelBlock {
 public:
  explicit SfTunnelBlock(std::string name = {});
  SfTunnelBlock(const SfTunnelBlock& other);
  SfTunnelBlock(SfTunnelBlock&& other) noexcept;
  SfTunnelBlock& operator=(const SfTunnelBlock& other);
  SfTunnelBlock& operator=(SfTunnelBlock&& other) noexcept;
  ~SfTunnelBlock();

  // Name and TEMPLATECHAIN copied; the tunnel data deep-copied, or freed when other has none.
  void Assign(const SfTunnelBlock& other);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  SfTunnelData* TunnelData() const { return tunnelData_; }
  // Takes ownership of td; the object held before is freed (unless it is td itself).
  void SetTunnelData(SfTunnelData* td);
  double TemplateChain() const { return templateChain_; }
  void SetTemplateChain(double value) { templateChain_ = value; }

  // Chainage of the first (last) station of the tunnel data; 0.0 without tunnel data or stations.
  double FirstChain() const;
  double LastChain() const;
  // Adds delta to the chainage of every station (rotations stay where they are).
  void ShiftChains(double delta);

 private:
  std::string name_;                    // the block's name, the key of its inserts
  double templateChain_ = 0.0;          // TEMPLATECHAIN, stored and saved only
  SfTunnelData* tunnelData_ = nullptr;  // owned; stations in block-local chainages
};

class SfTunnelBlockInsert {
 public:
  SfTunnelBlockInsert() = default;
  SfTunnelBlockInsert(double chainage, std::string name) : chainage_(chainage), name_(std::move(name)) {}
  void Assign(const SfTunnelBlockInsert& other) { *this = other; }

  std::string Name() const { return name_; }
  const std::string& NameRef() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  double Chain() const { return chainage_; }
  void SetChain(double chainage) { chainage_ = chainage; }

 private:
  double chainage_ = 0.0;  // road chainage that the block's local chainage 0 goes to
  std::string name_;       // name of the inserted block
};

namespace sftunnel {

// The list shape shared by blocks and inserts: a vector in insertion order, elements found by name.
template <class T>
class NamedList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  T* At(int i) { return InRange(i) ? &items_[static_cast<size_t>(i)] : nullptr; }
  const T* At(int i) const { return InRange(i) ? &items_[static_cast<size_t>(i)] : nullptr; }
  void EraseAt(int i) {
    if (InRange(i)) items_.erase(items_.begin() + i);
  }
  bool Remove(int i) {
    if (!InRange(i)) return false;
    EraseAt(i);
    return true;
  }
  void Clear() { items_.clear(); }
  // The first element whose name is exactly name; null when none is.
  T* Find(const std::string& name) {
    for (T& e : items_)
      if (KeyOf(e) == name) return &e;
    return nullptr;
  }
  const T* Find(const std::string& name) const { return const_cast<NamedList*>(this)->Find(name); }
  // A copy of e at position i (0 up to the count); null, and nothing inserted, for another i.
  T* InsertAt(const T& e, int i) {
    if (i < 0 || i > Count()) return nullptr;
    return &*items_.insert(items_.begin() + i, e);
  }
  void Assign(const NamedList& other) { *this = other; }
  std::vector<T>& Items() { return items_; }
  const std::vector<T>& Items() const { return items_; }

 protected:
  static const std::string& KeyOf(const SfTunnelBlock& b) { return b.Name(); }
  static const std::string& KeyOf(const SfTunnelBlockInsert& e) { return e.NameRef(); }
  bool InRange(int i) const { return i >= 0 && i < Count(); }

  std::vector<T> items_;
};

}  // namespace sftunnel

class SfTunnelBlockList : public sftunnel::NamedList<SfTunnelBlock> {
 public:
  // The 0-based position of the element at that address; -1 when it is none of the list's.
  int32_t IndexOf(const SfTunnelBlock* block) const;
  // The block of that name, else a new block of that name with new empty tunnel data, appended.
  SfTunnelBlock* FindOrAdd(const std::string& name);
  // base when no block has that name, else the first of base + "_" + "%f" of 0.5, 1.0, 1.5, ... free.
  std::string UniqueName(const std::string& base) const;
  // Ascending name, byte order (a name before the longer names it begins).
  void Sort();
};

class SfTunnelBlockInsertList : public sftunnel::NamedList<SfTunnelBlockInsert> {
 public:
  SfTunnelBlockInsert* Add(double chainage, const std::string& name);
  // Every insert of oldName gets newName; true when any did.
  bool RenameBlock(const std::string& oldName, const std::string& newName);
  void Sort();  // ascending chainage, stable
};

class SfTunnelBlockData {
 public:
  SfTunnelBlockData() = default;
  SfTunnelBlockData(const SfTunnelBlockData& other) { Assign(other); }
  // Copies the block and insert lists; the placed block stays as it is.
  SfTunnelBlockData& operator=(const SfTunnelBlockData& other);
  void Assign(const SfTunnelBlockData& other) { *this = other; }

  SfTunnelBlockList& Blocks() { return blocks_; }
  const SfTunnelBlockList& Blocks() const { return blocks_; }
  SfTunnelBlockInsertList& Inserts() { return inserts_; }
  const SfTunnelBlockInsertList& Inserts() const { return inserts_; }
  SfTunnelBlock* FindBlock(const std::string& name) { return blocks_.Find(name); }
  const SfTunnelBlock* FindBlock(const std::string& name) const { return blocks_.Find(name); }
  SfTunnelBlock& PlacedBlock() { return placed_; }
  void SetPlacedBlock(SfTunnelBlock block) { placed_ = std::move(block); }

  // The block of the first insert (list order) that covers the road chainage, copied into the placed
  // block with its stations moved by the insert's chainage; null when no insert covers it (the placed
  // block then keeps what it held). An insert covers c from FirstChain + ci - 0.000001 to
  // LastChain + ci + 0.00001.
  SfTunnelBlock* PlaceBlockAt(double chainage);
  // The names of inserted blocks the block list lacks, each once, joined by ", ".
  std::string MissingBlockNames() const;
  // "name (chainage )" of every insert whose block starts before the previous inserted block ends.
  std::string OverlappingInserts() const;
  // Road chainages of the stations of every inserted block, the ends doubled 0.0011 outside.
  std::vector<double> BlockSectionChains() const;

 private:
  SfTunnelBlockList blocks_;        // TUNNELBLOCKS
  SfTunnelBlockInsertList inserts_; // TUNNELBLOCKINSERTS
  SfTunnelBlock placed_;            // the block placed last; empty name and no data at first
};

SfPartHooks<SfTunnelBlockData> SfTunnelBlockDataPartHooks();  // how the road database holds this part
