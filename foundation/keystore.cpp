#include "foundation/keystore.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/hashtable.h"
#include "foundation/mempool.h"
#include "foundation/str.h"

struct KeyStore {
  SLinkList entries;   // KeyEntry objects from the pool, in enumeration order
  HashTable* hash;     // entries by key text (kind -1: the entry points to its key)
  std::string prefix;  // "file.section." of the enumeration under way
  KeyEntry* cursor;    // entry last visited by the enumeration, null when none is under way
  MemPool pool;        // entries and all their texts
  int sorted;          // 1: new entries are inserted in key order, 0: appended
};

namespace {

constexpr uint64_t kPoolChunk = 8192;
constexpr size_t kMaxKeyName = 255;
constexpr size_t kLongKey = 254;

KeyStore* gDefault = nullptr;  // first store of the process
KeyStore* gCurrent = nullptr;  // store the operations work on
char gEmpty[1] = "";           // shared empty text for values and tags that could not be stored

const char* OrEmpty(const char* text) { return text ? text : ""; }

// "a.b.c" (or "a.b." for a null c) without any cut: short keys stay on the stack.
class JoinedKey {
 public:
  JoinedKey(const char* a, const char* b, const char* c) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    const size_t la = std::strlen(a), lb = std::strlen(b), lc = c ? std::strlen(c) : 0;
    len_ = la + lb + lc + 2;
    if (len_ < sizeof local_) {
      text_ = local_;
    } else {
      heap_.resize(len_);
      text_ = heap_.data();
    }
    std::memcpy(text_, a, la);
    text_[la] = '.';
    std::memcpy(text_ + la + 1, b, lb);
    text_[la + 1 + lb] = '.';
    if (lc) std::memcpy(text_ + la + lb + 2, c, lc);
    text_[len_] = '\0';
  }
  JoinedKey(const JoinedKey&) = delete;
  JoinedKey& operator=(const JoinedKey&) = delete;
  const char* text() const { return text_; }
  size_t length() const { return len_; }

 private:
  char local_[344];
  std::string heap_;
  char* text_;
  size_t len_;
};

char* PoolCopy(KeyStore* store, char** field, const char* text) {
  text = OrEmpty(text);
  const size_t n = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(pPoolAlloc(&store->pool, n));
  if (!copy) return nullptr;
  std::memcpy(copy, text, n);
  *field = copy;
  return copy;
}

KeyEntry* Next(const KeyEntry* e) { return static_cast<KeyEntry*>(pSLinkGetNext(e)); }

KeyEntry* Lookup(const KeyStore* store, const char* file, const char* section, const char* key) {
  const JoinedKey joined(file, section, key);
  return static_cast<KeyEntry*>(pHashFind(store->hash, joined.text()));
}

void SetOut(const char** out, const char* text) {
  if (out) *out = text;
}

bool NoMatch(const char** rest, const char** value, const char** tag) {
  SetOut(rest, "");
  SetOut(value, "");
  SetOut(tag, "");
  return false;
}

void ClearStore(KeyStore* store) {
  vHashClear(store->hash);
  vSLinkFreeAll(&store->entries);
  vPoolFree(&store->pool);
  store->cursor = nullptr;
  store->prefix.clear();
}

// Moves the cursor from e on to the first entry that matches the enumeration prefix.
bool Advance(KeyStore* store, KeyEntry* e, const char** rest, const char** value, const char** tag) {
  const char* prefix = store->prefix.c_str();
  const size_t n = store->prefix.size();
  while (e && std::strncmp(e->key, prefix, n) != 0) e = Next(e);
  store->cursor = e;
  if (!e) return NoMatch(rest, value, tag);
  SetOut(rest, e->key + n);
  SetOut(value, e->value);
  SetOut(tag, e->tag);
  return true;
}

// Length of the run of digits that ends text (of length n).
size_t TrailingDigits(const char* text, size_t n) {
  size_t d = 0;
  while (d < n && text[n - 1 - d] >= '0' && text[n - 1 - d] <= '9') ++d;
  return d;
}

// Character i of text laid into a field of width chars: the part before the trailing digits at the
// start, the digits right-aligned at the end, blanks between.
unsigned char FieldChar(const char* text, size_t n, size_t digits, size_t width, size_t i) {
  const size_t head = n - digits;
  if (i < head) return static_cast<unsigned char>(text[i]);
  if (i >= width - digits) return static_cast<unsigned char>(text[head + (i - (width - digits))]);
  return ' ';
}

}  // namespace

int iKeysCompare(const char* a, const char* b) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  const size_t na = std::strlen(a), nb = std::strlen(b);
  if (na >= kLongKey || nb >= kLongKey) return 1;
  if (na == 0) return -1;
  if (nb == 0) return 1;
  const size_t da = TrailingDigits(a, na), db = TrailingDigits(b, nb);
  if (da == 0 || db == 0) return std::strcmp(a, b);
  const size_t width = na > nb ? na : nb;
  for (size_t i = 0; i < width; ++i) {
    const unsigned char ca = FieldChar(a, na, da, width, i), cb = FieldChar(b, nb, db, width, i);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

KeyStore* KeysCreate() {
  auto* store = new (std::nothrow) KeyStore{};
  if (!store) return nullptr;
  vPoolInit(&store->pool, kPoolChunk);
  store->hash = HashCreate(0, offsetof(KeyEntry, key), -1);
  if (!store->hash) {
    vPoolFree(&store->pool);
    delete store;
    return nullptr;
  }
  vSLinkInit(&store->entries, sizeof(KeyEntry), &store->pool);
  store->sorted = 1;
  if (!gDefault) {
    gDefault = gCurrent = store;
    return nullptr;
  }
  return store;
}

void vKeysSelect(KeyStore* store) { gCurrent = store ? store : gDefault; }

void vKeysClear() {
  if (!gCurrent) return;
  ClearStore(gCurrent);
  vPoolInit(&gCurrent->pool, kPoolChunk);
}

void vKeysDestroy(KeyStore* store) {
  if (store == gDefault) store = nullptr;  // the default store goes only through null
  KeyStore* victim = store ? store : gDefault;
  if (!victim) return;
  gCurrent = victim;
  ClearStore(victim);
  vHashDestroy(&victim->hash);
  delete victim;
  if (store) {
    gCurrent = gDefault;
  } else {
    gDefault = nullptr;
    gCurrent = nullptr;
  }
}

KeyStore* pKeysSetSorted(int flag) {
  if (!gCurrent) return nullptr;
  gCurrent->sorted = flag;
  return gCurrent;
}

KeyEntry* pKeysNewSortedEntry(KeyStore* store, const char* key) {
  if (!store) return nullptr;
  KeyEntry* prev = nullptr;
  for (KeyEntry* e = static_cast<KeyEntry*>(store->entries.first); e; e = Next(e)) {
    if (iKeysCompare(e->key, key) > 0) break;
    prev = e;
  }
  return static_cast<KeyEntry*>(pSLinkAddObjAfter(&store->entries, prev, nullptr));
}

char* sKeysPoolCopy(char** field, const char* text) {
  if (!gCurrent || !field) return nullptr;
  return PoolCopy(gCurrent, field, text);
}

void vKeysAdd(const char* file, const char* section, const char* key, const char* value, const char* tag) {
  KeyStore* store = gCurrent;
  if (!store) return;
  const JoinedKey joined(file, section, OrEmpty(key));
  KeyEntry* e = store->sorted ? pKeysNewSortedEntry(store, joined.text())
                              : static_cast<KeyEntry*>(pSLinkAddObj(&store->entries, nullptr, nullptr));
  if (!e) return;
  if (!PoolCopy(store, &e->key, joined.text())) {
    vSLinkDeleteObj(&store->entries, e);
    return;
  }
  vHashInsert(store->hash, e);
  if (!PoolCopy(store, &e->value, value)) e->value = gEmpty;
  if (!PoolCopy(store, &e->tag, tag)) e->tag = gEmpty;
}

const char* sKeysGetValue(const char* file, const char* section, const char* key, const char** tag) {
  key = OrEmpty(key);
  if (std::strlen(key) > kMaxKeyName) return "";
  KeyStore* store = gCurrent;
  if (store) {
    if (const KeyEntry* e = Lookup(store, file, section, key)) {
      SetOut(tag, e->tag);
      return e->value;
    }
    if (OrEmpty(file)[0] == '\0') {
      // Try the file names the store holds, each run of one name once.
      std::vector<char> word;
      std::string tried;
      for (const KeyEntry* e = static_cast<KeyEntry*>(store->entries.first); e; e = Next(e)) {
        const size_t n = std::strlen(e->key) + 1;
        if (word.size() < n) word.resize(n);
        const char* cursor = e->key;
        sStrNextField(word.data(), static_cast<int>(n), &cursor, '.');
        if (word[0] == '\0' || tried == word.data()) continue;
        tried = word.data();
        const KeyEntry* hit = Lookup(store, word.data(), section, key);
        if (hit && hit->value[0] != '\0') {
          SetOut(tag, hit->tag);
          return hit->value;
        }
      }
    }
  }
  SetOut(tag, "");
  return "";
}

bool boKeysFindFirst(const char* file, const char* section, const char** rest, const char** value,
                     const char** tag) {
  KeyStore* store = gCurrent;
  if (!store) return NoMatch(rest, value, tag);
  const JoinedKey prefix(file, section, nullptr);
  store->prefix.assign(prefix.text(), prefix.length());
  return Advance(store, static_cast<KeyEntry*>(store->entries.first), rest, value, tag);
}

bool boKeysFindNext(const char** rest, const char** value, const char** tag) {
  KeyStore* store = gCurrent;
  if (!store || !store->cursor) return NoMatch(rest, value, tag);
  return Advance(store, Next(store->cursor), rest, value, tag);
}
