/*
 * Chained hashing of caller-owned objects by a key read out of each object at a fixed offset. An
 * insert reads that key, hashes it to a bucket and appends a node to the chain; a lookup hashes
 * the caller's key by the same rule and compares it with the key read afresh from each object in
 * the chain. A stored object must therefore stay alive with its key unchanged until it is removed
 * or the table is cleared. Chain nodes share one pool, so clearing or destroying the table
 * releases them all together.
 */
#include "foundation/hashtable.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/str.h"
#include "foundation/message.h"

namespace {

constexpr int kDefaultBuckets = 8191;
constexpr uint64_t kNodeChunk = 16384;

// Where the key of obj lies, in the form a lookup passes it (for kind -1 the text itself).
const void* KeyOf(const HashTable* table, const void* obj) {
  const char* field = static_cast<const char*>(obj) + table->keyOffset;
  if (table->keyKind == -1) {
    const char* text;
    std::memcpy(&text, field, sizeof text);
    // A null text pointer counts as the empty string, which also hashes to 0, so hashing and
    // comparing agree for such objects.
    return text ? text : "";
  }
  return field;
}

// The kind under which a lookup key is hashed: strings are passed inline.
int LookupKind(const HashTable* table) { return table->keyKind < 1 ? 0 : table->keyKind; }

// Both sides arrive in lookup form, so kind -1 compares the texts and not the pointers. Raw keys
// are compared byte for byte, including any padding inside them.
bool KeyEquals(const HashTable* table, const void* stored, const void* key) {
  if (table->keyKind < 1) return std::strcmp(static_cast<const char*>(stored), static_cast<const char*>(key)) == 0;
  return std::memcmp(stored, key, static_cast<size_t>(table->keyKind)) == 0;
}

}  // namespace

// Shifts in four bits per byte and folds the top four bits back down, so h stays below 2^28 and
// the next shift loses nothing. "ab" gives 97, then 97 * 16 + 98 = 1650. Bytes above 127 are added
// as negative numbers; reading them as unsigned would change the buckets.
unsigned iHashBytes(const void* bytes, int n) {
  const auto* p = static_cast<const signed char*>(bytes);
  uint32_t h = 0;
  for (int i = 0; i < n; ++i) {
    h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(p[i]));
    const uint32_t g = h & 0xF0000000u;
    if (g) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

unsigned iHashString(const char* text) {
  if (!text) return 0;
  return iHashBytes(text, static_cast<int>(std::strlen(text)));
}

int iHashKeyBucket(const HashTable* table, int kind, const void* key) {
  if (!table || table->bucketCount <= 0) return 0;
  uint32_t h;
  if (kind == 0) {
    h = iHashString(static_cast<const char*>(key));
  } else if (kind == -1) {
    const char* text;
    std::memcpy(&text, key, sizeof text);
    h = iHashString(text);
  } else if (kind == 2) {
    uint16_t v;
    // Copied rather than dereferenced, because a key inside an object need not be aligned for its
    // type.
    std::memcpy(&v, key, sizeof v);
    h = v;
  } else if (kind == 4) {
    uint32_t v;
    std::memcpy(&v, key, sizeof v);
    h = v;
  } else {
    h = iHashBytes(key, kind);
  }
  return static_cast<int>(h % static_cast<uint32_t>(table->bucketCount));
}

// An even count drops by one, so 1000 becomes 999, and zero or a negative count takes the default.
HashTable* HashCreate(int buckets, int keyOffset, int keyKind) {
  if (buckets <= 0)
    buckets = kDefaultBuckets;
  else if (buckets % 2 == 0)
    buckets -= 1;
  if (buckets <= 0) buckets = 1;
  // One zeroed block holds the table and its bucket heads: every chain starts empty, and a single
  // free releases both.
  const size_t bytes = sizeof(HashTable) + sizeof(HashNode*) * static_cast<size_t>(buckets);
  auto* table = static_cast<HashTable*>(std::calloc(1, bytes));
  if (!table) {
    iMsgWarning("Out of mem");
    return nullptr;
  }
  table->keyOffset = keyOffset;
  table->keyKind = keyKind;
  table->bucketCount = buckets;
  vPoolInit(&table->pool, kNodeChunk);
  if (!table->pool.lock) {
    std::free(table);
    iMsgWarning("Out of mem");
    return nullptr;
  }
  table->buckets = reinterpret_cast<HashNode**>(reinterpret_cast<char*>(table) + sizeof(HashTable));
  return table;
}

// Appending at the tail keeps equal keys in insertion order, at the cost of walking the whole
// chain. The node's next is not written here, so the chain's end relies on the pool delivering
// zeroed memory.
HashNode* pHashAddNode(HashTable* table, int bucket, void* obj) {
  if (!table || bucket < 0 || bucket >= table->bucketCount) return nullptr;
  auto* node = static_cast<HashNode*>(pPoolAlloc(&table->pool, sizeof(HashNode)));
  if (!node) return nullptr;
  node->obj = obj;
  HashNode** link = &table->buckets[bucket];
  while (*link) link = &(*link)->next;
  *link = node;
  return node;
}

void vHashInsert(HashTable* table, void* obj) {
  if (!table || !obj) return;
  pHashAddNode(table, iHashKeyBucket(table, LookupKind(table), KeyOf(table, obj)), obj);
}

// bucket is filled even when the key is not found, but stays untouched when table or key is null.
HashNode* pHashFindNode(const HashTable* table, const void* key, int* bucket) {
  if (!table || !key) return nullptr;
  const int b = iHashKeyBucket(table, LookupKind(table), key);
  if (bucket) *bucket = b;
  for (HashNode* n = table->buckets[b]; n; n = n->next)
    if (KeyEquals(table, KeyOf(table, n->obj), key)) return n;
  return nullptr;
}

void* pHashFind(const HashTable* table, const void* key) {
  HashNode* node = pHashFindNode(table, key, nullptr);
  return node ? node->obj : nullptr;
}

// Walking the links instead of the nodes lets the head be removed like any other node. The node's
// memory stays in the pool until the table is cleared or destroyed.
void vHashUnlinkNode(HashNode** bucketHead, HashNode* node) {
  if (!bucketHead || !node) return;
  for (HashNode** link = bucketHead; *link; link = &(*link)->next) {
    if (*link == node) {
      *link = node->next;
      return;
    }
  }
}

// The match is by key and not by address: among equal keys the first inserted node goes.
void vHashRemove(HashTable* table, const void* obj) {
  if (!table || !obj) return;
  int bucket = 0;
  HashNode* node = pHashFindNode(table, KeyOf(table, obj), &bucket);
  if (node) vHashUnlinkNode(&table->buckets[bucket], node);
}

void vHashClear(HashTable* table) {
  if (!table) return;
  // Read before the pool is freed, so that the fresh pool gets the same chunk size.
  const uint64_t chunkSize = table->pool.chunkSize;
  vPoolFree(&table->pool);
  vPoolInit(&table->pool, chunkSize);
  std::memset(table->buckets, 0, sizeof(HashNode*) * static_cast<size_t>(table->bucketCount));
}

void vHashDestroy(HashTable** table) {
  if (!table || !*table) return;
  // The pool lies inside the table's block and must be released before it.
  vPoolFree(&(*table)->pool);
  std::free(*table);
  *table = nullptr;
}

int iHashChainLength(const HashTable* table, int bucket) {
  if (!table || bucket < 0 || bucket >= table->bucketCount) return 0;
  int n = 0;
  for (const HashNode* node = table->buckets[bucket]; node; node = node->next) ++n;
  return n;
}

int iHashShowStatistics(const HashTable* table) {
  if (!table) return 0;
  static constexpr int kLimits[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 40, 100, 1000, 10000, 100000};
  constexpr int kLimitCount = sizeof kLimits / sizeof kLimits[0];
  int counts[kLimitCount] = {};
  int total = 0;
  int used = 0;
  for (int b = 0; b < table->bucketCount; ++b) {
    const int len = iHashChainLength(table, b);
    total += len;
    if (len > 0) ++used;
    // Each bucket is counted once, in the first row whose limit reaches its length: a chain of 9
    // falls in the row for 10.
    for (int i = 0; i < kLimitCount; ++i) {
      if (kLimits[i] >= len) {
        ++counts[i];
        break;
      }
    }
  }
  thread_local char text[2048];
  char line[128];
  sStrFormatTo(text, sizeof text, "Hash statistics:\nTable size:%d\nTotal:%d\n", table->bucketCount, total);
  for (int i = 0; i < kLimitCount; ++i) {
    sStrFormatTo(line, sizeof line, "%5d- %d\n", kLimits[i], counts[i]);
    sStrAppend(text, line, sizeof text);
  }
  // The average covers occupied buckets only; an empty table skips it, which avoids dividing by
  // zero.
  if (used > 0) {
    sStrFormatTo(line, sizeof line, "Average chain %.2lf\n", static_cast<double>(total) / used);
    sStrAppend(text, line, sizeof text);
  }
  sStrFormatTo(line, sizeof line, "Slots used %.2lf%%", used * 100.0 / table->bucketCount);
  sStrAppend(text, line, sizeof text);
  iMsgInfo(text);
  return 0;
}
