// Hash table of object pointers keyed by a field inside each object.
//
// The table never owns the objects, only its chain nodes, which come from the table's own memory pool
// (16384-byte chunks) and return with it. The key lies at keyOffset inside every stored object; its
// kind says how to read it: 0 a zero-terminated string inside the object, -1 a pointer to a
// zero-terminated string, 2 a 16-bit value, 4 a 32-bit value, any other n > 0 n raw bytes. Lookups pass
// the key itself (for kind -1 the text, not a pointer to it). The bucket count is always odd; a
// bucket chain keeps its nodes in insertion order, so among equal keys the first inserted is found.
#pragma once

#include <cstdint>

#include "foundation/mempool.h"

struct HashNode {
  HashNode* next;  // next node of the bucket chain
  void* obj;       // the stored object
};

struct HashTable {
  int32_t keyOffset;    // where the key lies inside each object
  int32_t keyKind;      // 0 inline string, -1 string pointer, 2, 4 or n raw bytes
  int32_t bucketCount;  // number of buckets, always odd
  MemPool pool;         // chain nodes
  HashNode** buckets;   // bucketCount chain heads, in the same allocation behind the table
};

HashTable* HashCreate(int buckets, int keyOffset, int keyKind);
void vHashInsert(HashTable* table, void* obj);
HashNode* pHashAddNode(HashTable* table, int bucket, void* obj);
void* pHashFind(const HashTable* table, const void* key);
HashNode* pHashFindNode(const HashTable* table, const void* key, int* bucket);
void vHashRemove(HashTable* table, const void* obj);
void vHashUnlinkNode(HashNode** bucketHead, HashNode* node);
void vHashClear(HashTable* table);
void vHashDestroy(HashTable** table);
int iHashChainLength(const HashTable* table, int bucket);
// Bucket of a key of the given kind: for kind 0 key is the string itself, for kind -1 the address of
// a string pointer (as it lies inside an object), otherwise the address of the value or bytes.
int iHashKeyBucket(const HashTable* table, int kind, const void* key);
unsigned iHashString(const char* text);
unsigned iHashBytes(const void* bytes, int n);
int iHashShowStatistics(const HashTable* table);
