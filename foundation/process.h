// Running an external program and waiting for its exit status.
//
// A program is started with posix_spawn and an argument vector, never through a shell, with standard
// input from /dev/null and standard output and error shared with this process; descriptors above
// standard error are not passed on. The wait has no time limit. The result is the program's exit
// status (0..255: Linux keeps its low 8 bits); kRunProcessFailed (-9999) when the program cannot be
// started, when it dies by a signal, and for a command line too long or empty.
//
// Command lines are text in the Windows form, taken apart as the Windows C runtime does:
// - the program is the first item: the text up to the first blank or tab, or, when the line starts
//   with a double quote, the text up to the next double quote (the quotes dropped, no escapes);
// - each further argument is separated by blanks or tabs; double quotes group blanks into one
//   argument and are dropped; 2n backslashes before a double quote give n backslashes and the quote
//   opens or closes a group, 2n+1 give n backslashes and a literal quote; inside a group two double
//   quotes give one literal quote; other backslashes are kept as they are.
// So a path with blanks must be quoted to arrive as one argument: QuoteCommandArgument makes the text
// that does so, and RunProcessArgs quotes for the caller. A program without a separator is looked up
// in $PATH.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kRunProcessFailed = -9999;
// The longest command line accepted; a longer one is refused, never cut.
inline constexpr size_t kMaxCommandLine = 1999;

int RunProcess(std::string_view commandLine);
// The same for a UTF-16 command line (at most kMaxCommandLine units), whose characters are passed on
// in Windows-1252 like every narrow path.
int RunProcessW(std::u16string_view commandLine);
// Runs program with the arguments; refused when the command line that quotes them would be longer
// than kMaxCommandLine.
int RunProcessArgs(const std::string& program, const std::vector<std::string>& args);

// The argument vector a command line stands for (the program first).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// The text that SplitCommandLine reads back as exactly this one argument.
std::string QuoteCommandArgument(std::string_view argument);
// The same for the program item, which knows no backslash escapes: quoted when it holds a blank.
std::string QuoteCommandProgram(std::string_view program);
