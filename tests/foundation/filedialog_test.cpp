// File dialogs: filter texts, the entries over a scripted dialog that plays the user, the save
// dialog's extension handling through its events sink, multi-selection buffers and refused results.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/filedialog.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "support/tempdir.h"

namespace {

using plat::HResult;

// What a dialog was set up with, kept after the dialog is gone.
struct Record {
  // Set by the dialog's constructor, so it tells whether the factory was asked for a dialog at
  // all.
  bool made = false;
  bool save = false;
  std::u16string title, folder, initialName;
  std::vector<plat::FileType> types;
  unsigned options = 0;
  bool advised = false;
  int okRefused = 0;  // OK presses the sink refused
};

// The shell's dialog played by a script: the script types names, switches filters and presses OK or
// Cancel, and the dialog calls an advised sink as the shell does.
class ScriptedDialog : public plat::ShellFileDialog {
 public:
  using Script = std::function<HResult(ScriptedDialog&)>;
  // Writes to the record at once, so even a dialog that is never shown leaves its mode there. The
  // record is borrowed and must outlive the dialog.
  ScriptedDialog(bool save, Script script, Record* record) : script_(std::move(script)), record_(record) {
    record_->made = true;
    record_->save = save;
  }
  // Gives back the reference taken in Advise if Unadvise has not done so; without this the sink
  // would leak.
  ~ScriptedDialog() override {
    if (sink_) sink_->Release();
  }

  // The user.
  void Type(const std::u16string& name) { name_ = name; }
  // The index counts from 1, as the shell does. It is stored before the sink is called, so a sink
  // that asks for the type index in its handler sees the new filter. The sink may also rename the
  // file during the call, which scripts check through Name().
  void ChooseType(unsigned index) {
    index_ = index;
    if (sink_) sink_->OnTypeChange(this);
  }
  // The sink is asked before the path is built, because it may still change the name through
  // SetFileName: "plan" in "/start" can come out as "/start/plan.sfi". An answer of kSFalse
  // refuses the press and leaves the results as they were; other answers let it pass.
  bool PressOk() {
    if (sink_ && sink_->OnFileOk(this) == plat::kSFalse) {
      record_->okRefused++;
      return false;
    }
    results_ = {folder_ + u"/" + name_};
    return true;
  }
  // Sets finished paths directly, past the sink and the folder. An empty list makes GetResult and
  // GetResults fail.
  void Pick(std::vector<std::u16string> paths) { results_ = std::move(paths); }
  const std::u16string& Name() const { return name_; }

  HResult SetTitle(const std::u16string& t) override { record_->title = t; return plat::kSOk; }
  HResult SetFolder(const std::u16string& f) override {
    folder_ = record_->folder = f;
    return plat::kSOk;
  }
  // Names set before Show go into the record as the initial name. Later ones come from the sink
  // and change just the current name, so the record keeps what the set-up asked for.
  HResult SetFileName(const std::u16string& n) override {
    if (!shown_) record_->initialName = n;
    name_ = n;
    return plat::kSOk;
  }
  HResult GetFileName(std::u16string* n) override { *n = name_; return plat::kSOk; }
  // With types present the first one starts out selected, counted from 1; 0 means there is none.
  HResult SetFileTypes(const std::vector<plat::FileType>& types) override {
    record_->types = types;
    index_ = types.empty() ? 0 : 1;
    return plat::kSOk;
  }
  HResult GetFileTypeIndex(unsigned* index) override { *index = index_; return plat::kSOk; }
  HResult SetOptions(unsigned o) override { record_->options = o; return plat::kSOk; }
  // Reports no preset options, so a test can compare the recorded value with the complete expected
  // set.
  HResult GetOptions(unsigned* o) override { *o = 0; return plat::kSOk; }
  // The refusal comes before AddRef, so a refused sink gets no reference from the dialog and its
  // creator alone must free it. An accepted sink is held until Unadvise or the destructor.
  HResult Advise(plat::FileDialogEvents* sink, unsigned* cookie) override {
    if (refuseAdvise) return plat::kEFail;
    sink->AddRef();
    sink_ = sink;
    *cookie = 42;
    record_->advised = true;
    return plat::kSOk;
  }
  // Clearing the pointer keeps the destructor from releasing the same reference a second time.
  HResult Unadvise(unsigned cookie) override {
    if (cookie != 42 || !sink_) return plat::kEFail;
    sink_->Release();
    sink_ = nullptr;
    return plat::kSOk;
  }
  // The flag is set before the script runs, so renames made by the sink during the script are not
  // recorded as the initial name. The script's return value becomes the result of Show.
  HResult Show(void*) override {
    shown_ = true;
    return script_(*this);
  }
  HResult GetResult(std::u16string* path) override {
    if (results_.empty()) return plat::kEFail;
    *path = results_.front();
    return plat::kSOk;
  }
  HResult GetResults(std::vector<std::u16string>* paths) override {
    if (results_.empty()) return plat::kEFail;
    *paths = results_;
    return plat::kSOk;
  }

  // Static because the dialog is created inside the factory, where a test has no object to set it
  // on. TearDown resets it so that it does not leak into the next test.
  static inline bool refuseAdvise = false;

 private:
  Script script_;
  Record* record_;
  plat::FileDialogEvents* sink_ = nullptr;
  // The folder in use until SetFolder is called, which is why runs with an empty start path end in
  // "/start/...".
  std::u16string folder_ = u"/start", name_;
  unsigned index_ = 0;
  bool shown_ = false;
  std::vector<std::u16string> results_;
};

// Routes message boxes into a list and dialogs into scripts. Both hooks are global and capture the
// fixture, so they must be removed before it goes away.
class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers OK at once, so a warning raised in the middle of a script does not block the test.
    plat::SetMessageBoxHandler([this](plat::MsgKind, const std::string&, const std::string& text, unsigned) {
      warnings.push_back(text);
      return plat::kIdOk;
    });
  }
  void TearDown() override {
    plat::SetFileDialogFactory(nullptr);
    plat::SetMessageBoxHandler(nullptr);
    ScriptedDialog::refuseAdvise = false;
  }
  // Each dialog gets its own copy of the script, so one Play serves several runs. They share one
  // record, which is not reset between dialogs: refused presses add up and old values stay until a
  // test clears it.
  void Play(ScriptedDialog::Script script) {
    plat::SetFileDialogFactory([this, script](bool save) {
      return std::make_unique<ScriptedDialog>(save, script, &record);
    });
  }
  Record record;
  std::vector<std::string> warnings;
};

TEST(FileDialogFilters, ExtensionListsAndEntries) {
  struct Case {
    // Ends with a null pointer. Bare extensions become a name and a pattern each, while a first
    // text that already contains bars is taken as the finished filter and the rest is ignored.
    std::vector<const char*> list;
    int size;
    const char* want;  // null: no result
  };
  const std::string longFilter = "All (*.*)|" + std::string(40, 'x') + "|";
  const Case cases[] = {
      {{"txt", "dat", nullptr}, kFileDlgFilterSize, "*.txt|*.txt|*.dat|*.dat|"},
      {{"Data (*.txt)|*.txt|", "ignored", nullptr}, kFileDlgFilterSize, "Data (*.txt)|*.txt|"},
      {{nullptr}, kFileDlgFilterSize, ""},
      {{"txt", "dat", nullptr}, 20, "*.txt|*.txt|"},   // stops near the end of the buffer
      {{"txt", "datdatdatdat", nullptr}, 40, "*.txt|*.txt|"},  // an entry that does not fit whole stays out
      {{"txt", nullptr}, 10, ""},
      {{longFilter.c_str(), nullptr}, 30, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Eight marker bytes lie beyond the size passed in; they must still be there after the call,
    // which shows that nothing was written past the end. With size 40, the second entry would need
    // 30 more characters after the first 12, so it is left out.
    std::vector<char> buf(static_cast<size_t>(c.size) + 8, '#');
    char* r = sFileDlgMakeFilter(c.list.data(), buf.data(), c.size);
    if (!c.want) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_EQ(r, buf.data());
    EXPECT_STREQ(r, c.want);
    for (size_t i = static_cast<size_t>(c.size); i < buf.size(); ++i) EXPECT_EQ(buf[i], '#');
  }

  struct Item {
    const char* list;
    char sep;
    const char* description;
    const char* want;
  };
  // The list text alone is as long as the item size, and the result would hold it twice plus the
  // description.
  const std::string tooLong(kFileDlgItemSize, 'a');
  const Item items[] = {
      {"txt;csv", ';', "Data", "Data (*.txt;*.csv)|*.txt;*.csv|"},
      {"txt,*.csv", ',', "Tables", "Tables (*.txt;*.csv)|*.txt;*.csv|"},
      {"plan.sfi", ';', "Plan", "Plan (plan.sfi)|plan.sfi|"},
      {tooLong.c_str(), ';', "Long", nullptr},
  };
  // A bare extension gets "*." in front, while a text with its own dot, such as "*.csv" or
  // "plan.sfi", is kept. The patterns are joined with semicolons even when the input was split at
  // commas.
  for (const Item& it : items) {
    const char* r = sFileDlgMakeFilterItem(it.list, it.sep, it.description);
    if (it.want) {
      EXPECT_STREQ(r, it.want);
    } else {
      EXPECT_EQ(r, nullptr);
    }
  }
}

TEST(FileDialogFilters, PatternsMatchWithoutCase) {
  struct Case {
    const char* name;
    const char* spec;
    bool match;
  };
  // The pattern must cover the whole name, so "*.sfi" rejects "plan.sfi.bak". "*.*" also takes a
  // name without a dot, "?" needs exactly one character, and blanks after a semicolon are skipped.
  const Case cases[] = {
      {"plan.SFI", "*.sfi", true}, {"plan", "*.*", true},          {"plan.dat", "*.txt; *.dat", true},
      {"plan.sfi", "*.dat", false}, {"a.b.c", "*.c", true},        {"abc", "a?c", true},
      {"ac", "a?c", false},         {"plan.sfi.bak", "*.sfi", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::PathMatchSpec(c.name, c.spec), c.match) << c.name << " " << c.spec;
}

// No script is played here, so no factory is installed. Each of the three entry points must warn
// once, return null and leave the caller's buffer alone.
TEST_F(FileDialogs, WithoutAShellTheDialogWarnsAndGivesNothing) {
  EXPECT_EQ(sFileDlgOpen("Open", 0, "/tmp/plan.sfi", "sfi", nullptr), nullptr);
  char buf[64] = "keep";
  EXPECT_EQ(sFileDlgSaveTo(buf, sizeof buf, "Save", 16, "/tmp/plan.sfi", "sfi", nullptr), nullptr);
  EXPECT_STREQ(buf, "keep");
  EXPECT_EQ(sFileDlgOpenMulti("Open", 0, "", "sfi", nullptr), nullptr);
  ASSERT_EQ(warnings.size(), 3u);
  for (const std::string& w : warnings) EXPECT_EQ(w, "Error displaying file dialogue");
}

TEST_F(FileDialogs, ModesAndFlagsSetTheOptions) {
  // The extension flag adds no option bit of its own. In save mode it makes the dialog get a sink,
  // and in folder mode it takes the pick-folders bit away.
  struct Case {
    int mode, flags;
    unsigned options;
    bool save, advised;
  };
  const unsigned keep = plat::kFosNoChangeDir;
  const Case cases[] = {
      {kFileDlgOpen, kFileDlgMustExist, keep | plat::kFosFileMustExist, false, false},
      {kFileDlgSave, kFileDlgOverwritePrompt | kFileDlgExtension, keep | plat::kFosOverwritePrompt, true, true},
      {kFileDlgSave, kFileDlgCreatePrompt, keep | plat::kFosCreatePrompt, true, false},
      {kFileDlgFolder, 0, keep | plat::kFosPickFolders, false, false},
      {kFileDlgFolder, kFileDlgExtension, keep, false, false},
      {kFileDlgOpenMulti, 0, keep | plat::kFosAllowMultiSelect, false, false},
  };
  // The start folder is handed to the dialog only if it exists, so a real one is needed. The file
  // plan0.sfi is never created and its name is still passed on.
  vnt_test::TempDir dir("filedlg");
  const std::string start = (dir.path() / "plan0.sfi").string();
  const char* const exts[] = {"sfi", "dat", nullptr};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.flags);
    // Without a fresh record, values left by the previous case could satisfy the checks.
    record = Record{};
    // Cancelling right away limits the run to the set-up; it gives null without a warning.
    Play([](ScriptedDialog&) { return plat::kECancelled; });
    EXPECT_EQ(sFileDlgRun(nullptr, c.mode, "Title", c.flags, start.c_str(), exts), nullptr);
    EXPECT_TRUE(record.made);
    EXPECT_EQ(record.options, c.options);
    EXPECT_EQ(record.save, c.save);
    EXPECT_EQ(record.advised, c.advised);
    EXPECT_EQ(record.title, u"Title");
    EXPECT_EQ(record.folder, plat::AnsiToUtf16(dir.path().string()));
    EXPECT_EQ(record.initialName, u"plan0.sfi");
    ASSERT_EQ(record.types.size(), 2u);
    // A bare extension has no description, so its pattern serves as the name too.
    EXPECT_EQ(record.types[1].name, u"*.dat");
    EXPECT_EQ(record.types[1].pattern, u"*.dat");
  }
  // A start folder that does not exist is not set.
  record = Record{};
  // The factory from the last loop pass is still installed, so this run needs no new Play.
  EXPECT_EQ(sFileDlgRun(nullptr, kFileDlgOpen, "T", 0, "/no/such/folder/x.sfi", exts), nullptr);
  EXPECT_TRUE(record.folder.empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(FileDialogs, SaveGivesTheNameTheSelectedExtension) {
  const char* const exts[] = {"sfi", "dat", nullptr};
  struct Case {
    const char* name;
    std::function<HResult(ScriptedDialog&)> user;
    int flags;
    const char* want;
  };
  // Flags of 16 turn the extension handling on and 0 leaves it off, as the first two cases show
  // with the same typed name.
  const Case cases[] = {
      {"typed without extension",
       [](ScriptedDialog& d) { d.Type(u"plan"); return d.PressOk() ? plat::kSOk : plat::kECancelled; }, 16,
       "/start/plan.sfi"},
      {"without extension handling",
       [](ScriptedDialog& d) { d.Type(u"plan"); return d.PressOk() ? plat::kSOk : plat::kECancelled; }, 0,
       "/start/plan"},
      {"another filter's extension stays",
       [](ScriptedDialog& d) { d.Type(u"plan.dat"); return d.PressOk() ? plat::kSOk : plat::kECancelled; }, 16,
       "/start/plan.dat"},
      {"type change replaces the extension",
       [](ScriptedDialog& d) {
         // Switches the filter while no name has been typed yet, then types a name that fits the
         // second filter.
         d.ChooseType(2);
         d.Type(u"plan.dat");
         // ".dat" belongs to one of the filters, so going back to the first one replaces it:
         // "plan.dat" becomes "plan.sfi".
         d.ChooseType(1);
         EXPECT_EQ(d.Name(), u"plan.sfi");
         return d.PressOk() ? plat::kSOk : plat::kECancelled;
       },
       16, "/start/plan.sfi"},
      {"type change appends to an unknown extension",
       [](ScriptedDialog& d) {
         // ".v1" belongs to no filter and counts as part of the name, so the new extension is
         // added after it instead of replacing it.
         d.Type(u"plan.v1");
         d.ChooseType(2);
         EXPECT_EQ(d.Name(), u"plan.v1.dat");
         return d.PressOk() ? plat::kSOk : plat::kECancelled;
       },
       16, "/start/plan.v1.dat"},
      {"cancelled", [](ScriptedDialog& d) { d.Type(u"plan"); return plat::kECancelled; }, 16, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c.user);
    const char* r = sFileDlgRun(nullptr, kFileDlgSave, "Save", c.flags, "", exts);
    if (c.want) {
      EXPECT_STREQ(r, c.want);
    } else {
      EXPECT_EQ(r, nullptr);
    }
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(FileDialogs, AllFilesNeedsAnExtensionAndKeepsTheDialogOpen) {
  const char* const exts[] = {"sfi", "*", nullptr};
  Play([](ScriptedDialog& d) {
    d.ChooseType(2);  // *.*
    d.Type(u"plan");
    // The all-files filter has no extension to offer, so a bare "plan" is refused with a warning.
    // The script goes on as a user would in the open dialog, and "plan.txt" then passes because it
    // has its own extension.
    EXPECT_FALSE(d.PressOk());
    d.Type(u"plan.txt");
    return d.PressOk() ? plat::kSOk : plat::kECancelled;
  });
  EXPECT_STREQ(sFileDlgRun(nullptr, kFileDlgSave, "Save", 16, "", exts), "/start/plan.txt");
  EXPECT_EQ(record.okRefused, 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Extension required");
  // With "*.sfi" selected an all-files filter does not stop the default extension.
  Play([](ScriptedDialog& d) { d.Type(u"plan"); return d.PressOk() ? plat::kSOk : plat::kECancelled; });
  EXPECT_STREQ(sFileDlgRun(nullptr, kFileDlgSave, "Save", 16, "", exts), "/start/plan.sfi");
}

TEST_F(FileDialogs, MultiSelectionGivesFolderNamesAndFinalZero) {
  struct Case {
    std::vector<std::u16string> picked;
    // Built with an explicit length, since a plain literal would end at its first zero. Two files
    // give the folder, the names and a closing zero: 5 + 6 + 6 + 1 = 18 bytes. A single file keeps
    // its full path in one piece: 13 + 2 = 15.
    std::string want;  // with its zeros; empty: null
  };
  const Case cases[] = {
      {{u"C:\\d\\a.txt", u"C:\\d\\b.txt"}, std::string("C:\\d\0a.txt\0b.txt\0\0", 18)},
      {{u"/data/one.sfi"}, std::string("/data/one.sfi\0\0", 15)},
      {{}, ""},
  };
  for (const Case& c : cases) {
    Play([&c](ScriptedDialog& d) {
      d.Pick(c.picked);
      return c.picked.empty() ? plat::kECancelled : plat::kSOk;
    });
    char* r = sFileDlgOpenMulti("Open", 0, "", "txt", nullptr);
    if (c.want.empty()) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    // Compares the full length with the inner and final zeros, which a plain string compare would
    // not reach.
    EXPECT_EQ(std::string(r, c.want.size()), c.want);
    // The multi-selection buffer belongs to the caller and comes from malloc, so it must be
    // released with free.
    std::free(r);
  }
  // Copied into a caller's buffer only when it fits whole.
  Play([](ScriptedDialog& d) {
    d.Pick({u"/d/a", u"/d/b"});
    return plat::kSOk;
  });
  char buf[16];
  const char* const exts[] = {nullptr};
  // "/d", "a" and "b" with their zeros and the closing zero take 3 + 2 + 2 + 1 = 8 bytes. A size
  // of 7 is therefore one short and must be refused rather than cut.
  EXPECT_EQ(sFileDlgRunTo(nullptr, kFileDlgOpenMulti, buf, sizeof buf, "Open", 0, "", exts), buf);
  EXPECT_EQ(std::string(buf, 8), std::string("/d\0a\0b\0\0", 8));
  EXPECT_EQ(sFileDlgRunTo(nullptr, kFileDlgOpenMulti, buf, 7, "Open", 0, "", exts), nullptr);
}

TEST_F(FileDialogs, PathsThatDoNotFitOrCannotBeNarrowAreRefused) {
  const std::u16string longPath = u"/" + std::u16string(300, u'p');
  Play([&longPath](ScriptedDialog& d) {
    d.Pick({longPath});
    return plat::kSOk;
  });
  EXPECT_EQ(sFileDlgOpen("Open", 0, "", "txt", nullptr), nullptr);  // longer than the 257-byte buffer
  Play([](ScriptedDialog& d) {
    d.Pick({u"/data/plan.sfi"});
    return plat::kSOk;
  });
  char small[8] = "keep";
  // The path has 14 characters and needs 15 bytes with its zero. Eight are too few, and the old
  // content must survive; the 15-byte buffer below fits exactly.
  EXPECT_EQ(sFileDlgOpenTo(small, sizeof small, "Open", 0, "", "txt", nullptr), nullptr);
  EXPECT_STREQ(small, "keep");
  char fits[15];
  EXPECT_STREQ(sFileDlgOpenTo(fits, sizeof fits, "Open", 0, "", "txt", nullptr), "/data/plan.sfi");
  // Results that are too long are refused silently, unlike the name that cannot be converted
  // further down.
  EXPECT_TRUE(warnings.empty());

  Play([](ScriptedDialog& d) {
    // This character has no place in the narrow code page. The path is refused instead of being
    // returned altered, and the warning shows a question mark in its place.
    d.Pick({u"/data/\u4e2d.sfi"});
    return plat::kSOk;
  });
  EXPECT_EQ(sFileDlgOpen("Open", 0, "", "txt", nullptr), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Selected file name contain unsupported Unicode characters: /data/?.sfi");
}

TEST_F(FileDialogs, SinkAnswersItsInterfacesAndIsFreedWithTheDialog) {
  ScriptedDialog::refuseAdvise = true;  // a refused sink is freed at once (the leak check sees it)
  Play([](ScriptedDialog& d) {
    d.Type(u"x");
    return d.PressOk() ? plat::kSOk : plat::kECancelled;
  });
  // With no sink and no filters nothing completes the name, so "x" comes back as typed even though
  // the flag asks for extension handling.
  EXPECT_STREQ(sFileDlgRun(nullptr, kFileDlgSave, "Save", 16, "", nullptr), "/start/x");
  EXPECT_FALSE(record.advised);
  ScriptedDialog::refuseAdvise = false;

  // Made through the factory left by Play above. The sink is advised during construction, so the
  // refusal must be switched off before this line for the cookie to be non-zero.
  FileDialog dlg(kFileDlgSave, "Save", 16, "", "Plan|*.sfi|");
  EXPECT_NE(dlg.AdviseCookie(), 0u);
  // A new sink starts with a count of 0, so the AddRef makes 1. Each query raises it to 2 and the
  // matching Release brings it back to 1; the last Release frees the object, which must not be
  // touched afterwards.
  auto* sink = new ViSaveDialogEvents(&dlg);
  sink->AddRef();
  void* out = nullptr;
  EXPECT_EQ(sink->QueryInterface(plat::InterfaceId::kFileDialogEvents, &out), plat::kSOk);
  // The void pointer must hold the address of the interface part, which need not equal that of the
  // whole object, hence the cast.
  EXPECT_EQ(out, static_cast<plat::FileDialogEvents*>(sink));
  EXPECT_EQ(sink->Release(), 1u);  // the reference the query took
  EXPECT_EQ(sink->QueryInterface(plat::InterfaceId::kUnknown, &out), plat::kSOk);
  EXPECT_EQ(sink->Release(), 1u);
  EXPECT_EQ(sink->OnFolderChange(nullptr), plat::kSOk);
  EXPECT_EQ(sink->Release(), 0u);  // freed
}

}  // namespace
