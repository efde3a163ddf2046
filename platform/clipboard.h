// The clipboard: an in-process store of byte blocks keyed by format number.
//
// The functions below follow the Windows clipboard protocol: one holder opens the clipboard, empties
// it, sets blocks and closes it; reads happen while open. Another holder cannot open it meanwhile (the
// same holder may open it again). The three text formats are produced from each other on reading:
// a block put as CF_TEXT (Windows-1252) can be read as CF_OEMTEXT (CP850) and CF_UNICODETEXT (UTF-16
// in native byte order) and so on; each produced text is cut at its first zero and terminated.
// Formats registered by name get numbers from 0xC000 up; names compare without regard to case.
// The store behind these functions is replaceable (tests install one that refuses to open, for
// instance); SetClipboardStore returns the previous store so that it can be restored.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

inline constexpr unsigned kCfText = 1, kCfOemText = 7, kCfUnicodeText = 13;
inline constexpr unsigned kFirstRegisteredFormat = 0xC000;

using ClipboardHolder = const void*;  // who holds the clipboard open (a window handle in a host's terms)

class ClipboardStore {
 public:
  virtual ~ClipboardStore() = default;
  // False when another holder has it open.
  virtual bool Open(ClipboardHolder holder) = 0;
  // False when it was not open.
  virtual bool Close() = 0;
  // Drops every block; false unless open.
  virtual bool Empty() = 0;
  // Stores a block under a format (replacing one of the same format); false unless open or format 0.
  virtual bool SetData(unsigned format, std::string data) = 0;
  // A block, produced from another text format where needed; none when absent or not open.
  virtual std::optional<std::string> GetData(unsigned format) = 0;
  virtual bool IsFormatAvailable(unsigned format) = 0;
  // The number of a named format (the same name always gives the same number); 0 for an empty name.
  virtual unsigned RegisterFormat(std::string_view name) = 0;
  // The program file of whoever holds the clipboard open; empty when it is closed or unknown.
  virtual std::string HolderProgram() = 0;
};

// The process's in-memory store.
std::unique_ptr<ClipboardStore> MakeMemoryClipboardStore();

// Installs a store (null restores a fresh in-memory store) and returns the previous one.
std::unique_ptr<ClipboardStore> SetClipboardStore(std::unique_ptr<ClipboardStore> store);

// The Windows-style calls, on the installed store. Failures set the thread's last error
// (access denied for a clipboard held elsewhere or not opened).
bool OpenClipboard(ClipboardHolder holder);
bool CloseClipboard();
bool EmptyClipboard();
bool SetClipboardData(unsigned format, std::string data);
std::optional<std::string> GetClipboardData(unsigned format);
bool IsClipboardFormatAvailable(unsigned format);
unsigned RegisterClipboardFormat(std::string_view name);
std::string ClipboardHolderProgram();

}  // namespace plat
