// File dialogs on the shell's common dialog.
#include "foundation/filedialog.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "foundation/message.h"
#include "foundation/path.h"
#include "foundation/pathstd.h"
#include "foundation/str.h"
#include "platform/codepage.h"
#include "vntlib.h"

namespace {

// Shared by the calls that bring no buffer, so the next such call may overwrite an earlier result.
char g_result[kPathBufSize];  // result of the entries without a caller buffer

// An entry for a three-letter extension, such as "*.txt|*.txt|", takes 12 characters and a
// terminator, 13 bytes in all.
constexpr int kFilterSlack = 13;  // the extension list stops once the text is longer than size - this

// The arguments must end with a null char pointer, or the loop reads past them. The null is added
// again so that the vector's data can serve as a null-terminated array. Afterwards the caller may
// only pass args to va_end.
std::vector<const char*> collectList(va_list args) {
  std::vector<const char*> list;
  while (const char* text = va_arg(args, const char*)) list.push_back(text);
  list.push_back(nullptr);
  return list;
}

void warn(const char* english) { iMsgWarning(sVntPoGetText(english)); }

// Copies bytes (with their final zero) into buf when they fit whole.
char* copyWhole(const char* bytes, size_t n, char* buf, int size) {
  // n counts the final zero, so a text that fills the buffer exactly still fits. A longer one is
  // refused rather than cut, since a shortened path would name another file.
  if (!bytes || !buf || size <= 0 || n > static_cast<size_t>(size)) return nullptr;
  std::memcpy(buf, bytes, n);
  return buf;
}

// Runs a dialog of the mode over the filter text; the single result goes to buf, the multiple one
// comes back as a heap buffer.
char* runDialog(int mode, char* buf, int size, const char* title, int flags, const char* initialPath,
                const char* const* extList, char** multi) {
  *multi = nullptr;
  std::vector<char> filter(kFileDlgFilterSize);
  // A filter that cannot be built is replaced by an empty one, and the dialog then opens without
  // file types.
  if (!sFileDlgMakeFilter(extList, filter.data(), kFileDlgFilterSize)) filter[0] = '\0';
  FileDialog* dlg = CreateFileDialog(mode, title, flags, initialPath, filter.data());
  if (!dlg) return nullptr;
  char* result = nullptr;
  if (ShowFileDialog(dlg)) {
    // In multiple mode buf stays untouched and the heap buffer belongs to the caller. It is null
    // when no chosen name could be used, which gives the same result as a cancelled dialog.
    if (mode == kFileDlgOpenMulti) {
      *multi = dlg->GetMultiResult();
      result = *multi;
    } else if (dlg->CopyResult(buf, size)) {
      result = buf;
    }
  }
  // Both result forms are copies made before this point, so they outlive the dialog.
  DeleteFileDialog(dlg);
  return result;
}

// A null buf selects the shared result buffer. That is why the entries with a caller buffer reject
// null themselves before coming here.
char* runVa(int mode, char* buf, int size, const char* title, int flags, const char* initialPath, va_list args) {
  std::vector<const char*> list = collectList(args);
  return buf ? sFileDlgRunTo(nullptr, mode, buf, size, title, flags, initialPath, list.data())
             : sFileDlgRun(nullptr, mode, title, flags, initialPath, list.data());
}

// Appends text when it fits whole into the buffer of size bytes; false (buf unchanged) otherwise.
bool appendWhole(char* buf, int size, const std::string& text) {
  size_t len = std::strlen(buf);
  if (len + text.size() + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(buf + len, text.c_str(), text.size() + 1);
  return true;
}

// The items of list split at sep, each with "*." in front unless it holds a '.', joined by ';'.
std::string joinItems(const char* list, char sep) {
  // With ',' as sep, "jpg,png" becomes "*.jpg;*.png", while an item such as "*.tar.gz" is kept as
  // it is. An empty or null list still yields one item, "*.".
  std::string out;
  std::string_view rest(list ? list : "");
  while (true) {
    size_t at = rest.find(sep);
    std::string_view item = rest.substr(0, at);
    if (!out.empty()) out += ';';
    if (item.find('.') == std::string_view::npos) out += "*.";
    out += item;
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
  }
  return out;
}

bool isAllFiles(const std::string& pattern) { return pattern == "*.*"; }

// Takes what follows the last dot: "*.tar.gz" gives "gz", and a joined pattern such as
// "*.jpg;*.png" gives "png".
std::string extensionOf(const std::string& pattern) {
  size_t dot = pattern.rfind('.');
  return dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Entries

char* sFileDlgOpen(const char* title, int flags, const char* initialPath, ...) {
  va_list args;
  va_start(args, initialPath);
  char* r = runVa(kFileDlgOpen, nullptr, 0, title, flags, initialPath, args);
  va_end(args);
  return r;
}

char* sFileDlgSave(const char* title, int flags, const char* initialPath, ...) {
  va_list args;
  va_start(args, initialPath);
  char* r = runVa(kFileDlgSave, nullptr, 0, title, flags, initialPath, args);
  va_end(args);
  return r;
}

char* sFileDlgOpenTo(char* buf, int size, const char* title, int flags, const char* initialPath, ...) {
  if (!buf) return nullptr;
  va_list args;
  va_start(args, initialPath);
  char* r = runVa(kFileDlgOpen, buf, size, title, flags, initialPath, args);
  va_end(args);
  return r;
}

char* sFileDlgSaveTo(char* buf, int size, const char* title, int flags, const char* initialPath, ...) {
  if (!buf) return nullptr;
  va_list args;
  va_start(args, initialPath);
  char* r = runVa(kFileDlgSave, buf, size, title, flags, initialPath, args);
  va_end(args);
  return r;
}

// The result is a malloc'd buffer that the caller frees, unlike the shared buffer behind the
// single-file entries.
char* sFileDlgOpenMulti(const char* title, int flags, const char* initialPath, ...) {
  va_list args;
  va_start(args, initialPath);
  char* r = runVa(kFileDlgOpenMulti, nullptr, 0, title, flags, initialPath, args);
  va_end(args);
  return r;
}

char* sFileDlgRun(void* /*owner*/, int mode, const char* title, int flags, const char* initialPath,
                  const char* const* extList) {
  char* multi = nullptr;
  // multi needs no handling here, because in multiple mode the returned pointer is that same heap
  // buffer, now owned by the caller.
  return runDialog(mode, g_result, sizeof g_result, title, flags, initialPath, extList, &multi);
}

char* sFileDlgRunTo(void* /*owner*/, int mode, char* buf, int size, const char* title, int flags,
                    const char* initialPath, const char* const* extList) {
  if (!buf || size <= 0) return nullptr;
  char* multi = nullptr;
  char* r = runDialog(mode, buf, size, title, flags, initialPath, extList, &multi);
  if (!multi) return r;
  // Measures the whole list: each text with its zero, plus the one zero that closes the list. The
  // loop stops at the first empty text, which is that closing zero.
  size_t n = 1;
  for (const char* p = multi; *p; p += std::strlen(p) + 1) n += std::strlen(p) + 1;
  // When the list does not fit whole, the selection is dropped and null is returned. The heap
  // buffer is freed either way.
  r = copyWhole(multi, n, buf, size);
  std::free(multi);
  return r;
}

// A first item containing '|' is taken as a finished filter text, and the items after it are
// ignored. Otherwise each extension adds one pair, so "txt" becomes "*.txt|*.txt|". A finished
// text that is too long gives null, whereas a list that is too long ends at the last entry that
// fits.
char* sFileDlgMakeFilter(const char* const* extList, char* buf, int size) {
  if (!buf || size <= 0) return nullptr;
  buf[0] = '\0';
  if (!extList) return buf;
  if (extList[0] && std::strchr(extList[0], '|')) {
    if (std::strlen(extList[0]) >= static_cast<size_t>(size)) return nullptr;
    return sStrCopy(buf, extList[0], size);
  }
  for (const char* const* e = extList; *e; ++e) {
    if (static_cast<int>(std::strlen(buf)) > size - kFilterSlack) break;
    const std::string ext(*e);
    if (!appendWhole(buf, size, "*." + ext + "|*." + ext + "|")) break;
  }
  return buf;
}

// For "jpg,png" split at ',' and the description "Images" the entry is "Images
// (*.jpg;*.png)|*.jpg;*.png|". The '|' at the end lets entries be joined directly into a finished
// filter text. An entry that would reach kFileDlgItemSize gives null instead of being cut.
char* sFileDlgMakeFilterItem(const char* list, char sep, const char* description) {
  const std::string items = joinItems(list, sep);
  std::string entry = std::string(description ? description : "") + " (" + items + ")|" + items + "|";
  if (entry.size() >= static_cast<size_t>(kFileDlgItemSize)) return nullptr;
  return sStrTempCopy(entry.c_str());
}

// ---------------------------------------------------------------------------------------------------
// Helpers

bool IsExtensionPattern(const std::string& pattern) { return pattern.size() >= 3 && pattern.compare(0, 2, "*.") == 0; }

std::string WideToAcp(const std::u16string& text) { return plat::Utf16ToAnsi(text); }

std::u16string AcpToWide(const std::string& text) { return plat::AnsiToUtf16(text); }

// Fields alternate between name and pattern: "Text|*.txt|All|*.*|" gives two specs. The '|' at the
// end adds nothing, since the loop stops once the rest is empty, and a last name without a pattern
// is dropped. An empty field between two bars still counts, which keeps the pairs in step.
std::vector<FileDlgFilterSpec> ParseFilterSpecs(const char* filterText) {
  std::vector<FileDlgFilterSpec> specs;
  std::string_view rest(filterText ? filterText : "");
  std::string name;
  bool haveName = false;
  while (!rest.empty()) {
    size_t bar = rest.find('|');
    std::string field(rest.substr(0, bar));
    rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar + 1);
    if (!haveName) {
      name = field;
      haveName = true;
    } else {
      specs.emplace_back(AcpToWide(name), AcpToWide(field));
      haveName = false;
    }
  }
  return specs;
}

void FreeFilterSpecs(std::vector<FileDlgFilterSpec>* specs) {
  if (specs) specs->clear();
}

// Two or more paths become the folder followed by bare file names. Only the first path's folder is
// kept, so the paths must share one. A single path stays whole, and a reader can tell the two
// forms apart by whether a second text follows.
std::vector<std::string> SplitMultiSelection(const std::vector<std::string>& paths) {
  if (paths.size() < 2) return paths;
  std::vector<std::string> parts{GetDir(paths.front())};
  for (const std::string& p : paths) parts.push_back(GetFileName(p));
  return parts;
}

// The parts "C:\a", "x.txt" and "y.txt" need 5 + 6 + 6 bytes with their zeros, plus 1 for the
// closing zero: 18.
size_t MultiSelectBufferSize(const std::vector<std::string>& parts) {
  size_t n = 1;
  for (const std::string& p : parts) n += p.size() + 1;
  return n;
}

// Writes the parts back to back, each with its zero, and one more zero to mark the end. No parts
// give null rather than an empty list.
char* MakeMultiSelectBuffer(const std::vector<std::string>& parts) {
  if (parts.empty()) return nullptr;
  char* buf = static_cast<char*>(std::malloc(MultiSelectBufferSize(parts)));
  if (!buf) return nullptr;
  char* at = buf;
  for (const std::string& p : parts) {
    std::memcpy(at, p.c_str(), p.size() + 1);
    at += p.size() + 1;
  }
  *at = '\0';
  return buf;
}

void WarnUnsupportedName(const std::string& path) {
  iMsgWarningTranslated("Selected file name contain unsupported Unicode characters: %s", path.c_str());
}

// ---------------------------------------------------------------------------------------------------
// The dialog object

FileDialog::FileDialog(int mode, const char* title, int flags, const char* initialPath, const char* filterText)
    : flags_(flags), specs_(ParseFilterSpecs(filterText)), mode_(mode), owner_(nullptr) {
  const std::string start(initialPath ? initialPath : "");
  const std::string name = GetFileName(start), folder = GetDir(start);
  dialog_ = plat::CreateShellFileDialog(mode == kFileDlgSave);
  // The object stays usable without a shell dialog: every method that needs it checks for null,
  // and Show reports the problem to the user.
  if (!dialog_) return;
  // A folder that does not exist is not passed on, so the dialog picks its own starting place.
  if (!folder.empty() && boFileExists(folder.c_str())) dialog_->SetFolder(AcpToWide(folder));
  dialog_->SetTitle(AcpToWide(title ? title : ""));
  dialog_->SetFileName(AcpToWide(name));
  std::vector<plat::FileType> types;
  for (const FileDlgFilterSpec& s : specs_) types.push_back({s.first, s.second});
  dialog_->SetFileTypes(types);
  unsigned options = 0;
  // The dialog's own default options are read first and only added to, so they stay in force.
  dialog_->GetOptions(&options);
  options |= plat::kFosNoChangeDir;
  if (flags & kFileDlgMustExist) options |= plat::kFosFileMustExist;
  if (flags & kFileDlgCreatePrompt) options |= plat::kFosCreatePrompt;
  if (flags & kFileDlgOverwritePrompt) options |= plat::kFosOverwritePrompt;
  if (mode == kFileDlgOpenMulti) options |= plat::kFosAllowMultiSelect;
  // With kFileDlgExtension set, folder mode does not turn on folder picking.
  if (mode == kFileDlgFolder && !(flags & kFileDlgExtension)) options |= plat::kFosPickFolders;
  if ((flags & kFileDlgExtension) && mode == kFileDlgSave) {
    // The sink exists only for saving with extension handling. It calls back into this object
    // through the pointer given here, so it must be disconnected before the object goes away. If
    // it cannot be allocated, the dialog works without it.
    auto* sink = new (std::nothrow) ViSaveDialogEvents(this);
    if (sink) {
      // The dialog holds the sink's only reference; a sink it refuses is freed here.
      sink->AddRef();
      // A cookie of 0 stands for no registration, and the destructor relies on that.
      if (dialog_->Advise(sink, &cookie_) != plat::kSOk) cookie_ = 0;
      sink->Release();
    }
  }
  dialog_->SetOptions(options);
}

FileDialog::~FileDialog() {
  // Disconnected before the dialog is released, while the cookie still refers to a live
  // registration.
  if (dialog_ && cookie_) dialog_->Unadvise(cookie_);
  dialog_.reset();
  FreeFilterSpecs(&specs_);
}

bool FileDialog::Show() {
  if (!dialog_) {
    warn("Error displaying file dialogue");
    return false;
  }
  // Cancelling and failing both come back as false.
  return dialog_->Show(owner_) == plat::kSOk;
}

namespace {

// The narrow form of a chosen path; none (with the warning) when the narrow text cannot hold it.
std::optional<std::string> narrowPath(const std::u16string& wide) {
  std::string narrow = WideToAcp(wide);
  // Converting back and comparing finds characters that the narrow code page replaced. Without
  // this check the caller would get a path to a file that was not chosen.
  if (AcpToWide(narrow) != wide) {
    WarnUnsupportedName(narrow);
    return std::nullopt;
  }
  return narrow;
}

}  // namespace

std::optional<std::string> FileDialog::GetResultName() {
  if (!dialog_) return std::nullopt;
  std::u16string wide;
  if (dialog_->GetResult(&wide) != plat::kSOk) return std::nullopt;
  std::optional<std::string> narrow = narrowPath(wide);
  if (!narrow) return std::nullopt;
  return ApplyDefaultExtension(*narrow);
}

// Names that cannot be narrowed are warned about one by one and left out, while the rest are still
// returned. The result can therefore be shorter than the selection, or empty.
std::vector<std::string> FileDialog::GetResultNames() {
  std::vector<std::string> names;
  std::vector<std::u16string> wide;
  if (!dialog_ || mode_ != kFileDlgOpenMulti || dialog_->GetResults(&wide) != plat::kSOk) return names;
  for (const std::u16string& w : wide) {
    if (std::optional<std::string> n = narrowPath(w)) names.push_back(ApplyDefaultExtension(*n));
  }
  return names;
}

bool FileDialog::CopyResult(char* buf, int size) {
  std::optional<std::string> name = GetResultName();
  // The size passed on includes the final zero, as copyWhole expects.
  return name && copyWhole(name->c_str(), name->size() + 1, buf, size);
}

char* FileDialog::GetMultiResult() { return MakeMultiSelectBuffer(SplitMultiSelection(GetResultNames())); }

std::string FileDialog::GetCurrentFileName() {
  std::u16string name;
  if (!dialog_ || dialog_->GetFileName(&name) != plat::kSOk) return std::string();
  return WideToAcp(name);
}

void FileDialog::SetFileName(const std::string& name) {
  if (dialog_) dialog_->SetFileName(AcpToWide(name));
}

std::string FileDialog::GetSelectedPattern() {
  unsigned index = 0;
  // The shell counts file types from 1, and 0 means none is selected. Both that and an index past
  // the specs give an empty pattern, which IsExtensionPattern then rejects.
  if (!dialog_ || dialog_->GetFileTypeIndex(&index) != plat::kSOk || index < 1 || index > specs_.size()) {
    return std::string();
  }
  return WideToAcp(specs_[index - 1].second);
}

std::string FileDialog::GetSelectedTypeName() {
  unsigned index = 0;
  if (!dialog_ || dialog_->GetFileTypeIndex(&index) != plat::kSOk || index < 1 || index > specs_.size()) {
    return std::string();
  }
  return WideToAcp(specs_[index - 1].first);
}

// Empty when the selected pattern does not have the "*.x" form. For "*.*" it returns "*", which
// the callers must treat separately from a real extension.
std::optional<std::string> FileDialog::GetSelectedExtension() {
  const std::string pattern = GetSelectedPattern();
  if (!IsExtensionPattern(pattern)) return std::nullopt;
  return extensionOf(pattern);
}

// "*.*" is left out because it would match names of any type, and ApplyDefaultExtension would then
// never add an extension.
bool FileDialog::MatchesAnyPattern(const std::string& name) {
  for (const FileDlgFilterSpec& s : specs_) {
    const std::string pattern = WideToAcp(s.second);
    if (IsExtensionPattern(pattern) && !isAllFiles(pattern) && plat::PathMatchSpec(name.c_str(), pattern.c_str())) {
      return true;
    }
  }
  return false;
}

// True only while "*.*" is selected and the typed name has no extension. With a specific type
// selected, ApplyDefaultExtension can supply one later, so the name is accepted.
bool FileDialog::IsExtensionMissing() {
  std::optional<std::string> ext = GetSelectedExtension();
  return ext && *ext == "*" && !sPathFindExtension(GetCurrentFileName().c_str());
}

// With "*.txt" selected, "report" becomes "report.txt". "report.v2" matches no offered pattern and
// becomes "report.v2.txt", so an unknown ending counts as part of the name. If "*.csv" is also
// offered, "data.csv" stays as typed.
std::string FileDialog::ApplyDefaultExtension(const std::string& name) {
  if (!(flags_ & kFileDlgExtension)) return name;
  std::optional<std::string> ext = GetSelectedExtension();
  if (!ext || *ext == "*" || ext->empty() || MatchesAnyPattern(name)) return name;
  return name + "." + *ext;
}

void FileDialog::FollowTypeChange() {
  const std::string pattern = GetSelectedPattern();
  if (!IsExtensionPattern(pattern)) return;
  const std::string ext = extensionOf(pattern);
  if (ext == "*" || ext.empty()) return;
  const std::string name = GetCurrentFileName();
  if (name.empty() || plat::PathMatchSpec(name.c_str(), pattern.c_str())) return;
  // An ending that belongs to one of the offered types is replaced, and any other is kept. On a
  // switch to "*.csv", "report.txt" becomes "report.csv" if "*.txt" is offered, while "report.v2"
  // becomes "report.v2.csv".
  const std::string renamed = MatchesAnyPattern(name) ? SetExtension(name, ext) : name + "." + ext;
  if (!renamed.empty()) SetFileName(renamed);
}

FileDialog* CreateFileDialog(int mode, const char* title, int flags, const char* initialPath,
                             const char* filterText) {
  // Returns null when memory for the object runs out. ShowFileDialog and DeleteFileDialog both
  // accept that null.
  return new (std::nothrow) FileDialog(mode, title, flags, initialPath, filterText);
}

void DeleteFileDialog(FileDialog* dlg) { delete dlg; }

bool ShowFileDialog(FileDialog* dlg) { return dlg && dlg->Show(); }

// ---------------------------------------------------------------------------------------------------
// The events sink

plat::HResult ViSaveDialogEvents::OnFileOk(plat::ShellFileDialog*) {
  if (dlg_ && dlg_->IsExtensionMissing()) {
    warn("Extension required");
    // Any answer other than S_OK keeps the dialog open, so the user can correct the name after the
    // warning.
    return plat::kSFalse;
  }
  return plat::kSOk;
}

plat::HResult ViSaveDialogEvents::OnTypeChange(plat::ShellFileDialog*) {
  // Adjusts the name in the edit field as soon as the type changes, so the user sees the new
  // extension before saving.
  if (dlg_) dlg_->FollowTypeChange();
  return plat::kSOk;
}
