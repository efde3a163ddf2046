/*
 * Forks a child that runs the body and writes its report to a pipe only once the body has
 * returned, so a child stopped inside the body leaves the report empty.
 */
#include "support/childrun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace vnt_test {

ChildOutcome RunInChild(const std::function<int(std::string& report)>& body, unsigned seconds) {
  ChildOutcome o{false, -1, {}};
  int fds[2];
  if (::pipe(fds) != 0) return o;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return o;
  }
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(seconds);  // its default action ends the child, wherever it waits
    std::string report;
    // The parent sees just the low eight bits of this: 256 arrives as 0, -1 as 255.
    const int result = body(report);
    for (size_t done = 0; done < report.size();) {
      const ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(result & 0xFF);
  }
  ::close(fds[1]);
  // The pipe ends when the child does, by itself or by the alarm.
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    o.report.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  pid_t waited;
  // Reaped only after the pipe is drained: waiting first would leave a child with a report larger
  // than the pipe's buffer blocked in write until the alarm.
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited != pid) return o;
  o.ended = WIFEXITED(status);
  o.status = o.ended ? WEXITSTATUS(status) : -1;
  return o;
}

}  // namespace vnt_test
