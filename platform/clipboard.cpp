/*
 * Keeps clipboard blocks in a map keyed by format number and converts between the three text
 * formats when a block is read, not when it is stored. The free functions at the end go through
 * WithStore, which holds gStoreLock for the whole call, so a store's methods run under that lock
 * and must not call those functions again. Refused opens, closes, empties and sets become a last
 * error through Report; reads and format queries set none here. Blocks can be written and fetched
 * only while the store is open, but they outlive Close.
 */
#include "platform/clipboard.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "platform/textcase.h"
#include "platform/winerror.h"

namespace plat {
namespace {

bool IsTextFormat(unsigned format) { return format == kCfText || format == kCfOemText || format == kCfUnicodeText; }

// The result is a view into data, so it must not outlive the block it was cut from. A block
// without a zero is taken whole.
std::string_view UpToZero(const std::string& data) {
  const size_t zero = data.find('\0');
  return std::string_view(data).substr(0, zero == std::string::npos ? data.size() : zero);
}

// An odd last byte is dropped: 5 bytes give 2 units. The bytes are copied with memcpy because a
// std::string's buffer need not be aligned for char16_t.
std::u16string WideUpToZero(const std::string& data) {
  std::u16string wide(data.size() / 2, u'\0');
  if (!wide.empty()) std::memcpy(wide.data(), data.data(), wide.size() * 2);
  const size_t zero = wide.find(u'\0');
  if (zero != std::u16string::npos) wide.resize(zero);
  return wide;
}

// Takes the text by value so that the terminator goes onto its own copy: two units become 6 bytes.
std::string WideBytes(std::u16string wide) {
  wide.push_back(u'\0');
  std::string out(wide.size() * 2, '\0');
  std::memcpy(out.data(), wide.data(), out.size());
  return out;
}

// The text of a block as UTF-16, whatever text format it is in.
std::u16string TextAsWide(unsigned format, const std::string& data) {
  if (format == kCfUnicodeText) return WideUpToZero(data);
  std::u16string wide;
  for (char c : UpToZero(data)) {
    const auto b = static_cast<unsigned char>(c);
    wide.push_back(format == kCfOemText ? OemToWideChar(b) : AnsiToWideChar(b));
  }
  return wide;
}

// Narrow results pass through Windows-1252, while OEM to Unicode goes direct and loses nothing.
// The CP850 byte 0xC4 therefore reads as U+2500 in CF_UNICODETEXT but as '?' in CF_TEXT, which has
// no such character.
std::string ProduceText(unsigned wanted, unsigned have, const std::string& data) {
  if (wanted == kCfUnicodeText) return WideBytes(TextAsWide(have, data));
  std::string ansi;
  if (have == kCfOemText) {
    for (char c : UpToZero(data)) ansi.push_back(static_cast<char>(OemToAnsiChar(static_cast<unsigned char>(c))));
  } else if (have == kCfUnicodeText) {
    ansi = Utf16ToAnsi(WideUpToZero(data));
  } else {
    ansi = std::string(UpToZero(data));
  }
  if (wanted == kCfOemText)
    for (char& c : ansi) c = static_cast<char>(AnsiToOemChar(static_cast<unsigned char>(c)));
  ansi.push_back('\0');
  return ansi;
}

// readlink writes no terminator, so the string is built from the returned length. A failed call
// gives an empty name.
std::string ProgramFile() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

class MemoryStore final : public ClipboardStore {
 public:
  bool Open(ClipboardHolder holder) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto self = std::this_thread::get_id();
    // A holder that already has it open may open it again from any thread. A null holder
    // identifies nobody, so there the thread must match too: a second thread opening with null is
    // refused.
    if (open_ && !(holder_ == holder && (holder != nullptr || thread_ == self))) return false;
    open_ = true;
    holder_ = holder;
    thread_ = self;
    return true;
  }

  bool Close() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return false;
    // Opens are not counted: one Close ends the session however often Open succeeded. The blocks
    // stay for the next reader.
    open_ = false;
    holder_ = nullptr;
    return true;
  }

  bool Empty() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return false;
    blocks_.clear();
    return true;
  }

  bool SetData(unsigned format, std::string data) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || format == 0) return false;
    blocks_[format] = std::move(data);
    return true;
  }

  std::optional<std::string> GetData(unsigned format) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return std::nullopt;
    // A block stored under the wanted format is returned byte for byte; only produced text is cut
    // at its first zero.
    if (auto it = blocks_.find(format); it != blocks_.end()) return it->second;
    if (!IsTextFormat(format)) return std::nullopt;
    // The order decides which block is converted when several text formats are present:
    // Windows-1252 first, then UTF-16, then CP850. The wanted format cannot be the source, since
    // it was looked up above.
    for (unsigned source : {kCfText, kCfUnicodeText, kCfOemText})
      if (auto it = blocks_.find(source); it != blocks_.end()) return ProduceText(format, source, it->second);
    return std::nullopt;
  }

  // Unlike GetData this needs no open clipboard, and it answers true for a text format that would
  // have to be produced.
  bool IsFormatAvailable(unsigned format) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (blocks_.count(format)) return true;
    if (!IsTextFormat(format)) return false;
    return blocks_.count(kCfText) || blocks_.count(kCfOemText) || blocks_.count(kCfUnicodeText);
  }

  unsigned RegisterFormat(std::string_view name) override {
    if (name.empty()) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    // The number is the index plus 0xC000, so the third name gets 0xC002. Names must never be
    // removed or reordered, or numbers already handed out would change meaning; Empty leaves them
    // alone.
    for (size_t i = 0; i < names_.size(); ++i)
      if (EqualNoCase(names_[i], name)) return kFirstRegisteredFormat + static_cast<unsigned>(i);
    // With 0x4000 names the last number is 0xFFFF; one more would no longer fit in 16 bits.
    if (names_.size() >= 0x4000) return 0;
    names_.emplace_back(name);
    return kFirstRegisteredFormat + static_cast<unsigned>(names_.size() - 1);
  }

  std::string HolderProgram() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!open_) return {};
    }
    // The store lives in this process, so whoever has it open runs this same program.
    return ProgramFile();
  }

 private:
  std::mutex mutex_;
  bool open_ = false;                     // someone holds it open
  ClipboardHolder holder_ = nullptr;      // who, when open
  std::thread::id thread_;                // the opening thread, which tells null holders apart
  std::map<unsigned, std::string> blocks_;  // the blocks by format
  std::vector<std::string> names_;        // registered format names, numbered from 0xC000
};

std::mutex gStoreLock;
std::unique_ptr<ClipboardStore> gStore;

// Calls f on the installed store (made on first use) under the store lock.
template <class F>
auto WithStore(F&& f) {
  std::lock_guard<std::mutex> lock(gStoreLock);
  if (!gStore) gStore = MakeMemoryClipboardStore();
  return f(*gStore);
}

bool Report(bool ok) {
  if (!ok) SetLastError(kErrorAccessDenied);
  return ok;
}

}  // namespace

std::unique_ptr<ClipboardStore> MakeMemoryClipboardStore() { return std::make_unique<MemoryStore>(); }

std::unique_ptr<ClipboardStore> SetClipboardStore(std::unique_ptr<ClipboardStore> store) {
  std::lock_guard<std::mutex> lock(gStoreLock);
  std::unique_ptr<ClipboardStore> old = std::move(gStore);
  gStore = store ? std::move(store) : MakeMemoryClipboardStore();
  // Before first use there is no previous store; a fresh one is returned so that the result is
  // never null.
  if (!old) old = MakeMemoryClipboardStore();
  return old;
}

bool OpenClipboard(ClipboardHolder holder) {
  return Report(WithStore([&](ClipboardStore& s) { return s.Open(holder); }));
}
bool CloseClipboard() {
  return Report(WithStore([](ClipboardStore& s) { return s.Close(); }));
}
bool EmptyClipboard() {
  return Report(WithStore([](ClipboardStore& s) { return s.Empty(); }));
}
bool SetClipboardData(unsigned format, std::string data) {
  return Report(WithStore([&](ClipboardStore& s) { return s.SetData(format, std::move(data)); }));
}
std::optional<std::string> GetClipboardData(unsigned format) {
  return WithStore([&](ClipboardStore& s) { return s.GetData(format); });
}
bool IsClipboardFormatAvailable(unsigned format) {
  return WithStore([&](ClipboardStore& s) { return s.IsFormatAvailable(format); });
}
unsigned RegisterClipboardFormat(std::string_view name) {
  return WithStore([&](ClipboardStore& s) { return s.RegisterFormat(name); });
}
std::string ClipboardHolderProgram() {
  return WithStore([](ClipboardStore& s) { return s.HolderProgram(); });
}

}  // namespace plat
