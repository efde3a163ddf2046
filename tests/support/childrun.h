// Test support: runs a part of a test in a child process with a time limit, for a call that may
// never return (a read of a pipe or a device that never ends): the test then fails instead of
// hanging, and the child's memory and message-box handlers are its own.
#pragma once

#include <functional>
#include <string>

namespace vnt_test {

struct ChildOutcome {
  bool ended;          // the child ended by itself within the time limit
  int status;          // its exit status when it ended so; -1 otherwise
  std::string report;  // the text its body left in report
};

// Runs body in a forked child that is stopped after seconds. The body's result (0 to 255) is the
// child's exit status, and what it leaves in report is handed to the parent.
ChildOutcome RunInChild(const std::function<int(std::string& report)>& body, unsigned seconds);

}  // namespace vnt_test
