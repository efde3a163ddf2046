// Value encodings shared by the keyword sections of the road file.
//
// A keyword section's body is plain text: key lines (an upper-case key word, keys that open a group
// beginning with ':', then values separated by single blanks) and row lines (numbers only, written
// with a leading blank) that follow the key line opening their block. Readers take the key as the
// first token, compare it exactly, skip empty lines and unknown keys, and read a missing number as 0:
// nothing in a section is an error.
//
// Writers format a line into a buffer of kSfFileLineSize characters and cut it silently at the last
// of them; the lists of identifiers and layer references are the exception and are written whole, so
// that a long list is not lost (the document reader takes lines of up to kAfLineBufSize - 1
// characters). A token is a run of non-blank characters or a text in double quotes (returned without
// them), at most kSfFileLineSize - 1 characters.
//
// This module also holds the text form of a drawing style (items "Color:5 LType:GDPLT(3 2.000 0.500)
// Hatch:Hatch(HType:1 HFact:1.000) ", each ending with a blank) and the re-encoding of old point codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "roaddb/drawstyle.h"
#include "roaddb/layerid.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/partcode.h"
#include "roadfile/asciidoc.h"

inline constexpr int kSfFileLineSize = 2000;   // line buffer of the writers and token buffer
inline constexpr int kSfStyleTextSize = 500;   // drawing-style text
inline constexpr int kSfStyleItemSize = 50;    // line-type and edge-symbol items
inline constexpr int kSfHatchItemSize = 200;   // hatch item

// ---------------------------------------------------------------------------------------------
// Writing

// Writes one zero-terminated text as a line of the section.
void vSfFileWriteKeyLine(AfDoc* doc, AfSect* sect, const char* text);

// Formats one line ("{}" forms) into the line buffer, cut at kSfFileLineSize - 1, and writes it.
void vSfFileWriteKeyLineV(AfDoc* doc, AfSect* sect, fmt::string_view format, fmt::format_args args);
// The format is checked against the arguments at compile time; the formatting itself is done once, in
// vSfFileWriteKeyLineV, so that the many writers do not each compile their own copy of it.
template <class... Args>
void vSfFileWriteKeyLineFmt(AfDoc* doc, AfSect* sect, fmt::format_string<Args...> format, Args&&... args) {
  vSfFileWriteKeyLineV(doc, sect, format, fmt::make_format_args(args...));
}

// Appends v as "{:.<decimals>f}" prints it (decimals 1 to 9; any other count goes to fmt): rounded
// to nearest with exact halves to even, a minus sign whenever the sign bit is set ("-0.0000"). Values
// whose scaled magnitude reaches 2^53, infinities and NaN are printed by fmt; the rest are rounded
// here from the exact product, which keeps the rows of large sections off the format parser.
void vSfFileAppendFixed(fmt::memory_buffer& out, double v, int decimals);
// As vSfFileAppendFixed, then trailing zeros of the fraction and a bare point removed ("2.5", "-0").
void vSfFileAppendTrimmed(fmt::memory_buffer& out, double v, int decimals);
// A row value: as vSfFileAppendTrimmed, but a value that rounds to zero from below is written "0"; the
// readers take "-0" back as 0, so it would change the file at the next save.
void vSfFileAppendRowValue(fmt::memory_buffer& out, double v, int decimals);
// Writes a row built in a buffer as one line, cut at kSfFileLineSize - 1 characters like every
// formatted key line.
void vSfFileWriteRow(AfDoc* doc, AfSect* sect, fmt::memory_buffer& row);

// One key line: the key directly followed by " <id>" per identifier (as a signed 32-bit number), in
// list order. Nothing for a null or empty list.
void vSfFileWriteIdList(AfDoc* doc, AfSect* sect, const char* key, const std::vector<uint32_t>* ids);

// One key line: the key followed by one item per reference; nothing for a null or empty list. A plain
// reference (no offset, value, name, flags or priority, and a text that is empty or a number not above
// 0) is " <layer code>"; any other is " code|offset|name|flags|method|priority|value|text", in double
// quotes when it holds a blank.
void vSfFileWriteLayerRefList(AfDoc* doc, AfSect* sect, const char* key, const SfMassTypeLayerList* list);
// The item text of one reference, without its leading blank.
std::string SfFileFormatLayerRef(const SfMassTypeLayer* ref);

// ---------------------------------------------------------------------------------------------
// Reading

// A text value that a reader takes back whole as one token: as it is when it holds no blank and no
// quote mark, else through sStrQuote (in double quotes; blanks at its ends and quote marks of its own
// cannot be kept in a token and are left out).
std::string SfFileTokenText(const char* text);
// The next token at the cursor, copied into buf (kSfFileLineSize characters); the cursor moves behind
// it and its blank, and stays on the line's end once the line is used up (never null), so that a short
// row reads its missing values as empty or 0. The shared empty text "" (not buf) when the cursor is at
// the end or the token is empty. A null cursor reads as the end.
const char* sSfFileNextToken(char* buf, const char** cursor);
// The next token as a string; def when the token is empty.
void SfFileKeyValueString(std::string& result, const char** cursor, const char* def);
// The number at the start of the next token (blanks skipped); 0 at the end of the line and for a
// token that does not begin with a number. The cursor moves behind the whole token, also when the
// number took only its start or nothing of it, so that a loop over the numbers of a line always ends.
double dSfFileNextDouble(const char** cursor);
int iSfFileNextInt(const char** cursor);
// A layer id written as its file layer code (kind + 10 x number, unsigned decimal); the cursor moves
// as for the numbers.
SfLayerId lSfFileNextLayerId(const char** cursor);
// True when the line's first token begins with a digit, '-' or '.' (a row of a block).
bool boSfFileIsRowLine(const char* line);

// The lines of one section body with one line of look-back: a block loop that meets the line ending
// its block hands it back with Unread, and the next Next gives it again.
class SfFileLines {
 public:
  SfFileLines(AfDoc* doc, AfSect* sect) : doc_(doc), sect_(sect) {}
  // The next line; false at the end of the body.
  bool Next(const char** line);
  void Unread() { unread_ = true; }

 private:
  AfDoc* doc_;                // the document
  AfSect* sect_;              // the section being read
  const char* last_ = nullptr;  // the line handed out last (in the document's line buffer)
  bool unread_ = false;       // Next gives last_ again
};

// ---------------------------------------------------------------------------------------------
// Drawing styles

// Appends the text form of the style to text (a buffer of kSfStyleTextSize characters); returns text.
char* sSfFileFormatColorStyle(char* text, const SfDrawStyle* style);
// The compound items alone, into buf (kSfStyleItemSize, kSfStyleItemSize and kSfHatchItemSize
// characters); "" when the item is not written.
char* sSfFileFormatLineStyle(char* buf, const SfDrawStyle* style);
char* sSfFileFormatSymbolStyle(char* buf, const SfDrawStyle* style);
char* sSfFileFormatHatchStyle(char* buf, const SfDrawStyle* style);

// Parses the text form into the style; items it does not name leave their fields unchanged.
void vSfFileParseAppearance(SfDrawStyle* style, const char* text);
// The inner texts of the compound items (what stands between their parentheses).
void vSfFileParseLineStyle(SfDrawStyle* style, const char* inner);
void vSfFileParseSymbolStyle(SfDrawStyle* style, const char* inner);
void vSfFileParseHatchStyle(SfDrawStyle* style, const char* inner);

// ---------------------------------------------------------------------------------------------
// Old point codes

// An old point code a*10000 + r re-encoded: r of 10 or more splits into middle r / 100 and minor
// r mod 100, a smaller r becomes the middle part (10005 becomes 10500); the sign is kept.
SfCode iSfConvOldPointCode(int value);
