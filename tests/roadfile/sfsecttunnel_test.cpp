// The tunnel-data section: its lines, the package standard and surface blocks, reading in file order,
// and the common reader that stops at a tunnel block.
#include "roadfile/sfsecttunnel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design/tunnelblock.h"
#include "design/tunneldata.h"
#include "support/sfdoc.h"

namespace {

using vnt_test::SfDocTest;

// Saves tunnel data and tunnel blocks to files and loads them back, checking the exact text one
// way and the resulting lists the other. Tests build their data in the fixture's database or hand
// raw section lines to Load, then look at the saved text with Has or at the lists through Read and
// Outline. One test goes below the database and drives the shared item reader directly on an open
// document. Pointers into the data are fetched anew after a load, since loading replaces the
// lists.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TunnelTest : public SfDocTest {
 protected:
  SfTunnelData* Data() {
    // The data is created on the first call and handed to the database, so later calls in a test
    // add to the same record.
    if (!pSfDbGetTunnelData(db_)) vSfDbSetTunnelData(db_, SfTunnelDataCreate());
    return pSfDbGetTunnelData(db_);
  }
  const SfTunnelData* Read() const { return pSfDbGetTunnelData(db_); }
};

// Builds one of each item, compares the whole block of text in one piece so that an extra or moved
// line fails, then loads the file and checks the same items.
TEST_F(TunnelTest, WritesStationsRotationsAndPackages) {
  SfTunnelData* td = Data();
  SfTunnelSection* s = pSfTunnelSectNew(td, nullptr);
  s->chainage = 100.0;
  vSfTunnelSectSetName(s, "T 1");
  pSfTunnelSectNew(td, nullptr)->chainage = 50.0;  // no name; file order kept
  SfTunnelRotation* r = pSfTunnelRotNew(td, nullptr);
  r->chainage = 75.5;
  r->code = 10100;
  r->value = -0.25;
  SfTunnelPackage* bare = pSfTunnelPkgNewNamed(td, "bare");
  // A new package comes with a standard, as the use of st below relies on. Removing it here gives
  // the case where only the package line is written.
  vSfTunnelPkgFreeStd(bare, pSfTunnelPkgGetStd(bare));
  SfTunnelPackage* p = pSfTunnelPkgNewNamed(td, "T 1");
  SfTunnelStd* st = pSfTunnelPkgGetStd(p);
  vSfTunnelStdSetDescr(st, "T9 5");
  st->totalWidth = 9.5;
  st->verticalRight = 1;
  // The layer id made from 1 and 30 is written as code 301, the second number followed by the
  // first.
  SfTunnelSurface* surf = pSfTunnelSurfAdd(p, lSfLayerIdMake(1, 30));
  SfTunnelPoint* straight = pSfTunnelPtNew(surf, nullptr);
  vSfTunnelPtSetAll(straight, 10100, -4.5f, 0.25f, 0.0, 2);
  // The attribute is not among the values set in one go, yet it ends up as the last number of the
  // point's row, the 7 after the flags 2.
  vSfTunnelPtSetAttr(straight, 7);
  vSfTunnelPtSetAll(pSfTunnelPtNew(surf, nullptr), 10200, 0.0f, 6.5f, 5.25, 0);

  const std::string text = Saved("all.sfi");
  // Names of packages are quoted only where they need it, so bare stands plain and "T 1" in
  // quotes, while a section's name is quoted even when it is empty.
  EXPECT_TRUE(Has(text,
                  "INTERPOLMETHOD 1\r\nROADBEDLAYERNO -2\r\n:TUNNELSECTION 100.0000 \"T 1\"\r\n"
                  ":TUNNELSECTION 50.0000 \"\"\r\n:TUNNELROTATION 75.5000 10100 -0.2500\r\n"
                  ":TUNNELPACKAGE bare\r\n:TUNNELPACKAGE \"T 1\"\r\n:TUNNELSTANARD\r\nDESCR \"T9 5\"\r\n"
                  "TOTALWIDTH 9.500\r\nLANEWIDTH 0.000\r\nCENTREDISTHR 0.000\r\nCENTREHEIGHTWR 0.000\r\n"
                  "WALLRADIUS 0.000\r\nCENTREHEIGHTHR 0.000\r\nHANGRADIUS 0.000\r\nVERTICALSIDE 0 1\r\n"
                  ":TUNNELSURFACES 301\r\nSTARTTYPE 0\r\n 10100 -4.5000 0.2500 0.0000 2 7\r\n"
                  " 10200 0.0000 6.5000 5.2500 0 0\r\n"))
      << text;

  SaveAndLoad("back.sfi");
  const SfTunnelPackage* b = pSfTunnelPkgGetFirst(Read());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pSfTunnelPkgGetStd(b), nullptr);  // no standard block: none
  const SfTunnelPackage* t1 = pSfTunnelPkgGetNext(b);
  EXPECT_STREQ(sSfTunnelPkgGetName(t1), "T 1");
  EXPECT_STREQ(sSfTunnelStdGetDescr(pSfTunnelPkgGetStd(t1)), "T9 5");
  EXPECT_EQ(pSfTunnelPkgGetStd(t1)->verticalRight, 1);
  EXPECT_EQ(dSfTunnelSectGetChain(pSfTunnelSectGetLast(Read())), 50.0);  // file order
  EXPECT_STREQ(sSfTunnelSectGetName(pSfTunnelSectGetFirst(Read())), "T 1");
  const SfTunnelPoint* pt = pSfTunnelPtGetFirst(pSfTunnelSurfGetFirst(t1));
  ASSERT_NE(pt, nullptr);
  EXPECT_EQ(pt->radius, 0.0);  // a straight element
  EXPECT_EQ(pt->flags, 2);
  EXPECT_EQ(pt->attribute, 7);
  // The second point keeps its radius of 5.25, next to the zero of the first, so the radius is
  // read for each row on its own.
  EXPECT_EQ(pSfTunnelPtGetNext(pt)->radius, 5.25);
}

// Writes the same surface twice with different values, since which keys appear depends on the
// start type and on values being set.
TEST_F(TunnelTest, SurfaceKeysAreWrittenByTheirConditions) {
  SfTunnelPackage* p = pSfTunnelPkgNewNamed(Data(), "p");
  SfTunnelSurface* s = pSfTunnelSurfAdd(p, lSfLayerIdMake(1, 31));
  s->clipLayer = lSfLayerIdMake(2, 5);
  s->rotationMethod = 2;
  s->start = SfSurfStart{1, 3.0f, 1.5f, 0.25f, 0.0f};
  EXPECT_TRUE(Has(Saved("one.sfi"),
                  ":TUNNELSURFACES 311\r\nCLIPLAYER 52\r\nROTATIONMETHOD 2\r\nSTARTTYPE 1\r\n"
                  "STARTLAYERNOOREXTRALINE 3.0000\r\nSTARTPCODE2 1.5000\r\nSTARTXOFFSET 0.2500\r\n"));
  // With 0 as the first part of the id the clip layer counts as not set, and a rotation method of
  // 0 is left out too. STARTTYPE therefore follows the surface line directly.
  s->clipLayer = lSfLayerIdMake(0, 5);
  s->rotationMethod = 0;
  // The 1.5 is still set, but start type 2 writes no STARTPCODE2. The zero x offset is dropped as
  // well, so STARTYOFFSET comes straight after the layer line.
  s->start = SfSurfStart{2, 4.0f, 1.5f, 0.0f, -0.5f};
  EXPECT_TRUE(Has(Saved("two.sfi"),
                  ":TUNNELSURFACES 311\r\nSTARTTYPE 2\r\nSTARTLAYERNOOREXTRALINE 4.0000\r\nSTARTYOFFSET -0.5000\r\n"));
}

// Packages with their standard width and surfaces with their point codes, in list order.
std::string Outline(const SfTunnelData* td) {
  // Gives the data as one line of text, so a test can compare contents and order at once. New data
  // holding packages a and b and method 3 gives "i3 r-2 pkg:a pkg:b ".
  std::string out = fmt::format("i{} r{} ", td->interpolMethod, td->roadBedLayerNo);
  for (const SfTunnelSection* s = pSfTunnelSectGetFirst(td); s; s = pSfTunnelSectGetNext(s))
    out += fmt::format("sect{}:{} ", s->chainage, sSfTunnelSectGetName(s));
  for (const SfTunnelRotation* r = pSfTunnelRotGetFirst(td); r; r = pSfTunnelRotGetNext(r))
    out += fmt::format("rot{}/{}/{} ", r->chainage, r->code, r->value);
  for (const SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p)) {
    out += fmt::format("pkg:{}", sSfTunnelPkgGetName(p));
    // The brackets appear only for a package that has a standard, which tells a missing standard
    // from one with default values.
    if (const SfTunnelStd* st = pSfTunnelPkgGetStd(p))
      out += fmt::format("[{} {} {}{}]", sSfTunnelStdGetDescr(st), st->totalWidth, st->verticalLeft, st->verticalRight);
    out += " ";
    for (const SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = pSfTunnelSurfGetNext(s)) {
      // Layer ids are shown as the codes used in the file, so they can be compared with the input
      // lines directly.
      out += fmt::format("surf{}/{}/{}/{}/{}:", iSfLayerIdToCode(s->layer), iSfLayerIdToCode(s->clipLayer),
                         s->start.type, s->start.layerOrLine, s->start.pcode);
      for (const SfTunnelPoint* pt = pSfTunnelPtGetFirst(s); pt; pt = pSfTunnelPtGetNext(pt))
        out += fmt::format("{},", pt->code);
      out += " ";
    }
  }
  return out;
}

TEST_F(TunnelTest, ReadsBlocksByTheirRules) {
  // INTERPOLMETHOD without a number reads as 0, and the rotation's missing value does too. The
  // second standard starts from defaults, so DESCR x and the 5 are gone. Surface 321 keeps points
  // 30 and 20 across the empty line, and 311 is listed ahead of it though it was read later.
  // ROADBEDLAYERNO 3 is taken and ends surface 311, so row 6 is dropped. The TUNNELBLOCK line ends
  // the reading, so package lost never appears.
  Load("13",
       {{"TUNNELDATA",
         {"TOTALWIDTH 4", ":TUNNELSURFACES 11", " 1 1 1 0 0 0", "TEMPLATECHAIN 5", "INTERPOLMETHOD", ":TUNNELSECTION 10",
          ":TUNNELROTATION 20 -10100", ":TUNNELPACKAGE a", ":TUNNELSTANARD", "DESCR x", "TOTALWIDTH 7",
          "VERTICALSIDE 5", ":TUNNELSTANARD", "TOTALWIDTH 9", ":TUNNELSURFACES 321", "STARTTYPE 1",
          "STARTLAYERNOOREXTRALINE", " 30 0 0 0 0 0", "", " 20 0 0 0 0 0", ":TUNNELSURFACES 311", "CLIPLAYER 41",
          " 5", "ROADBEDLAYERNO 3", " 6", "HANGRADIUS 2", ":TUNNELPACKAGE \"b c\"", ":TUNNELBLOCK k",
          ":TUNNELPACKAGE lost"}}});
  // Standard keys before a standard, surfaces before a package and rows after a surface's end are
  // ignored; a second standard replaces the first; a surface ends at the first line of another form.
  EXPECT_EQ(Outline(Read()),
            "i0 r3 sect10: rot20/-10100/0 pkg:a[ 9 00] surf311/41/0/0/0:5, surf321/0/1/-99999/0:30,20, pkg:b c ");
}

// Two blocks in one section are read with two calls, as a caller that handles tunnel blocks has to
// do.
TEST_F(TunnelTest, TheCommonReaderStopsAtABlockAndSetsTheTemplateChainage) {
  const std::string path = Path("blocks.sfi");
  {
    AfDoc* doc = AfDocCreate(path.c_str());
    vAfDocSetType(doc, "sfi");
    // The section is written line by line here, because the test needs raw text and a reader of
    // its own, not a database.
    AfSect* sect = pAfSectAdd(doc, "TUNNELBLOCKS", kAfKindText);
    boAfDocWriteHeader(doc);
    for (const char* l : {":TUNNELBLOCK one", "TEMPLATECHAIN 12.5", ":TUNNELPACKAGE a", ":TUNNELBLOCK two",
                          ":TUNNELPACKAGE b"})
      boAfSectWriteLine(doc, sect, l);
    vAfDocClose(doc);
  }
  AfDoc* doc = AfDocOpenFile(path.c_str());
  ASSERT_NE(doc, nullptr);
  AfSect* sect = pAfSectFind(doc, "TUNNELBLOCKS", kAfKindText);
  ASSERT_NE(sect, nullptr);
  // Both reads share this cursor, so the second goes on where the first one stopped.
  SfFileLines lines(doc, sect);
  const char* line = nullptr;
  // The caller takes the block line itself; the reader expects to start on the line after it and
  // would otherwise stop at once.
  ASSERT_TRUE(lines.Next(&line));
  EXPECT_STREQ(line, ":TUNNELBLOCK one");
  SfTunnelData* one = SfTunnelDataCreate();
  double chain = 0.0;
  // True means that it stopped at another block line, and the template chainage found on the way
  // is passed out through the last argument.
  EXPECT_TRUE(boSfFileReadTunnelDataItems(lines, one, &chain));
  EXPECT_EQ(chain, 12.5);
  EXPECT_STREQ(sSfTunnelPkgGetName(pSfTunnelPkgGetFirst(one)), "a");
  ASSERT_TRUE(lines.Next(&line));
  EXPECT_STREQ(line, ":TUNNELBLOCK two");  // handed back
  SfTunnelData* two = SfTunnelDataCreate();
  // False means that the section ran out. The chainage pointer may be null when the caller has no
  // use for the value.
  EXPECT_FALSE(boSfFileReadTunnelDataItems(lines, two, nullptr));
  EXPECT_STREQ(sSfTunnelPkgGetName(pSfTunnelPkgGetFirst(two)), "b");
  // Neither record was given to the database, so the test has to free both.
  vSfTunnelDataFree(&one);
  vSfTunnelDataFree(&two);
  vAfDocClose(doc);
  EXPECT_EQ(boSfFileReadTunnelData(nullptr, nullptr, nullptr), 0);
}

TEST_F(TunnelTest, EmptyTunnelDataWritesNoSection) {
  // Creates the record, so the case is data that exists but is empty, not data that is absent.
  Data();
  EXPECT_FALSE(Has(Saved("empty.sfi"), "TUNNELDATA"));
  pSfTunnelRotNew(Data(), nullptr);  // rotations alone do not cause it
  EXPECT_FALSE(Has(Saved("rot.sfi"), "TUNNELDATA"));
}


// Blocks are written in list order with their tunnel data inline, and inserts refer to blocks by
// name in a list of their own.
TEST_F(TunnelTest, BlocksWithTunnelDataAndInsertsRoundTrip) {
  SfTunnelBlockData* blocks = pSfDbGetTunnelBlocks(db_);
  ASSERT_NE(blocks, nullptr);
  SfTunnelBlock* a = blocks->Blocks().FindOrAdd("Portal A");
  a->SetTemplateChain(1000.5);
  pSfTunnelSectNew(a->TunnelData(), nullptr)->chainage = 12.0;
  blocks->Blocks().FindOrAdd("empty")->SetTunnelData(nullptr);  // not written
  // This block has no items but keeps the tunnel data it was created with, so it is written, with
  // a chainage of 0. That is the difference from the block above.
  blocks->Blocks().FindOrAdd("b");
  // The larger chainage goes in first, so the checks below show that inserts keep the order they
  // were added in and are not sorted.
  blocks->Inserts().Add(250.25, "Portal A");
  blocks->Inserts().Add(100.0, "b");

  const std::string text = SaveAndLoad("blocks.sfi");
  EXPECT_TRUE(Has(text,
                  ":TUNNELBLOCK \"Portal A\"\r\nTEMPLATECHAIN 1000.5000\r\nINTERPOLMETHOD 1\r\nROADBEDLAYERNO -2\r\n"
                  ":TUNNELSECTION 12.0000 \"\"\r\n:TUNNELBLOCK b\r\nTEMPLATECHAIN 0.0000\r\n"))
      << text;
  EXPECT_FALSE(Has(text, "empty"));
  EXPECT_TRUE(Has(text, ":BLOCKINSERT 250.2500 \"Portal A\"\r\n:BLOCKINSERT 100.0000 b\r\n"));
  // The database has no tunnel data of its own here, and the data inside the blocks must not cause
  // that section.
  EXPECT_FALSE(Has(text, "TUNNELDATA"));

  blocks = pSfDbGetTunnelBlocks(db_);
  // Three blocks went in and two come back, as the one without tunnel data was never written.
  ASSERT_EQ(blocks->Blocks().Count(), 2);
  const SfTunnelBlock* back = blocks->Blocks().At(0);
  EXPECT_EQ(back->Name(), "Portal A");
  EXPECT_EQ(back->TemplateChain(), 1000.5);
  EXPECT_EQ(iSfTunnelSectCount(back->TunnelData()), 1);
  ASSERT_EQ(blocks->Inserts().Count(), 2);
  EXPECT_EQ(blocks->Inserts().At(0)->Name(), "Portal A");
  EXPECT_EQ(blocks->Inserts().At(0)->Chain(), 250.25);
  EXPECT_EQ(blocks->Inserts().At(1)->Name(), "b");
  // Saving the loaded data again must give the same text, which also covers values not checked one
  // by one above.
  EXPECT_EQ(Saved("again.sfi"), text);
}

TEST_F(TunnelTest, BlocksOfOneNameReadIntoOneBlockAndReadingReplacesTheLists) {
  SfTunnelBlockData* blocks = pSfDbGetTunnelBlocks(db_);
  blocks->Blocks().FindOrAdd("old");
  blocks->Inserts().Add(1.0, "old");
  // Package before comes ahead of any block and is dropped. The second k line finds the first k
  // again, so package b and method 3 join package a there, and the chainage 5 stays because the
  // second part gives none. The block old is replaced.
  Load("13", {{"TUNNELBLOCKS",
               {":TUNNELPACKAGE before", ":TUNNELBLOCK k", "TEMPLATECHAIN 5", ":TUNNELPACKAGE a", ":TUNNELBLOCK j",
                ":TUNNELBLOCK k", ":TUNNELPACKAGE b", "INTERPOLMETHOD 3"}},
              {"TUNNELBLOCKINSERTS", {"OTHER 1 x", ":BLOCKINSERT 7.5", ":BLOCKINSERT 8 \"k j\""}}});
  blocks = pSfDbGetTunnelBlocks(db_);
  ASSERT_EQ(blocks->Blocks().Count(), 2);
  const SfTunnelBlock* k = blocks->Blocks().At(0);
  EXPECT_EQ(k->Name(), "k");
  EXPECT_EQ(k->TemplateChain(), 5.0);
  EXPECT_EQ(Outline(k->TunnelData()), "i3 r-2 pkg:a pkg:b ");
  // Blocks stand in the order of their first appearance, so j comes second although k was opened
  // again after it.
  EXPECT_EQ(blocks->Blocks().At(1)->Name(), "j");
  ASSERT_EQ(blocks->Inserts().Count(), 2);
  // An insert line without a name is kept with an empty name, while the OTHER line adds nothing,
  // so two of the three lines count.
  EXPECT_EQ(blocks->Inserts().At(0)->Name(), "");
  EXPECT_EQ(blocks->Inserts().At(0)->Chain(), 7.5);
  EXPECT_EQ(blocks->Inserts().At(1)->Name(), "k j");
  EXPECT_EQ(boSfFileReadTunnelBlocks(nullptr, nullptr, nullptr), 0);
}

}  // namespace
