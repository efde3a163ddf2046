// The road database object: defaults, free and reset, the part life cycle over every slot, setters,
// the edited values, deep copy, commit-all and discard-all. The part types are stood in for by one
// counted test part registered through the per-type hooks, so every slot runs the same checks and
// leaks or shared objects show in the live set.
#include "roaddb/sfdb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct TestPart {
  int kind = 0;            // kind the hooks were given on create
  int value = 0;           // content that copies carry and compares test
  SfDb* owner = nullptr;   // database given to the last copy
  SfDb* adoptedBy = nullptr;
  int adoptedKind = -1;
  int commits = 0;         // times the committed hook ran
  int innerCommits = 0;    // times the inner-commit hook ran
  bool modified = false;   // own modified flag (the design data's)
  std::int64_t garbage = 0;
};

std::set<const TestPart*> gLive;  // every test part not yet freed

template <class T>
TestPart* P(T* part) {
  return reinterpret_cast<TestPart*>(part);
}
template <class T>
const TestPart* P(const T* part) {
  return reinterpret_cast<const TestPart*>(part);
}

template <class T>
T* MakePart(int value) {
  auto* p = new TestPart;
  p->value = value;
  gLive.insert(p);
  return reinterpret_cast<T*>(p);
}

template <class T>
SfPartHooks<T> TestHooks() {
  SfPartHooks<T> h;
  h.create = [](int kind) {
    T* part = MakePart<T>(0);
    P(part)->kind = kind;
    return part;
  };
  h.free = [](T** part) {
    if (!*part) return;
    TestPart* p = P(*part);
    EXPECT_EQ(gLive.erase(p), 1u) << "freed twice or never made";
    delete p;
    *part = nullptr;
  };
  h.copy = [](T* dst, const T* src, SfDb* owner) {
    P(dst)->value = P(src)->value;
    P(dst)->modified = P(src)->modified;
    P(dst)->owner = owner;
  };
  h.equal = [](const T* a, const T* b) { return P(a)->value == P(b)->value; };
  h.adopt = [](T* part, SfDb* db, int kind) {
    P(part)->adoptedBy = db;
    P(part)->adoptedKind = kind;
  };
  h.committed = [](T* part) {
    P(part)->commits++;
    P(part)->modified = false;
  };
  h.isModified = [](const T* part) { return P(part)->modified; };
  h.commitInner = [](T* part) { P(part)->innerCommits++; };
  h.poolGarbage = [](const T* part) { return P(part)->garbage; };
  return h;
}

// Installs the test hooks for every part type and puts the previous ones back afterwards.
class Db : public ::testing::Test {
 protected:
  void SetUp() override {
    gLive.clear();
    vSfDbUseParts();  // the list of parts has run, so that it does not replace the test hooks later
    std::apply([](auto*... t) { (Install(t), ...); }, Types{});
  }
  void TearDown() override {
    EXPECT_TRUE(gLive.empty()) << gLive.size() << " test parts leaked";
    std::apply([](auto*... t) { (Restore(t), ...); }, Types{});
  }

  using Types = std::tuple<SfAdmData*, SfHyperlinksData*, SfAlignLineSet*, SfSectParams*, SfSectTriangParams*,
                           SfLayerNameList*, SfMassTypeList*, SfTunnelBlockData*, SfDitchParam*, SfAnnotTypeList*,
                           SfSectionSet*, SfRoadDimParams*, RoadTypeParameters*, SfNrmParams*, SfSideBoundaries*,
                           SfSurfBorderLines*, SfChainData*, SfDesign*, SfTunnelData*, SfTunnelParamData*>;

  template <class T>
  static SfPartHooks<T>& Saved() {
    static SfPartHooks<T> saved;
    return saved;
  }
  template <class T>
  static void Install(T*) {
    Saved<T>() = gSfPartHooks<T>;
    gSfPartHooks<T> = TestHooks<T>();
  }
  template <class T>
  static void Restore(T*) {
    gSfPartHooks<T> = Saved<T>();
  }
};

// One slot with an edit copy, its operations taken through untyped wrappers.
struct EditedSlot {
  const char* name;
  int kind;
  std::function<void*(SfDb*)> get, edit, getEdit, current;
  std::function<void(SfDb*, void*)> set;
  std::function<void(SfDb*)> commit, discard;
};

template <class T>
EditedSlot MakeEditedSlot(const char* name, int kind, T* (*get)(const SfDb*), void (*set)(SfDb*, T*),
                          T* (*edit)(SfDb*), T* (*getEdit)(const SfDb*), T* (*current)(const SfDb*),
                          void (*commit)(SfDb*), void (*discard)(SfDb*)) {
  return {name,
          kind,
          [get](SfDb* db) { return static_cast<void*>(get(db)); },
          [edit](SfDb* db) { return static_cast<void*>(edit(db)); },
          [getEdit](SfDb* db) { return static_cast<void*>(getEdit(db)); },
          [current](SfDb* db) { return static_cast<void*>(current(db)); },
          [set](SfDb* db, void* p) { set(db, static_cast<T*>(p)); },
          commit,
          discard};
}

#define EDITED_SLOT(Name, kind)                                                                            \
  MakeEditedSlot(#Name, kind, pSfDbGet##Name, vSfDbSet##Name, pSfDbEdit##Name, pSfDbGet##Name##Edit,     \
                 pSfDbCurrent##Name, vSfDbCommit##Name, vSfDbDiscard##Name)

const std::vector<EditedSlot>& EditedSlots() {
  static const std::vector<EditedSlot> slots = {
      EDITED_SLOT(AlignLines, 0),      EDITED_SLOT(SectParams, 0),      EDITED_SLOT(LayerNames, 0),
      EDITED_SLOT(CsectMassTypes, 0),  EDITED_SLOT(LsectMassTypes, 1),  EDITED_SLOT(CsectAnnotTypes, 0),
      EDITED_SLOT(LsectAnnotTypes, 1), EDITED_SLOT(CrossSections, 0),   EDITED_SLOT(LongSections, 1),
      EDITED_SLOT(RoadDimParams, 0),   EDITED_SLOT(NrmParams, 0),       EDITED_SLOT(SideBoundaries, 0),
      EDITED_SLOT(SurfBorderLines, 0), EDITED_SLOT(ChainData, 0),       EDITED_SLOT(Design, 0),
      EDITED_SLOT(TunnelData, 0),      EDITED_SLOT(TunnelParamData, 0),
  };
  return slots;
}

// Every part pointer the database holds, committed and edit.
std::vector<const void*> PartPointers(const SfDb* db) {
  std::vector<const void*> out = {db->admData,         db->hyperlinks,     db->sectTriangParams,
                                  db->tunnelBlocks,    db->ditchParams,    db->roadTypeParams};
  for (const EditedSlot& s : EditedSlots()) {
    SfDb* d = const_cast<SfDb*>(db);
    out.push_back(s.get(d));
    out.push_back(s.getEdit(d));
  }
  return out;
}

// A database with every part present, committed and edited, and every value and field set.
SfDb* FullDb(int base) {
  SfDb* db = SfDbCreate();
  vSfDbSetPath(db, "/roads/e6.sfi");
  vSfDbSetMarket(db, "Nor");
  vSfDbSetGuid(db, "guid-" + std::to_string(base));
  db->docVersion = 2;
  db->dataVersion = 13;
  vSfDbSetAdmData(db, MakePart<SfAdmData>(base + 1));
  vSfDbSetHyperlinksData(db, MakePart<SfHyperlinksData>(base + 2));
  vSfDbSetSectTriangParams(db, MakePart<SfSectTriangParams>(base + 3));
  vSfDbSetRoadTypeParams(db, MakePart<RoadTypeParameters>(base + 4));
  pSfDbSetDitchParams(db, MakePart<SfDitchParam>(base + 5));
  P(pSfDbGetTunnelBlocks(db))->value = base + 6;
  int n = base + 10;
  for (const EditedSlot& s : EditedSlots()) {
    void* committed = s.get(db);
    if (!committed) {
      P(static_cast<SfAdmData*>(s.edit(db)))->value = n++;
      s.commit(db);
    } else {
      P(static_cast<SfAdmData*>(committed))->value = n++;
    }
    P(static_cast<SfAdmData*>(s.edit(db)))->value = n++;
  }
  vSfDbSetBuildMode(db, 1);
  vSfDbSetBuildModeEdit(db, 2);
  vSfDbSetCalcMode(db, 3);
  vSfDbSetCalcModeEdit(db, 0);
  vSfDbSetTunnelMode(db, 1);
  vSfDbSetTunnelModeEdit(db, 2);
  vSfDbSetCalcStandard(db, 4);
  vSfDbSetCalcStandardEdit(db, 5);
  vSfDbSetRedundantPointTol(db, 0.01);
  vSfDbSetRedundantPointTolEdit(db, 0.02);
  vSfDbSetCalcTheo(db, 3);
  vSfDbSetCalcPhys(db, 4);
  vSfDbSetRoadType(db, 2);
  vSfDbSetWorkArea(db, 1);
  const SfDbRange range{100.0, 900.0};
  vSfDbSetWorkAreaRange(db, &range);
  vSfDbSetChanged(db, 1);
  vSfDbSetFileTime(db, 1234);
  return db;
}

TEST_F(Db, NewDatabaseHoldsTheDefaults) {
  SfDb* db = SfDbCreate();
  ASSERT_NE(db, nullptr);
  EXPECT_NE(pSfDbGetSectParams(db), nullptr);
  EXPECT_NE(pSfDbGetTunnelBlocks(db), nullptr);
  EXPECT_EQ(gLive.size(), 2u);  // no other part
  for (const void* p : PartPointers(db)) {
    if (p != db->sectParams && p != db->tunnelBlocks) {
      EXPECT_EQ(p, nullptr);
    }
  }
  EXPECT_EQ(iSfDbGetCalcMode(db), 1);
  EXPECT_EQ(iSfDbGetBuildMode(db), 0);
  EXPECT_EQ(iSfDbGetTunnelMode(db), 0);
  EXPECT_EQ(iSfDbGetCalcStandard(db), 0);
  EXPECT_EQ(iSfDbGetCalcTheo(db), 1);
  EXPECT_EQ(iSfDbGetCalcPhys(db), 2);
  EXPECT_EQ(iSfDbGetRoadType(db), 0);
  EXPECT_DOUBLE_EQ(dSfDbGetRedundantPointTol(db), 0.001);
  EXPECT_EQ(iSfDbGetBuildModeEdit(db), kSfUndefined);
  EXPECT_EQ(iSfDbGetCalcModeEdit(db), kSfUndefined);
  EXPECT_EQ(iSfDbGetTunnelModeEdit(db), kSfUndefined);
  EXPECT_EQ(iSfDbGetCalcStandardEdit(db), kSfUndefined);
  EXPECT_EQ(dSfDbGetRedundantPointTolEdit(db), kSfUndefinedD);
  EXPECT_EQ(iSfDbGetDocVersion(db), -1);
  EXPECT_EQ(iSfDbGetDataVersion(db), 0);
  EXPECT_EQ(boSfDbIsChanged(db), 0);
  EXPECT_EQ(lSfDbGetChangeTime(db), 0);
  EXPECT_STREQ(sSfDbGetPath(db), "");
  EXPECT_STREQ(sSfDbGetMarket(db), "");
  EXPECT_EQ(SfDbGetGuid(db), "");
  EXPECT_EQ(pSfDbGetBimSchema(db), nullptr);
  EXPECT_EQ(GetDitchOffsetClName(), "Ditch_Offset_CL");
  vSfDbDelete(db);
}

TEST_F(Db, FreeMembersLeavesOnlyThePathAndResetKeepsPathAndGuid) {
  SfDb* db = FullDb(0);
  vSfDbFreeMembers(db);
  EXPECT_TRUE(gLive.empty());
  SfDb expected;
  std::memset(static_cast<void*>(&expected), 0, sizeof expected);
  std::strcpy(expected.path, "/roads/e6.sfi");
  EXPECT_EQ(std::memcmp(static_cast<void*>(db), static_cast<void*>(&expected), sizeof expected), 0);
  vSfDbDelete(db);

  db = FullDb(0);
  vSfDbReset(db);
  EXPECT_STREQ(sSfDbGetPath(db), "/roads/e6.sfi");
  EXPECT_EQ(SfDbGetGuid(db), "guid-0");
  EXPECT_STREQ(sSfDbGetMarket(db), "");
  EXPECT_EQ(iSfDbGetDataVersion(db), 0);
  EXPECT_EQ(iSfDbGetDocVersion(db), -1);
  EXPECT_EQ(iSfDbGetCalcMode(db), 1);
  EXPECT_EQ(iSfDbGetCalcModeEdit(db), kSfUndefined);
  EXPECT_EQ(iSfDbGetCalcTheo(db), 1);
  EXPECT_EQ(boSfDbIsChanged(db), 0);
  EXPECT_EQ(lSfDbGetFileTime(db), 0);
  EXPECT_EQ(gLive.size(), 2u);  // only the new SECTPARAMS block and tunnel-block object
  EXPECT_EQ(P(pSfDbGetSectParams(db))->value, 0);
  vSfDbDelete(db);
}

TEST_F(Db, LifeCycleOfEverySlot) {
  for (const EditedSlot& s : EditedSlots()) {
    SCOPED_TRACE(s.name);
    SfDb* db = SfDbCreate();
    s.set(db, nullptr);  // SECTPARAMS starts present (its setter frees it); every slot starts absent here
    const std::size_t base = gLive.size();  // the default parts of the other slots

    // Edit of an absent part: an empty part of the slot's kind, the same on the second call.
    auto* edit = static_cast<SfAdmData*>(s.edit(db));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(P(edit)->value, 0);
    EXPECT_EQ(P(edit)->kind, s.kind);
    EXPECT_EQ(s.edit(db), edit);
    EXPECT_EQ(s.getEdit(db), edit);
    EXPECT_EQ(s.current(db), edit);
    EXPECT_EQ(s.get(db), nullptr);
    P(edit)->value = 7;

    // Commit: the edit copy becomes the committed part and the database is marked changed.
    EXPECT_EQ(boSfDbIsChanged(db), 0);
    s.commit(db);
    EXPECT_EQ(s.get(db), edit);
    EXPECT_EQ(s.getEdit(db), nullptr);
    EXPECT_EQ(s.current(db), edit);
    EXPECT_EQ(boSfDbIsChanged(db), 1);
    EXPECT_EQ(iSfDbGetModified(db), 1);
    EXPECT_NE(lSfDbGetChangeTime(db), 0);
    EXPECT_EQ(P(edit)->adoptedBy, db);
    EXPECT_EQ(P(edit)->adoptedKind, s.kind);
    EXPECT_EQ(P(edit)->commits, 1);

    // Commit without an edit copy changes nothing.
    vSfDbSetChanged(db, 0);
    s.commit(db);
    EXPECT_EQ(s.get(db), edit);
    EXPECT_EQ(boSfDbIsChanged(db), 0);

    // Edit of a committed part: a copy for this database; discard drops it, the committed part stays.
    auto* copy = static_cast<SfAdmData*>(s.edit(db));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, edit);
    EXPECT_EQ(P(copy)->value, 7);
    EXPECT_EQ(P(copy)->owner, db);
    EXPECT_EQ(s.current(db), copy);
    s.discard(db);
    EXPECT_EQ(s.getEdit(db), nullptr);
    EXPECT_EQ(s.current(db), edit);
    EXPECT_EQ(gLive.size(), base + 1);  // only the committed part

    // Commit over a committed part frees the old one.
    P(static_cast<SfAdmData*>(s.edit(db)))->value = 8;
    s.commit(db);
    EXPECT_EQ(P(static_cast<SfAdmData*>(s.get(db)))->value, 8);
    EXPECT_EQ(gLive.count(P(edit)), 0u);
    vSfDbDelete(db);
    EXPECT_TRUE(gLive.empty());
  }
}

TEST_F(Db, SettersFreeOnlyWhereSaidAndNeverTheObjectTheyAreGiven) {
  using Part = SfAdmData;  // every slot holds test parts; one type stands for them here
  struct Setter {
    const char* name;
    std::function<Part*(SfDb*)> get;
    std::function<void(SfDb*, Part*)> set;
    bool freesPrevious;
  };
  auto as = [](auto* p) { return reinterpret_cast<Part*>(p); };
  const Setter setters[] = {
      {"SectParams", [&](SfDb* db) { return as(pSfDbGetSectParams(db)); },
       [](SfDb* db, Part* p) { vSfDbSetSectParams(db, reinterpret_cast<SfSectParams*>(p)); }, true},
      {"SectTriangParams", [&](SfDb* db) { return as(pSfDbGetSectTriangParams(db)); },
       [](SfDb* db, Part* p) { vSfDbSetSectTriangParams(db, reinterpret_cast<SfSectTriangParams*>(p)); }, true},
      {"RoadTypeParams", [&](SfDb* db) { return as(pSfDbGetRoadTypeParams(db)); },
       [](SfDb* db, Part* p) { vSfDbSetRoadTypeParams(db, reinterpret_cast<RoadTypeParameters*>(p)); }, true},
      {"AdmData", [&](SfDb* db) { return pSfDbGetAdmData(db); }, vSfDbSetAdmData, false},
      {"LayerNames", [&](SfDb* db) { return as(pSfDbGetLayerNames(db)); },
       [](SfDb* db, Part* p) { vSfDbSetLayerNames(db, reinterpret_cast<SfLayerNameList*>(p)); }, false},
      {"TunnelBlocks", [&](SfDb* db) { return as(pSfDbGetTunnelBlocks(db)); },
       [](SfDb* db, Part* p) { pSfDbSetTunnelBlocks(db, reinterpret_cast<SfTunnelBlockData*>(p)); }, false},
  };
  for (const Setter& s : setters) {
    SCOPED_TRACE(s.name);
    SfDb* db = SfDbCreate();
    Part* original = s.get(db);  // a default part or null
    Part* a = MakePart<Part>(1);
    Part* b = MakePart<Part>(2);
    s.set(db, a);
    if (original) {
      EXPECT_EQ(gLive.count(P(original)), s.freesPrevious ? 0u : 1u);
    }
    s.set(db, a);  // the object it already holds: kept
    ASSERT_EQ(gLive.count(P(a)), 1u);
    EXPECT_EQ(s.get(db), a);
    s.set(db, b);
    EXPECT_EQ(gLive.count(P(a)), s.freesPrevious ? 0u : 1u);
    EXPECT_EQ(s.get(db), b);
    if (!s.freesPrevious) {  // the caller kept them
      gSfPartHooks<Part>.free(&a);
      gSfPartHooks<Part>.free(&original);
    }
    vSfDbDelete(db);
  }
}

TEST_F(Db, RoadTypeParamsCopySetter) {
  SfDb* db = SfDbCreate();
  RoadTypeParameters* own = MakePart<RoadTypeParameters>(5);
  vSfDbSetRoadTypeParams(db, own);
  EXPECT_EQ(pSfDbSetRoadTypeParamsCopy(db, own), own);  // its own record: kept, not freed first
  EXPECT_EQ(P(own)->value, 5);

  RoadTypeParameters* other = MakePart<RoadTypeParameters>(6);
  const std::size_t live = gLive.size();
  RoadTypeParameters* copy = pSfDbSetRoadTypeParamsCopy(db, other);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, other);
  EXPECT_EQ(P(copy)->value, 6);
  EXPECT_EQ(gLive.size(), live);  // the held record went, its copy came
  EXPECT_EQ(pSfDbSetRoadTypeParamsCopy(db, nullptr), nullptr);
  EXPECT_EQ(pSfDbGetRoadTypeParams(db), nullptr);
  gSfPartHooks<RoadTypeParameters>.free(&other);
  vSfDbDelete(db);
}

TEST_F(Db, ASlotHoldingOneObjectTwiceFreesItOnce) {
  SfDb* db = SfDbCreate();
  SfLayerNameList* list = pSfDbEditLayerNames(db);
  vSfDbSetLayerNames(db, list);  // committed and edit are now one object
  vSfDbCommitLayerNames(db);
  EXPECT_EQ(pSfDbGetLayerNames(db), list);
  EXPECT_EQ(pSfDbGetLayerNamesEdit(db), nullptr);

  db->layerNamesEdit = list;
  vSfDbDiscardLayerNames(db);  // the committed part stays
  EXPECT_EQ(pSfDbGetLayerNames(db), list);
  EXPECT_EQ(gLive.count(P(list)), 1u);

  db->sectParamsEdit = db->sectParams;
  vSfDbSetSectParams(db, MakePart<SfSectParams>(3));  // the old block is still the edit copy: kept
  vSfDbDiscardAll(db);
  vSfDbDelete(db);
}

TEST_F(Db, EditedValues) {
  struct Value {
    const char* name;
    std::function<double(SfDb*)> get, edit, getEdit, current;
    std::function<void(SfDb*, double)> set, setEdit;
    std::function<void(SfDb*)> commit, discard;
    double unset;
  };
#define INT_VALUE(Name)                                                                              \
  Value {                                                                                            \
    #Name, [](SfDb* db) { return double(iSfDbGet##Name(db)); },                                      \
        [](SfDb* db) { return double(iSfDbEdit##Name(db)); },                                        \
        [](SfDb* db) { return double(iSfDbGet##Name##Edit(db)); },                                   \
        [](SfDb* db) { return double(iSfDbCurrent##Name(db)); },                                     \
        [](SfDb* db, double v) { vSfDbSet##Name(db, int(v)); },                                      \
        [](SfDb* db, double v) { vSfDbSet##Name##Edit(db, int(v)); }, vSfDbCommit##Name,             \
        vSfDbDiscard##Name, double(kSfUndefined)                                                       \
  }
  const Value values[] = {
      INT_VALUE(BuildMode), INT_VALUE(CalcMode), INT_VALUE(TunnelMode), INT_VALUE(CalcStandard),
      {"RedundantPointTol", dSfDbGetRedundantPointTol,
       [](SfDb* db) {
         vSfDbEditRedundantPointTol(db);
         return dSfDbGetRedundantPointTolEdit(db);
       },
       dSfDbGetRedundantPointTolEdit, dSfDbCurrentRedundantPointTol, vSfDbSetRedundantPointTol,
       vSfDbSetRedundantPointTolEdit, vSfDbCommitRedundantPointTol, vSfDbDiscardRedundantPointTol, kSfUndefinedD},
  };
#undef INT_VALUE
  for (const Value& v : values) {
    SCOPED_TRACE(v.name);
    SfDb* db = SfDbCreate();
    v.set(db, 2);
    v.commit(db);  // unset edit value: the committed value stays, nothing is marked
    EXPECT_EQ(v.get(db), 2);
    EXPECT_EQ(boSfDbIsChanged(db), 0);
    EXPECT_EQ(v.current(db), 2);
    EXPECT_EQ(v.edit(db), 2);  // copies the committed value
    v.setEdit(db, 3);
    EXPECT_EQ(v.edit(db), 3);  // a set edit value stays
    EXPECT_EQ(v.current(db), 3);
    EXPECT_EQ(v.get(db), 2);
    v.discard(db);
    EXPECT_EQ(v.getEdit(db), v.unset);
    EXPECT_EQ(v.current(db), 2);
    v.setEdit(db, 4);
    v.commit(db);
    EXPECT_EQ(v.get(db), 4);
    EXPECT_EQ(v.getEdit(db), v.unset);
    EXPECT_EQ(boSfDbIsChanged(db), 0);  // values commit without marking
    vSfDbDelete(db);
  }
}

TEST_F(Db, CopyEqualsTheSourceAndSharesNothing) {
  for (int withEdits : {0, 1}) {
    SCOPED_TRACE(withEdits);
    SfDb* src = FullDb(100);
    P(pSfDbGetDesign(src))->modified = true;
    SfDb* dst = FullDb(500);  // whatever dst held goes
    vSfDbSetGuid(dst, "other");
    vSfDbCopy(dst, src, withEdits);

    EXPECT_TRUE(boSfDbEqual(dst, src, withEdits));
    EXPECT_STREQ(sSfDbGetPath(dst), sSfDbGetPath(src));
    EXPECT_EQ(iSfDbGetDocVersion(dst), 2);
    EXPECT_EQ(iSfDbGetModified(dst), 1);
    EXPECT_EQ(lSfDbGetFileTime(dst), 1234);
    EXPECT_EQ(lSfDbGetChangeTime(dst), lSfDbGetChangeTime(src));
    EXPECT_EQ(SfDbGetGuid(dst), "guid-100");
    EXPECT_EQ(boSfDbIsChanged(dst), 1);
    EXPECT_EQ(P(pSfDbGetAlignLines(dst))->owner, dst);
    EXPECT_NE(pSfDbGetTunnelBlocks(dst), pSfDbGetTunnelBlocks(src));
    EXPECT_EQ(P(pSfDbGetTunnelBlocks(dst))->value, 106);
    if (!withEdits) {
      for (const EditedSlot& s : EditedSlots()) EXPECT_EQ(s.getEdit(dst), nullptr) << s.name;
      EXPECT_EQ(iSfDbGetBuildModeEdit(dst), kSfUndefined);
      EXPECT_EQ(iSfDbGetCalcModeEdit(dst), kSfUndefined);
      EXPECT_EQ(dSfDbGetRedundantPointTolEdit(dst), kSfUndefinedD);
      EXPECT_FALSE(boSfDbEqual(dst, src, 1));
    }

    // No part object is held by both.
    std::set<const void*> held;
    for (const void* p : PartPointers(src))
      if (p) held.insert(p);
    for (const void* p : PartPointers(dst)) {
      if (p) {
        EXPECT_EQ(held.count(p), 0u);
      }
    }

    vSfDbDelete(src);
    vSfDbDelete(dst);
    EXPECT_TRUE(gLive.empty());
  }
}

TEST_F(Db, CopyOfAnEmptiedDatabaseHasNoDefaultParts) {
  SfDb* src = SfDbCreate();
  vSfDbFreeMembers(src);
  SfDb* dst = FullDb(0);
  vSfDbCopy(dst, src, 1);
  EXPECT_TRUE(boSfDbEqual(dst, src, 1));
  EXPECT_EQ(pSfDbGetSectParams(dst), nullptr);
  EXPECT_EQ(pSfDbGetTunnelBlocks(dst), nullptr);
  vSfDbCopy(dst, dst, 1);  // onto itself: nothing happens
  vSfDbDelete(src);
  vSfDbDelete(dst);
}

TEST_F(Db, EqualSeesContentValuesAndEdits) {
  SfDb* a = FullDb(0);
  SfDb* b = SfDbCreate();
  vSfDbCopy(b, a, 1);
  ASSERT_TRUE(boSfDbEqual(a, b, 1));
  P(pSfDbGetChainDataEdit(b))->value++;
  EXPECT_TRUE(boSfDbEqual(a, b, 0));
  EXPECT_FALSE(boSfDbEqual(a, b, 1));
  P(pSfDbGetChainData(b))->value++;
  EXPECT_FALSE(boSfDbEqual(a, b, 0));
  vSfDbCopy(b, a, 0);
  vSfDbSetWorkArea(b, 0);
  EXPECT_FALSE(boSfDbEqual(a, b, 0));
  vSfDbCopy(b, a, 0);
  SfDitchParam* ditch = pSfDbGetDitchParams(b);
  pSfDbSetDitchParams(b, nullptr);
  EXPECT_FALSE(boSfDbEqual(a, b, 0));
  gSfPartHooks<SfDitchParam>.free(&ditch);
  vSfDbDelete(a);
  vSfDbDelete(b);
}

TEST_F(Db, CommitAllAndDiscardAll) {
  SfDb* db = FullDb(0);
  std::vector<void*> edits;
  for (const EditedSlot& s : EditedSlots()) edits.push_back(s.getEdit(db));
  P(pSfDbGetDesignEdit(db))->modified = true;
  vSfDbSetChanged(db, 0);
  vSfDbCommitAll(db);
  for (size_t i = 0; i < EditedSlots().size(); ++i) {
    const EditedSlot& s = EditedSlots()[i];
    EXPECT_EQ(s.get(db), edits[i]) << s.name;
    EXPECT_EQ(s.getEdit(db), nullptr) << s.name;
  }
  EXPECT_EQ(P(pSfDbGetDesign(db))->innerCommits, 1);  // after the design data itself was committed
  EXPECT_FALSE(P(pSfDbGetDesign(db))->modified);      // cleared by its commit
  EXPECT_EQ(iSfDbGetBuildMode(db), 2);
  EXPECT_EQ(iSfDbGetCalcMode(db), 0);
  EXPECT_DOUBLE_EQ(dSfDbGetRedundantPointTol(db), 0.02);
  EXPECT_EQ(iSfDbGetCalcStandardEdit(db), kSfUndefined);
  EXPECT_EQ(boSfDbIsChanged(db), 1);
  vSfDbDelete(db);

  db = FullDb(0);
  std::vector<void*> committed;
  for (const EditedSlot& s : EditedSlots()) committed.push_back(s.get(db));
  vSfDbSetChanged(db, 1);
  const std::size_t live = gLive.size();
  vSfDbDiscardAll(db);
  EXPECT_EQ(gLive.size(), live - EditedSlots().size());
  for (size_t i = 0; i < EditedSlots().size(); ++i) EXPECT_EQ(EditedSlots()[i].get(db), committed[i]);
  EXPECT_EQ(iSfDbGetTunnelModeEdit(db), kSfUndefined);
  EXPECT_EQ(dSfDbGetRedundantPointTolEdit(db), kSfUndefinedD);
  EXPECT_EQ(iSfDbGetTunnelMode(db), 1);
  EXPECT_EQ(boSfDbIsChanged(db), 1);  // discarding does not touch the mark
  vSfDbDiscardAll(nullptr);
  vSfDbDelete(db);
}

TEST_F(Db, MarksAndTheDesignDataModifiedFlag) {
  SfDb* db = SfDbCreate();
  vSfDbSetChanged(db, 0);
  EXPECT_NE(lSfDbGetChangeTime(db), 0);  // stamped whatever the value
  EXPECT_EQ(iSfDbGetModified(db), 0);
  P(pSfDbEditDesign(db))->modified = true;
  vSfDbSetDesign(db, pSfDbGetDesignEdit(db));
  db->designEdit = nullptr;
  EXPECT_EQ(db->changed, 0);
  EXPECT_EQ(boSfDbIsChanged(db), 1);  // through the committed design data's own flag
  vSfDbSetModified(db, 1);
  EXPECT_EQ(db->changed, 0);
  EXPECT_EQ(iSfDbGetModified(db), 1);
  EXPECT_EQ(boSfDbCalcOrBuildModeIs1(db), 1);
  vSfDbSetCalcMode(db, 0);
  EXPECT_EQ(boSfDbCalcOrBuildModeIs1(db), 0);
  vSfDbSetBuildMode(db, 1);
  EXPECT_EQ(boSfDbCalcOrBuildModeIs1(db), 1);
  vSfDbDelete(db);
}

TEST_F(Db, TextsAreCutToTheirFields) {
  SfDb* db = SfDbCreate();
  const std::string longPath(300, 'p');
  vSfDbSetPath(db, longPath.c_str());
  EXPECT_EQ(std::string(sSfDbGetPath(db)), longPath.substr(0, 256));
  vSfDbSetMarket(db, "Norway-Sweden");
  EXPECT_STREQ(sSfDbGetMarket(db), "Norway-Sw");
  vSfDbSetGuid(db, "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  vSfDbSetGuid(db, "short");  // reuses the longer buffer
  EXPECT_EQ(SfDbGetGuid(db), "short");
  vSfDbSetGuid(db, "");
  EXPECT_EQ(db->guid, nullptr);
  SfDbRange r{};
  EXPECT_EQ(pSfDbGetWorkAreaRange(&r, db), &r);
  EXPECT_EQ(r.start, 0.0);
  vSfDbDelete(db);
}

TEST_F(Db, CompactSectionsRebuildsTheSetsAndGarbageSumsThePools) {
  SfDb* db = FullDb(0);
  vSfDbDiscardAll(db);
  SfSectionSet* cross = pSfDbGetCrossSections(db);
  SfSectionSet* lng = pSfDbGetLongSections(db);
  P(cross)->garbage = 100;
  P(lng)->garbage = 20;
  P(pSfDbGetAlignLines(db))->garbage = 3;
  EXPECT_EQ(lSfDbGetMemPoolGarbage(db), 123);
  const int crossValue = P(cross)->value;
  vSfDbCompactSections(db);
  EXPECT_NE(pSfDbGetCrossSections(db), cross);
  EXPECT_EQ(P(pSfDbGetCrossSections(db))->value, crossValue);
  EXPECT_EQ(P(pSfDbGetLongSections(db))->adoptedKind, 1);  // stored through its slot: mode 1
  EXPECT_EQ(lSfDbGetMemPoolGarbage(db), 3);
  vSfDbDelete(db);
}

TEST_F(Db, ATypeWithoutHooksHasNoParts) {
  gSfPartHooks<SfSectParams> = {};
  gSfPartHooks<SfTunnelBlockData> = {};
  gSfPartHooks<SfChainData> = {};
  SfDb* db = SfDbCreate();
  EXPECT_EQ(pSfDbGetSectParams(db), nullptr);
  EXPECT_EQ(pSfDbGetTunnelBlocks(db), nullptr);
  EXPECT_EQ(pSfDbEditChainData(db), nullptr);
  vSfDbCommitChainData(db);
  EXPECT_EQ(boSfDbIsChanged(db), 0);
  vSfDbDelete(db);
}

// The ready-made hooks of a class part: construction, copy assignment, operator==, delete.
struct Block {
  std::vector<int> rows;  // owned content
  bool operator==(const Block&) const = default;
};

TEST(SfClassPartHooks, MakeCopyCompareAndFreeAClass) {
  const SfPartHooks<Block> h = SfClassPartHooks<Block>();
  Block* a = h.create(0);
  Block* b = h.create(0);
  a->rows = {1, 2, 3};
  ASSERT_NE(h.equal, nullptr);
  EXPECT_FALSE(h.equal(a, b));
  h.copy(b, a, nullptr);
  EXPECT_TRUE(h.equal(a, b));
  h.free(&a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b->rows.size(), 3u);
  h.free(&b);
  h.free(&b);  // null: nothing
}

}  // namespace
