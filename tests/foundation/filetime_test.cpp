/*
 * Checks file times kept as 64-bit counts of 100-nanosecond ticks since 1601: conversion,
 * comparison and raw reading first, then the write time of real files in a temporary folder.
 * Failed reads must leave the caller's value alone.
 */
#include "foundation/filetime.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

TEST(FileTime, SystemTimeCountsFrom1601) {
  // 1601 to 1970 is 11644473600 seconds, times 10,000,000 ticks.
  EXPECT_EQ(FileTimeFromUnix(0, 0), 116444736000000000LL);
  const FileTime now = GetSystemFileTime();
  const FileTime year2020 = FileTimeFromUnix(1577836800, 0);
  EXPECT_GT(now, year2020);
  EXPECT_EQ(CompareFileTimes(year2020, now), -1);
  EXPECT_EQ(CompareFileTimes(now, year2020), 1);
  EXPECT_EQ(CompareFileTimes(now, now), 0);
  FileTime t = now;
  ResetFileTime(t);
  EXPECT_TRUE(IsZeroFileTime(t));
  // The low half comes first in the structure and the high half second.
  EXPECT_EQ(FileTimeToInt64(WinFileTime{0x89ABCDEFu, 0x01234567u}), 0x0123456789ABCDEFLL);
  const unsigned char bytes[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ReadInt64(bytes + 1), 1);  // unaligned
}

TEST(FileTime, WriteTimeOfAFile) {
  char tmpl[] = "/tmp/filetime-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string file = dir + "/road.sfi";
  std::ofstream(file) << "x";
  // Access time first, write time second; they differ so that a mix-up shows. The 500 nanoseconds
  // become 5 ticks.
  struct timespec times[2] = {{1000000000, 0}, {1600000000, 500}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

  FileTime t = 0;
  ASSERT_TRUE(GetFileWriteTime(file, &t));
  EXPECT_EQ(t, FileTimeFromUnix(1600000000, 500));
  FileTime creation = 7, access = 8;
  EXPECT_TRUE(GetFileWriteTime(file, &creation, &access, nullptr));
  EXPECT_EQ(creation, 7);  // never written
  EXPECT_EQ(access, 8);

  t = 5;
  EXPECT_FALSE(GetFileWriteTime(dir + "/missing", &t));
  EXPECT_EQ(t, 5);
  EXPECT_FALSE(GetFileWriteTime(dir, &t));  // a folder is no file
  // A pipe answers at once instead of waiting for a writer.
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0666), 0);
  EXPECT_TRUE(GetFileWriteTime(dir + "/pipe", &t));

  // A writer's exclusive lock reads as a sharing violation.
  const int fd = open(file.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open descriptor, so a second open conflicts even within one process.
  // Closing the descriptor releases it.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_FALSE(GetFileWriteTime(file, &t));
  close(fd);
  EXPECT_TRUE(GetFileWriteTime(file, &t));
  std::filesystem::remove_all(dir);
}
