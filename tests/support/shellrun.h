// Test support: runs a command line through the shell and keeps its exit status, standard output and
// standard error, for tests of the command-line programs and scripts.
#pragma once

#include <filesystem>
#include <string>

namespace vnt_test {

struct Outcome {
  int status;       // exit status; -1 when the command could not be run or did not exit
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the shell command; its standard error goes through the file errFile, which is replaced.
Outcome RunShell(const std::string& command, const std::filesystem::path& errFile);

// The path in single quotes, for a shell command line (test paths hold no single quote).
std::string Q(const std::filesystem::path& p);

// Whether the text holds the part.
bool Has(const std::string& text, const std::string& part);

}  // namespace vnt_test
