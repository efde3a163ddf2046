// The dotted-key settings store.
//
// A store holds (key, value, tag) entries whose key joins a file, a section and a key name as
// "%s.%s.%s". Entries and all their texts live in the store's own memory pool; a hash table on the key
// text serves lookups, and the entry list keeps the order that enumerations follow. With the
// sorted-insert flag (set on creation) a new entry goes behind every entry whose key does not sort
// after it, so a section's numbered keys enumerate in numeric order. A key is stored once per add:
// duplicates stay side by side and lookups give the first. Keys are held and looked up in full; a key
// name (the third part) of more than 255 characters is never found.
//
// One store is current at a time and every operation but create, select and destroy works on it. The
// first store of the process becomes the default and current store, and its creator gets null back.
// Texts handed out by lookups and enumerations belong to the store and live until it is cleared.
// Without a current store, lookups give empty texts, enumerations false, and changes do nothing.
#pragma once

#include "foundation/linklist.h"

struct KeyStore;

struct KeyEntry {
  SLinkNode link;  // next entry of the store's list
  char* key;       // "file.section.key" in the store's pool
  char* value;     // value text in the pool, "" when none was given
  char* tag;       // tag text in the pool, "" when none was given
};

KeyStore* KeysCreate();
void vKeysSelect(KeyStore* store);
void vKeysClear();
void vKeysDestroy(KeyStore* store);
KeyStore* pKeysSetSorted(int flag);
void vKeysAdd(const char* file, const char* section, const char* key, const char* value, const char* tag);
const char* sKeysGetValue(const char* file, const char* section, const char* key, const char** tag);
bool boKeysFindFirst(const char* file, const char* section, const char** rest, const char** value,
                     const char** tag);
bool boKeysFindNext(const char** rest, const char** value, const char** tag);
int iKeysCompare(const char* a, const char* b);
KeyEntry* pKeysNewSortedEntry(KeyStore* store, const char* key);
char* sKeysPoolCopy(char** field, const char* text);
