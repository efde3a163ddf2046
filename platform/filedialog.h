// The shell's common file dialog, behind one replaceable backend.
//
// ShellFileDialog stands for the shell's dialog object: the caller sets its title, folder, file name,
// file types and options, may advise an events sink, shows it modally on the caller's thread and reads
// the chosen paths. Wide text is UTF-16. Results follow the shell's conventions: kSOk, kSFalse, or a
// failure code (negative). The backend is a factory that makes a dialog for open or for save use; the
// default factory makes none, as on a system without a shell, so callers take their "no dialog" path.
// Tests install a scripted backend that plays the user and calls the sink as the shell does.
//
// Events sinks are reference counted: Advise takes a reference that Unadvise (or the dialog's end)
// gives back; a sink frees itself when its count falls to 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

using HResult = int32_t;
inline constexpr HResult kSOk = 0;
inline constexpr HResult kSFalse = 1;
inline constexpr HResult kENoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult kEFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kECancelled = static_cast<HResult>(0x800704C7u);  // the user cancelled

// Dialog options, numbered as the shell numbers them.
inline constexpr unsigned kFosOverwritePrompt = 0x2;
inline constexpr unsigned kFosNoChangeDir = 0x8;
inline constexpr unsigned kFosPickFolders = 0x20;
inline constexpr unsigned kFosAllowMultiSelect = 0x200;
inline constexpr unsigned kFosFileMustExist = 0x1000;
inline constexpr unsigned kFosCreatePrompt = 0x2000;

// Interfaces an object may be asked for.
enum class InterfaceId { kUnknown, kFileDialogEvents };

class ShellFileDialog;

// Reference counting and interface queries of a shell object.
class ShellUnknown {
 public:
  // The object as the asked interface, with a reference taken; kENoInterface (out null) otherwise.
  virtual HResult QueryInterface(InterfaceId iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;  // frees the object when the count falls to 0

 protected:
  virtual ~ShellUnknown() = default;
};

// What the dialog tells an advised sink. OnFileOk answers kSFalse to keep the dialog open.
class FileDialogEvents : public ShellUnknown {
 public:
  virtual HResult OnFileOk(ShellFileDialog* dialog) = 0;
  virtual HResult OnFolderChanging(ShellFileDialog* dialog, const std::u16string& folder) = 0;
  virtual HResult OnFolderChange(ShellFileDialog* dialog) = 0;
  virtual HResult OnSelectionChange(ShellFileDialog* dialog) = 0;
  virtual HResult OnShareViolation(ShellFileDialog* dialog, const std::u16string& path, int* response) = 0;
  virtual HResult OnTypeChange(ShellFileDialog* dialog) = 0;
  virtual HResult OnOverwrite(ShellFileDialog* dialog, const std::u16string& path, int* response) = 0;
};

struct FileType {
  std::u16string name;     // description shown to the user
  std::u16string pattern;  // one or more patterns separated by ';'
};

class ShellFileDialog {
 public:
  virtual ~ShellFileDialog() = default;  // gives back the references of sinks still advised
  virtual HResult SetTitle(const std::u16string& title) = 0;
  virtual HResult SetFolder(const std::u16string& folder) = 0;
  virtual HResult SetFileName(const std::u16string& name) = 0;
  virtual HResult GetFileName(std::u16string* name) = 0;
  virtual HResult SetFileTypes(const std::vector<FileType>& types) = 0;
  virtual HResult GetFileTypeIndex(unsigned* index) = 0;  // 1-based; 0 when there are no types
  virtual HResult SetOptions(unsigned options) = 0;
  virtual HResult GetOptions(unsigned* options) = 0;
  virtual HResult Advise(FileDialogEvents* sink, unsigned* cookie) = 0;
  virtual HResult Unadvise(unsigned cookie) = 0;
  virtual HResult Show(void* owner) = 0;                     // kSOk when the user chose, kECancelled
  virtual HResult GetResult(std::u16string* path) = 0;        // the chosen item's file-system path
  virtual HResult GetResults(std::vector<std::u16string>* paths) = 0;  // every chosen item (open)
};

// Makes a dialog for save use (save true) or open use; null when none can be made.
using FileDialogFactory = std::function<std::unique_ptr<ShellFileDialog>(bool save)>;
// Installs the backend; an empty factory restores the default. Returns the previous one.
FileDialogFactory SetFileDialogFactory(FileDialogFactory factory);
std::unique_ptr<ShellFileDialog> CreateShellFileDialog(bool save);

// Wildcard match of a file name against a pattern or a list of patterns separated by ';' (blanks
// before each ignored): '*' stands for any run of characters, '?' for one; letters match without
// regard to case; "*.*" matches every name, with or without extension.
bool PathMatchSpec(const char* name, const char* spec);

}  // namespace plat
