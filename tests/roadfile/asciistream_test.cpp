// Streams and the line reader: line ends in every form (also across the reader's block boundary),
// cut lines, positioning, memory growth and the tail search.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "roadfile/asciistream.h"

namespace {

namespace fs = std::filesystem;

const char* const kLineEnds[] = {"\n", "\r\n", "\r", "\n\r", "\r\r\n"};

class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() / ("asciistream_" + std::to_string(::getpid()));
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string File(const std::string& name, const std::string& bytes) const {
    const std::string p = (path_ / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  fs::path path_;
};

std::vector<std::string> AllLines(AfReader* r, int size = 10000) {
  std::vector<std::string> out;
  std::vector<char> buf(static_cast<size_t>(size));
  while (boAfReadLine(r, buf.data(), size)) out.emplace_back(buf.data());
  return out;
}

// Both readers over the same bytes.
std::vector<std::vector<std::string>> ReadBoth(const TempDir& dir, const std::string& bytes, int size = 10000) {
  std::vector<std::vector<std::string>> res;
  AfReader* m = AfReaderOpenMem(bytes.data(), static_cast<long>(bytes.size()));
  res.push_back(AllLines(m, size));
  vAfReaderFree(m);
  AfReader* f = AfReaderOpenFile(dir.File("lines.txt", bytes).c_str());
  res.push_back(AllLines(f, size));
  vAfReaderFree(f);
  return res;
}

TEST(AsciiStream, EveryLineEndFormSplitsTheSame) {
  TempDir dir;
  for (const char* end : kLineEnds) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    for (const auto& lines : ReadBoth(dir, std::string("a") + end + "b" + end + end + "c")) {
      EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "c"}));
    }
  }
  // A CR CR pair without LF ends a line and an empty line.
  for (const auto& lines : ReadBoth(dir, "a\r\rb")) EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b"}));
}

// The reader looks for line ends several bytes at a time: an end at any place of such a group, and
// bytes that only resemble CR or LF, must split exactly as one byte at a time would.
TEST(AsciiStream, LineEndAtEveryPlaceOfAWord) {
  TempDir dir;
  for (const char* end : kLineEnds) {
    std::string bytes;
    std::vector<std::string> want;
    for (size_t len = 0; len < 20; ++len) {
      want.push_back(std::string(len, 'k') + std::string(len % 3, '\x8d') + std::string(len % 2, '\x0b'));
      bytes += want.back() + end;
    }
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    for (const auto& lines : ReadBoth(dir, bytes)) EXPECT_EQ(lines, want);
  }
}

TEST(AsciiStream, LastLineWithoutEndIsReturnedButNotCounted) {
  const std::string text = "one\r\ntwo";
  AfReader* r = AfReaderOpenMem(text.data(), static_cast<long>(text.size()));
  char buf[16];
  ASSERT_TRUE(boAfReadLine(r, buf, sizeof buf));
  EXPECT_EQ(iAfReaderLineNo(r), 1);
  ASSERT_TRUE(boAfReadLine(r, buf, sizeof buf));
  EXPECT_STREQ(buf, "two");
  EXPECT_EQ(iAfReaderLineNo(r), 1);
  EXPECT_FALSE(boAfReadLine(r, buf, sizeof buf));
  vAfReaderFree(r);
}

TEST(AsciiStream, LongLineIsCutAndItsRestSkipped) {
  TempDir dir;
  const std::string big(20000, 'x');
  for (const char* end : kLineEnds) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    for (const auto& lines : ReadBoth(dir, big + end + "next" + end)) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0], std::string(9999, 'x'));
      EXPECT_EQ(lines[1], "next");
    }
  }
}

// Line ends that straddle the file reader's block boundary keep their meaning.
TEST(AsciiStream, LineEndsAcrossTheBlockBoundary) {
  TempDir dir;
  for (const char* end : kLineEnds) {
    for (long shift = 0; shift < 3; ++shift) {
      SCOPED_TRACE(testing::PrintToString(std::string(end)) + " shift " + std::to_string(shift));
      const std::string first(static_cast<size_t>(kAfBlockSize - shift), 'y');
      AfReader* r = AfReaderOpenFile(dir.File("block.txt", first + end + "b" + end + "c").c_str());
      const auto lines = AllLines(r, static_cast<int>(kAfBlockSize + 1));
      vAfReaderFree(r);
      EXPECT_EQ(lines, (std::vector<std::string>{first, "b", "c"}));
    }
  }
}

TEST(AsciiStream, SeekByLineNumber) {
  const std::string text = "l0\nl1\nl2\nl3";
  AfReader* r = AfReaderOpenMem(text.data(), static_cast<long>(text.size()));
  char buf[8];
  ASSERT_TRUE(boAfSeekSection(r, 2));
  ASSERT_TRUE(boAfReadLine(r, buf, sizeof buf));
  EXPECT_STREQ(buf, "l2");
  ASSERT_TRUE(boAfSeekSection(r, 1));  // behind: rewinds and reads forward
  ASSERT_TRUE(boAfReadLine(r, buf, sizeof buf));
  EXPECT_STREQ(buf, "l1");
  ASSERT_TRUE(boAfSeekSection(r, 0));
  EXPECT_EQ(iAfReaderLineNo(r), 0);
  ASSERT_TRUE(boAfReadLine(r, buf, sizeof buf));
  EXPECT_STREQ(buf, "l0");
  EXPECT_TRUE(boAfSeekSection(r, 3));
  EXPECT_FALSE(boAfSeekSection(r, 4));  // the last line has no line end
  vAfReaderFree(r);
}

TEST(AsciiStream, MemoryBlockGrowsAndBorrowedTextRefusesWrites) {
  AfStream* s = AfStreamCreateMem();
  std::string expect;
  for (int i = 0; i < 40000; ++i) {
    const std::string piece = "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(boAfStreamWrite(s, piece.data(), static_cast<long>(piece.size())));
    expect += piece;
  }
  ASSERT_GT(expect.size(), static_cast<size_t>(kAfBlockSize));
  ASSERT_TRUE(boAfStreamSeek(s, 0, SEEK_SET));
  ASSERT_TRUE(boAfStreamWrite(s, "L", 1));  // overwrite in place keeps the length
  expect[0] = 'L';
  const char* text = nullptr;
  long len = 0;
  ASSERT_TRUE(boAfStreamGetText(s, &text, &len));
  EXPECT_EQ(std::string(text, static_cast<size_t>(len)), expect);
  EXPECT_GE(s->mem->capacity, len);
  // A write after a seek past the end leaves zero bytes in the gap.
  ASSERT_TRUE(boAfStreamSeek(s, 3, SEEK_END));
  ASSERT_TRUE(boAfStreamWrite(s, "!", 1));
  ASSERT_TRUE(boAfStreamGetText(s, &text, &len));
  EXPECT_EQ(std::string(text + expect.size(), 4), std::string("\0\0\0!", 4));
  vAfStreamClose(s);

  AfReader* r = AfReaderOpenMem(expect.data(), static_cast<long>(expect.size()));
  EXPECT_EQ(lAfStreamWrite(r->stream, "x", 1), -1);
  vAfReaderFree(r);
}

TEST(AsciiStream, FindLastCharInTheFileTail) {
  TempDir dir;
  const std::string body(500, 'z');
  AfReader* r = AfReaderOpenFile(dir.File("tail.txt", "[HEAD]\r\n" + body + "[END]\r\n").c_str());
  char first[16];
  ASSERT_TRUE(boAfReadLine(r, first, sizeof first));
  char buf[16];
  ASSERT_TRUE(boAfStreamFindLastChar(r->stream, '[', buf, sizeof buf));
  EXPECT_STREQ(buf, "[END]\r\n");
  EXPECT_FALSE(boAfStreamFindLastChar(r->stream, '#', buf, sizeof buf));  // not in the last 100 bytes
  // The reading position is kept.
  char next[8];
  ASSERT_TRUE(boAfReadLine(r, next, sizeof next));
  EXPECT_STREQ(next, "zzzzzzz");
  vAfReaderFree(r);
}

}  // namespace
