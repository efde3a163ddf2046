// Byte streams and the buffered line reader of the ASCII exchange document.
#include "roadfile/asciistream.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/winerror.h"

namespace {

constexpr int kPendingRoom = 8;  // bytes kept ahead of a refilled block (a line end looks 2 ahead)

AfStream* newStream() {
  AfStream* s = new (std::nothrow) AfStream;
  if (s) *s = AfStream{nullptr, nullptr};
  return s;
}

bool growBlock(AfMemBlock* m, long need) {
  if (need <= m->capacity) return true;
  if (m->grow <= 0) return false;
  m->grow += m->grow / 2;
  long cap = m->capacity;
  while (cap < need) cap += m->grow;
  char* data = static_cast<char*>(std::realloc(m->data, static_cast<size_t>(cap)));
  if (!data) return false;
  m->data = data;
  m->capacity = cap;
  return true;
}

// Brings more bytes into the reader's window, keeping the unread ones in front. False when nothing
// was added (end of input).
bool refill(AfReader* r) {
  if (r->drained || !r->block) {
    r->drained = true;
    return false;
  }
  const long keep = r->end - r->cur;
  r->base += r->cur - r->origin;
  if (keep > 0) std::memmove(r->block, r->cur, static_cast<size_t>(keep));
  const size_t n = std::fread(r->block + keep, 1, static_cast<size_t>(kAfBlockSize), r->stream->file);
  r->cur = r->block;
  r->end = r->block + keep + static_cast<long>(n);
  if (n == 0) {
    r->drained = true;
    return false;
  }
  return true;
}

// The byte k places ahead of the cursor, -1 when the input ends before it.
int peek(AfReader* r, long k) {
  while (r->end - r->cur <= k) {
    if (!refill(r)) return -1;
  }
  return static_cast<unsigned char>(r->cur[k]);
}

// The first CR or LF in [p, e), or e. Eight bytes are tested at a time: the lowest marked byte of
// ((w - 0x01..) & ~w & 0x80..) is exactly the first zero byte of w (a borrow only runs upward), so the
// first CR or LF is the lowest mark of the word XORed with each of them.
const char* findLineEnd(const char* p, const char* e) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  auto zeroMarks = [](uint64_t w) { return (w - kOnes) & ~w & kHighs; };
  if constexpr (std::endian::native == std::endian::little) {
    while (e - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      const uint64_t marks = zeroMarks(w ^ (kOnes * '\n')) | zeroMarks(w ^ (kOnes * '\r'));
      if (marks) return p + std::countr_zero(marks) / 8;
      p += 8;
    }
  }
  while (p < e && *p != '\n' && *p != '\r') ++p;
  return p;
}

// Consumes the line end whose first byte is at the cursor.
void eatLineEnd(AfReader* r) {
  const char c = *r->cur++;
  if (c == '\n') {
    if (peek(r, 0) == '\r') ++r->cur;
    return;
  }
  const int c1 = peek(r, 0);
  if (c1 == '\n') {
    ++r->cur;
  } else if (c1 == '\r' && peek(r, 1) == '\n') {
    r->cur += 2;
  }
}

// Sinks of the line reader: a bounded buffer, a growing string, nothing.
struct BufSink {
  char* buf;
  int room;
  int n = 0;
  bool cut = false;
  void add(const char* p, long len) {
    long take = room - n;
    if (len < take) take = len;
    if (take > 0) {
      std::memcpy(buf + n, p, static_cast<size_t>(take));
      n += static_cast<int>(take);
    }
    if (take < len) cut = true;
  }
  void finish() {
    if (buf) buf[n] = 0;
  }
};

struct StrSink {
  std::string* s;
  bool cut = false;
  void add(const char* p, long len) { s->append(p, static_cast<size_t>(len)); }
  void finish() {}
};

struct NullSink {
  bool cut = false;
  void add(const char*, long) {}
  void finish() {}
};

// The reader's inner step: one line into the sink. False at the end of input with nothing read.
template <class Sink>
bool readLine(AfReader* r, Sink& sink) {
  bool any = false;
  for (;;) {
    if (r->cur == r->end && !refill(r)) {
      sink.finish();
      if (any && sink.cut) ++r->lineNo;
      return any;
    }
    const char* p = r->cur;
    const char* e = r->end;
    const char* q = findLineEnd(p, e);
    if (q > p) {
      any = true;
      sink.add(p, q - p);
      r->cur = q;
    }
    if (q < e) {
      if (*q == '\r' && e - q >= 2 && q[1] == '\n')
        r->cur = q + 2;  // CR LF, the line end this system writes, both bytes at hand
      else
        eatLineEnd(r);
      ++r->lineNo;
      sink.finish();
      return true;
    }
  }
}

// Keeps the system's reason of a failed file operation as the thread's last error; always false.
bool FailedFile() {
  plat::SetLastErrorFromErrno(errno != 0 ? errno : EIO);
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Streams

AfStream* AfStreamCreateFile(const char* path) {
  if (!path) return nullptr;
  FILE* f = std::fopen(path, "wb");
  if (!f) {
    plat::SetLastErrorFromErrno(errno);
    return nullptr;
  }
  AfStream* s = newStream();
  if (!s) {
    std::fclose(f);
    return nullptr;
  }
  s->file = f;
  return s;
}

AfStream* AfStreamCreateMem() {
  AfStream* s = newStream();
  if (!s) return nullptr;
  auto* m = new (std::nothrow) AfMemBlock{kAfBlockSize, 0, kAfBlockSize, 0, nullptr, true};
  if (m) m->data = static_cast<char*>(std::malloc(static_cast<size_t>(kAfBlockSize)));
  if (!m || !m->data) {
    delete m;
    delete s;
    return nullptr;
  }
  s->mem = m;
  return s;
}

long lAfStreamWrite(AfStream* stream, const void* bytes, long count) {
  if (!stream || count < 0) return -1;
  if (count == 0) return 0;
  if (stream->file) {
    const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(count), stream->file);
    if (written < static_cast<size_t>(count)) FailedFile();
    return static_cast<long>(written);
  }
  AfMemBlock* m = stream->mem;
  if (!m || m->grow <= 0 || !growBlock(m, m->pos + count)) return -1;  // a borrowed text is read-only
  // A write after a seek past the end leaves no unset bytes in the text.
  if (m->pos > m->length) std::memset(m->data + m->length, 0, static_cast<size_t>(m->pos - m->length));
  std::memcpy(m->data + m->pos, bytes, static_cast<size_t>(count));
  m->pos += count;
  if (m->pos > m->length) m->length = m->pos;
  return count;
}

bool boAfStreamWrite(AfStream* stream, const void* bytes, long count) {
  return lAfStreamWrite(stream, bytes, count) == count;
}

bool boAfStreamSeek(AfStream* stream, long offset, int origin) {
  if (!stream) return false;
  if (stream->file) return std::fseek(stream->file, offset, origin) == 0 || FailedFile();
  AfMemBlock* m = stream->mem;
  long at = origin == SEEK_SET ? offset : origin == SEEK_CUR ? m->pos + offset : m->length + offset;
  if (at < 0) return false;
  m->pos = at;
  return true;
}

long lAfStreamTell(const AfStream* stream) {
  if (!stream) return -1;
  if (stream->file) return std::ftell(stream->file);
  return stream->mem->pos;
}

long lAfStreamSize(AfStream* stream) {
  if (!stream) return -1;
  if (!stream->file) return stream->mem->length;
  const long pos = std::ftell(stream->file);
  if (pos < 0 || std::fseek(stream->file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(stream->file);
  std::fseek(stream->file, pos, SEEK_SET);
  return size;
}

bool boAfStreamFlush(AfStream* stream) {
  if (!stream) return false;
  return !stream->file || std::fflush(stream->file) == 0 || FailedFile();
}

bool boAfStreamGetText(const AfStream* stream, const char** text, long* length) {
  if (!stream || !stream->mem) return false;
  if (text) *text = stream->mem->data;
  if (length) *length = stream->mem->length;
  return true;
}

bool boAfStreamFindLastChar(AfStream* stream, char ch, char* buf, int size) {
  if (buf && size > 0) buf[0] = 0;
  if (!stream || !stream->file) return false;
  FILE* f = stream->file;
  const long pos = std::ftell(f);
  if (pos < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
  const long total = std::ftell(f);
  const long n = total < 100 ? total : 100;
  char tail[100];
  size_t got = 0;
  if (n > 0 && std::fseek(f, -n, SEEK_END) == 0) got = std::fread(tail, 1, static_cast<size_t>(n), f);
  std::fseek(f, pos, SEEK_SET);
  for (size_t i = got; i-- > 0;) {
    if (tail[i] != ch) continue;
    if (buf && size > 0) {
      size_t len = got - i;
      if (len > static_cast<size_t>(size - 1)) len = static_cast<size_t>(size - 1);
      std::memcpy(buf, tail + i, len);
      buf[len] = 0;
    }
    return true;
  }
  return false;
}

bool boAfStreamClose(AfStream* stream) {
  if (!stream) return true;
  bool ok = true;
  if (stream->file) ok = std::fclose(stream->file) == 0;
  if (stream->mem) {
    if (stream->mem->owned) std::free(stream->mem->data);
    delete stream->mem;
  }
  delete stream;
  return ok;
}

void vAfStreamClose(AfStream* stream) { boAfStreamClose(stream); }

// ---------------------------------------------------------------------------------------------------
// Reader

AfReader* AfReaderOpenFile(const char* path) {
  if (!path) return nullptr;
  FILE* f = std::fopen(path, "rb");
  if (!f) return nullptr;
  AfStream* s = newStream();
  AfReader* r = new (std::nothrow) AfReader;
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(kAfBlockSize + kPendingRoom)));
  if (!s || !r || !block) {
    std::fclose(f);
    delete s;
    delete r;
    std::free(block);
    return nullptr;
  }
  s->file = f;
  *r = AfReader{s, block, block, block, 0, block, 0, false};
  return r;
}

AfReader* AfReaderOpenMem(const char* text, long length) {
  if (!text || length < 0) return nullptr;
  AfStream* s = newStream();
  AfReader* r = new (std::nothrow) AfReader;
  auto* m = new (std::nothrow) AfMemBlock{0, 0, length, length, const_cast<char*>(text), false};
  if (!s || !r || !m) {
    delete s;
    delete r;
    delete m;
    return nullptr;
  }
  s->mem = m;
  *r = AfReader{s, nullptr, text, text + length, 0, text, 0, true};
  return r;
}

void vAfReaderFree(AfReader* reader) {
  if (!reader) return;
  vAfStreamClose(reader->stream);
  std::free(reader->block);
  delete reader;
}

void vAfReaderRewind(AfReader* reader) {
  if (!reader) return;
  reader->lineNo = 0;
  reader->base = 0;
  if (reader->block) {
    std::fseek(reader->stream->file, 0, SEEK_SET);
    reader->cur = reader->end = reader->origin = reader->block;
    reader->drained = false;
  } else {
    const AfMemBlock* m = reader->stream->mem;
    reader->cur = reader->origin = m->data;
    reader->end = m->data + m->length;
  }
}

int iAfReadLine(AfReader* reader, char* buf, int size) {
  if (!reader) return -1;
  if (!buf || size <= 0) {
    NullSink sink;
    return readLine(reader, sink) ? 0 : -1;
  }
  BufSink sink{buf, size - 1};
  return readLine(reader, sink) ? sink.n : -1;
}

bool boAfReadLine(AfReader* reader, char* buf, int size) { return iAfReadLine(reader, buf, size) >= 0; }

bool boAfReadLineStd(AfReader* reader, std::string* line) {
  if (!reader || !line) return false;
  line->clear();
  StrSink sink{line};
  return readLine(reader, sink);
}

bool boAfSeekSection(AfReader* reader, int lineNo) {
  if (!reader || lineNo < 0) return false;
  if (lineNo < reader->lineNo) vAfReaderRewind(reader);
  while (reader->lineNo < lineNo) {
    const int before = reader->lineNo;
    NullSink sink;
    if (!readLine(reader, sink) || reader->lineNo == before) return false;
  }
  return true;
}

int iAfReaderLineNo(const AfReader* reader) { return reader ? reader->lineNo : 0; }

long lAfReaderSize(AfReader* reader) { return reader ? lAfStreamSize(reader->stream) : -1; }

long lAfReaderPos(const AfReader* reader) {
  return reader ? reader->base + (reader->cur - reader->origin) : -1;
}
