// Text conversions of the road file and the import: UTF-8 names from the design model into the narrow
// code page, narrow text into UTF-16, and the quoting of multi-line texts in road-file key lines with
// its inverse.
//
// A quoted multi-line text holds no line break: every CR LF pair, single CR and single LF becomes the
// two characters backslash and 'n', so the value stays on its key line. Unescaping turns every
// backslash-'n' back into CR LF; a text that held a backslash followed by 'n' of its own therefore
// comes back with a line break there (the two forms cannot be told apart in the file).
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text in the narrow code page, as a copy in the temporary-string area (valid until the area
// is reused). Null for a null or empty text. A text of 300 bytes or more, and a text whose conversion
// is empty, is handed back unchanged (the caller's own pointer).
const char* sSfConvUtf8ToAnsi(const char* text);

// The narrow text as UTF-16 in buf (terminated). 1 when the result is not empty; 0, with an empty buf,
// for an empty text or when the text with its terminator does not fit in len units.
int iSfConvAnsiToWide(const char* text, char16_t* buf, int len);

// The text in double quotes, unless it already begins with a double quote (then no quote is added at
// either end); line breaks written as backslash-'n'.
std::string QuoteAndEscapeText(std::string_view text);
// Every backslash-'n' turned into CR LF; all other characters unchanged.
std::string UnescapeNewlines(std::string_view text);
