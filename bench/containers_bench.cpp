// Speed of the pooled lists, the hash table and the settings store at the sizes the road database
// and the factory settings reach.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/hashtable.h"
#include "foundation/keystore.h"
#include "foundation/linklist.h"
#include "foundation/mempool.h"

namespace {

// Times each container through repeated full use inside the measured loop. The list benchmark sets
// up and tears down its own pool and list per iteration, so allocation and release count towards
// the time. The hash benchmark prepares its keyed objects once and rebuilds only the table. The
// settings benchmark keeps one store throughout and empties it at the start of each iteration
// before filling it and reading it back.
struct Point {
  DLinkNode link;
  float offset, height, arc;
  int code;
};

void BM_PooledListAppendAndFree(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    MemPool pool;
    vPoolInit(&pool, 16384);
    DLinkList list;
    vDLinkInit(&list, sizeof(Point), &pool);
    for (int i = 0; i < n; ++i) static_cast<Point*>(pDLinkAddObj(&list, nullptr, nullptr))->code = i;
    benchmark::DoNotOptimize(list.last);
    // The list was initialised with the address of this pool, so it is emptied while the pool
    // still exists.
    vDLinkFreeAll(&list);
    vPoolFree(&pool);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PooledListAppendAndFree)->Arg(1000)->Arg(100000);

void BM_HashInsertAndFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The longest key at the registered size, Sfile.RoadParam.4999, takes 20 characters plus the
  // terminator; snprintf would cut a key that did not fit.
  struct Obj {
    char key[32];
  };
  std::vector<Obj> objs(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) std::snprintf(objs[i].key, sizeof objs[i].key, "Sfile.RoadParam.%d", i);
  for (auto _ : state) {
    HashTable* t = HashCreate(0, 0, 0);
    for (Obj& o : objs) vHashInsert(t, &o);
    for (Obj& o : objs) benchmark::DoNotOptimize(pHashFind(t, o.key));
    vHashDestroy(&t);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HashInsertAndFind)->Arg(5000);

// Loading a factory-settings-sized store (sorted insertion) and looking every entry up.
void BM_KeysLoadAndLookup(benchmark::State& state) {
  const int sections = 24, perSection = static_cast<int>(state.range(0));
  KeyStore* own = KeysCreate();
  vKeysSelect(own);
  char key[16], section[16];
  for (auto _ : state) {
    vKeysClear();
    for (int s = 0; s < sections; ++s) {
      std::snprintf(section, sizeof section, "Section%d", s);
      for (int k = 0; k < perSection; ++k) {
        std::snprintf(key, sizeof key, "%d", k);
        vKeysAdd("Sfile", section, key, "value", nullptr);
      }
    }
    for (int s = 0; s < sections; ++s) {
      std::snprintf(section, sizeof section, "Section%d", s);
      for (int k = 0; k < perSection; ++k) {
        std::snprintf(key, sizeof key, "%d", k);
        benchmark::DoNotOptimize(sKeysGetValue("Sfile", section, key, nullptr));
      }
    }
  }
  vKeysDestroy(own);
  // One item is an add plus a lookup, so argument 20 gives 24 * 20 = 480 items per iteration.
  state.SetItemsProcessed(state.iterations() * sections * perSection);
}
BENCHMARK(BM_KeysLoadAndLookup)->Arg(20)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
