// Test support: runs a command line through the shell and keeps its exit status, standard output and
// standard error, for tests of the command-line programs and scripts.
#pragma once

#include <filesystem>
#include <string>

namespace vnt_test {

struct Outcome {
  int status;              // exit status; -1 when the command could not be run, did not exit or was stopped
  std::string out;         // standard output
  std::string err;         // standard error
  bool timedOut = false;   // stopped at the time limit
};

// Runs the shell command; its standard error goes through the file errFile, which is replaced. With
// seconds above 0 the command, and every process it starts, is stopped after that time (with
// `timeout`), so that a program that never ends fails its test instead of hanging it.
Outcome RunShell(const std::string& command, const std::filesystem::path& errFile, unsigned seconds = 0);

// The path in single quotes, for a shell command line (test paths hold no single quote).
std::string Q(const std::filesystem::path& p);

// Any text as one shell word, in single quotes (a single quote in it given as '\'').
std::string ShellWord(const std::string& text);

// Whether the text holds the part.
bool Has(const std::string& text, const std::string& part);

}  // namespace vnt_test
