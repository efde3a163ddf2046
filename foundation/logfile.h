// The append-only log file and the first-error record.
//
// Each vLogWrite opens the log file, appends one line and closes it again, so several processes can
// append to one file. A line is a date stamp ("yyyy.mm.dd", or "yyyy.mm.dd_hh:mm:ss" with time
// stamps on), ": ", the text with every line end written as CR LF, then CR LF; at most 4093
// characters come before the final line end. A file held by another writer (a sharing violation)
// is retried up to ten attempts in all, 60 ms apart; the last attempt lets others read alongside.
//
// Failures are either shown in a warning box or, in quiet mode, recorded as the first error: only
// the first text is kept, every failure is counted. Settings and record are process-wide; the taken
// flag and the counter change atomically.
#pragma once

// Log settings.
void vLogSetFileName(const char* name);  // copied, at most 256 characters
const char* sLogGetFileName();
bool boLogDelete();                     // true when the file was deleted
int iLogSetTimeStamps(int choice);      // 0 date only, 1 date and time; returns the previous choice
void vLogSetErrorsQuiet(int quiet);     // record log failures instead of showing them
void vLogSetShowErrors(int show);       // show seek, write and close failures (when not quiet)

// Appends one line; a null format writes the stamp alone.
void vLogWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same line appended to the named file instead; the process-wide name is neither read nor
// changed, so a line of another thread's vLogWrite never lands in that file.
void vLogWriteTo(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Rewrites text in place so that every line end (CR, LF or CR LF) is CR LF; at most room - 1
// characters are kept (a CR LF pair is never split) and the result is terminated.
void vLogFixLineEnds(char* text, int room);

// First-error record.
// Records "<text> (errno: <code>, <message>) on file: <log file name>" with the code when nothing is
// recorded yet; counts the error in every case. Returns the error count after this one.
int iErrRecordFirst(const char* text, int code, const char* message);
// False when nothing is recorded; else the code and the text (cut to size - 1), each when asked for.
bool boErrGetFirst(int* code, char* buf, int size);
int iErrGetCount();
// Clears the record and the counter; returns the old count.
int iErrReset();
