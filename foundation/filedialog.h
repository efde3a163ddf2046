// Open, save, folder and multi-select file dialogs on the shell's common dialog (platform/filedialog.h),
// with filters built from extension lists, a start folder and file name taken from an initial path,
// and, for save dialogs, an events sink that keeps the file name's extension in step with the chosen
// filter and refuses a name without extension under an all-files filter.
//
// Modes: 1 open, 2 save, 3 pick a folder, 10 open with multiple selection. Flags: 2 the file must
// exist, 4 prompt to create, 8 prompt to overwrite, 16 extension handling of save dialogs. Dialogs
// never change the current folder; the owner is the active window (none here).
//
// A filter text is a run of description '|' pattern '|' pairs; a pattern may hold several patterns
// separated by ';'. The extension lists of the entries are null-ended lists of texts passed after the
// fixed arguments: extensions without point ("txt"), or one complete filter text (any text holding a
// '|'). Texts are narrow (Windows-1252); a chosen path that the narrow text cannot hold is refused with
// a warning. A chosen path that does not fit the result buffer gives no result rather than a cut path.
// When no dialog can be shown, the warning "Error displaying file dialogue" appears and there is no
// result. Messages are translated through the host catalogue.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/filedialog.h"

inline constexpr int kFileDlgOpen = 1;
inline constexpr int kFileDlgSave = 2;
inline constexpr int kFileDlgFolder = 3;
inline constexpr int kFileDlgOpenMulti = 10;

inline constexpr int kFileDlgMustExist = 2;
inline constexpr int kFileDlgCreatePrompt = 4;
inline constexpr int kFileDlgOverwritePrompt = 8;
inline constexpr int kFileDlgExtension = 16;

inline constexpr int kFileDlgFilterSize = 10248;  // filter text of the entries
inline constexpr int kFileDlgItemSize = 1000;     // one filter entry

// Entries. The single-path forms without a buffer return the process-wide 257-byte result buffer
// (valid until the next dialog), or null when nothing was chosen.
char* sFileDlgOpen(const char* title, int flags, const char* initialPath, ...);
char* sFileDlgSave(const char* title, int flags, const char* initialPath, ...);
char* sFileDlgOpenTo(char* buf, int size, const char* title, int flags, const char* initialPath, ...);
char* sFileDlgSaveTo(char* buf, int size, const char* title, int flags, const char* initialPath, ...);
// A heap buffer (free it with free) of zero-ended texts and one more zero: the path of one chosen file,
// or the folder of the first of several and then each file name. Null when nothing was chosen.
char* sFileDlgOpenMulti(const char* title, int flags, const char* initialPath, ...);

// Builds the filter, runs a dialog of the mode and takes its result: in mode 10 the multi-selection
// buffer above (RunTo copies it into buf when it fits whole), otherwise the path (Run: in the 257-byte
// buffer). extList is a null-ended array; null counts as empty.
char* sFileDlgRun(void* owner, int mode, const char* title, int flags, const char* initialPath,
                  const char* const* extList);
char* sFileDlgRunTo(void* owner, int mode, char* buf, int size, const char* title, int flags,
                    const char* initialPath, const char* const* extList);

// The filter text of an extension list: a first text holding '|' is the whole filter (null when it
// does not fit); otherwise "*." e "|*." e "|" for each extension e, as long as the text stays within
// size - 13 characters and each entry fits whole. buf on success.
char* sFileDlgMakeFilter(const char* const* extList, char* buf, int size);
// One filter entry as a temporary string: description " (" the items of list split at sep joined by
// ';' ")|" the same items "|", each item with "*." in front unless it holds a '.'. Null when the entry
// would not fit kFileDlgItemSize bytes.
char* sFileDlgMakeFilterItem(const char* list, char sep, const char* description);

// Description and pattern of one filter, wide.
using FileDlgFilterSpec = std::pair<std::u16string, std::u16string>;

class FileDialog {
 public:
  FileDialog(int mode, const char* title, int flags, const char* initialPath, const char* filterText);
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  // Shows the dialog modally; true when the user chose. Without a dialog, warns and is false.
  bool Show();
  // The chosen path with the default extension applied; none when nothing was chosen or the path
  // holds characters the narrow text lacks (then with a warning).
  std::optional<std::string> GetResultName();
  std::vector<std::string> GetResultNames();  // mode 10; names that fail are skipped with the warning
  bool CopyResult(char* buf, int size);       // false (buf untouched) without result or when it does not fit
  char* GetMultiResult();                     // the heap buffer of sFileDlgOpenMulti, or null

  std::string GetCurrentFileName();
  void SetFileName(const std::string& name);
  std::string GetSelectedPattern();   // "" when no filter is selected
  std::string GetSelectedTypeName();
  // The text after the last '.' of the selected pattern when that is an extension pattern.
  std::optional<std::string> GetSelectedExtension();
  // Whether the name matches an extension pattern of the filters other than the all-files one.
  bool MatchesAnyPattern(const std::string& name);
  // The selected filter is the all-files one and the current name has no extension.
  bool IsExtensionMissing();
  // With flag 16: the name with "." and the selected extension appended when it matches no filter.
  std::string ApplyDefaultExtension(const std::string& name);
  // Gives the current name the selected filter's extension (replacing one of another filter).
  void FollowTypeChange();

  bool HasDialog() const { return dialog_ != nullptr; }
  unsigned AdviseCookie() const { return cookie_; }

 private:
  std::unique_ptr<plat::ShellFileDialog> dialog_;  // the shell dialog, null when none could be made
  int flags_;                                      // kFileDlg* flags
  std::vector<FileDlgFilterSpec> specs_;           // the filters in order
  int mode_;                                       // kFileDlg* mode
  unsigned cookie_ = 0;                            // advise cookie of the events sink, 0 when none
  void* owner_;                                    // the active window when made
};

FileDialog* CreateFileDialog(int mode, const char* title, int flags, const char* initialPath,
                             const char* filterText);  // null when memory runs out
void DeleteFileDialog(FileDialog* dlg);
bool ShowFileDialog(FileDialog* dlg);

// The IUnknown part of a shell object that implements one interface.
template <class Interface, plat::InterfaceId kIid>
class ViIUnknownImpl : public Interface {
 public:
  plat::HResult QueryInterface(plat::InterfaceId iid, void** out) override {
    if (!out) return plat::kENoInterface;
    if (iid == plat::InterfaceId::kUnknown || iid == kIid) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return plat::kSOk;
    }
    *out = nullptr;
    return plat::kENoInterface;
  }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    if (refs_ == 0) return 0;
    uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
  }

 protected:
  ~ViIUnknownImpl() override = default;

 private:
  uint32_t refs_ = 0;  // references held, 0 when made
};

// The events sink of save dialogs with extension handling.
class ViSaveDialogEvents : public ViIUnknownImpl<plat::FileDialogEvents, plat::InterfaceId::kFileDialogEvents> {
 public:
  explicit ViSaveDialogEvents(FileDialog* dlg) : dlg_(dlg) {}
  // kSFalse (the dialog stays open) after the warning "Extension required" when the name lacks one.
  plat::HResult OnFileOk(plat::ShellFileDialog* dialog) override;
  plat::HResult OnFolderChanging(plat::ShellFileDialog*, const std::u16string&) override { return plat::kSOk; }
  plat::HResult OnFolderChange(plat::ShellFileDialog*) override { return plat::kSOk; }
  plat::HResult OnSelectionChange(plat::ShellFileDialog*) override { return plat::kSOk; }
  plat::HResult OnShareViolation(plat::ShellFileDialog*, const std::u16string&, int*) override { return plat::kSOk; }
  plat::HResult OnTypeChange(plat::ShellFileDialog* dialog) override;  // FollowTypeChange
  plat::HResult OnOverwrite(plat::ShellFileDialog*, const std::u16string&, int*) override { return plat::kSOk; }

 private:
  ~ViSaveDialogEvents() override = default;
  FileDialog* dlg_;  // the dialog object it serves
};

// Helpers.
bool IsExtensionPattern(const std::string& pattern);  // at least three characters beginning "*."
std::string WideToAcp(const std::u16string& text);
std::u16string AcpToWide(const std::string& text);
std::vector<FileDlgFilterSpec> ParseFilterSpecs(const char* filterText);
void FreeFilterSpecs(std::vector<FileDlgFilterSpec>* specs);
// One path stays; two or more become the folder of the first and each file name.
std::vector<std::string> SplitMultiSelection(const std::vector<std::string>& paths);
size_t MultiSelectBufferSize(const std::vector<std::string>& parts);
char* MakeMultiSelectBuffer(const std::vector<std::string>& parts);  // malloc'd; null for none
void WarnUnsupportedName(const std::string& path);
