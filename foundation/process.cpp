/*
 * Turns a command line, or a program with separate arguments, into one argument vector, starts it
 * and blocks until the child ends. Text lines pass through the splitter first, a wide one after
 * conversion to narrow text; separate arguments go to the child as they are and are quoted only to
 * measure them against the length limit. The quoting functions invert the splitter, so the
 * backslash and quote rules of both sides have to change together.
 */
#include "foundation/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/textstd.h"
#include "platform/winerror.h"

extern char** environ;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int Spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return kRunProcessFailed;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return kRunProcessFailed;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  pid_t pid = 0;
  const bool searchPath = argv[0].find('/') == std::string::npos;
  const int err = searchPath ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
                             : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    // The spawn calls return the error number instead of setting errno, so err is what gets passed
    // on.
    plat::SetLastErrorFromErrno(err);
    return kRunProcessFailed;
  }
  int status = 0;
  // A signal handler can interrupt the wait; giving up then would leave the child unreaped and
  // lose its status.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      plat::SetLastErrorFromErrno(errno);
      return kRunProcessFailed;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return kRunProcessFailed;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = line.size();
  // The program item.
  std::string program;
  if (i < n && line[i] == '"') {
    ++i;
    while (i < n && line[i] != '"') program.push_back(line[i++]);
    if (i < n) ++i;
  } else {
    while (i < n && !IsBlank(line[i])) program.push_back(line[i++]);
  }
  out.push_back(std::move(program));
  // The arguments.
  for (;;) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(line[i]))) {
      if (line[i] == '\\') {
        size_t slashes = 0;
        while (i < n && line[i] == '\\') {
          ++slashes;
          ++i;
        }
        // Three backslashes and a quote give one backslash and a literal quote; two give one
        // backslash and leave the quote for the next pass, which opens or closes a group.
        if (i < n && line[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2) {
            arg.push_back('"');
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
      } else if (line[i] == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg.push_back('"');
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg.push_back(line[i++]);
      }
    }
    // Pushed even when empty, so a bare pair of quotes yields an empty argument.
    out.push_back(std::move(arg));
  }
  return out;
}

std::string QuoteCommandArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(argument);
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"') {
      // One backslash before a quote becomes three, which the splitter reads back as one backslash
      // and a literal quote.
      out.append(slashes * 2 + 1, '\\');
    } else {
      out.append(slashes, '\\');
    }
    slashes = 0;
    out.push_back(c);
  }
  // Trailing backslashes are doubled because the closing quote follows them; a single one would
  // turn it into a literal quote.
  out.append(slashes * 2, '\\');
  out.push_back('"');
  return out;
}

std::string QuoteCommandProgram(std::string_view program) {
  if (!program.empty() && program.find_first_of(" \t") == std::string_view::npos) return std::string(program);
  return "\"" + std::string(program) + "\"";
}

int RunProcess(std::string_view commandLine) {
  if (commandLine.empty() || commandLine.size() > kMaxCommandLine) return kRunProcessFailed;
  return Spawn(SplitCommandLine(commandLine));
}

int RunProcessW(std::u16string_view commandLine) {
  if (commandLine.empty() || commandLine.size() > kMaxCommandLine) return kRunProcessFailed;
  return RunProcess(WideToAnsi(commandLine));
}

int RunProcessArgs(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return kRunProcessFailed;
  size_t length = QuoteCommandProgram(program).size();
  // The 1 is the separating blank: program tool with the argument a b counts 4 + 1 + 5 = 10.
  for (const std::string& a : args) length += 1 + QuoteCommandArgument(a).size();
  if (length > kMaxCommandLine) return kRunProcessFailed;
  std::vector<std::string> argv;
  argv.reserve(args.size() + 1);
  argv.push_back(program);
  argv.insert(argv.end(), args.begin(), args.end());
  return Spawn(argv);
}
