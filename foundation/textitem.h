// Text items, quoting and words.
//
// In-place parsers and writers for the line formats of the settings and data texts: blank-separated
// name:value items (values may be quoted, hold backslash escapes or be parenthesised), separated
// fields with doubled-quote escapes, blank-delimited words, a parenthesised tail, and the quoting of
// a text that holds blanks.
//
// Parsers work on a cursor (a char* the caller owns and the parser moves); most cut the text in place
// by writing terminators into it, so the text must be writable. Writers never pass the room or size
// they are given: an item that does not fit is not written at all, a quoted copy is cut.
#pragma once

// Next name:value item at the cursor; the name, or null at the end of the text. *value (when asked)
// gets null for an item without sep, else the unquoted, unescaped text after the first sep; "" when
// no item is left. The cursor moves after the item, or becomes null when the item ended the text.
char* sStrNextItem(char** cursor, char** value);
char* sStrNextItemSep(char** cursor, char** value, char sep);

// The text between the first '(' and a ')' that ends the text, both cut out in place (text itself
// keeps the part before '('); null when the text is not of that form.
char* sStrInParens(char* text);

// Next sep-delimited field into buf (quoted fields, "" and \" give one quote mark, trailing blanks
// cut); the cursor moves past the field and its sep. False at the end of the text or with no buffer.
bool boStrReadField(const char** cursor, char sep, char* buf, int size);

// Next blank-delimited word into buf (a word in double quotes may hold blanks; the quote marks are
// dropped). *end (when given) gets the position after the word; null for a null text. Returns buf.
char* sStrNextWord(const char* text, const char** end, char* buf, int size);

// The text without blanks and quote marks at its ends and without inner quote marks, put in double
// quotes when it holds a blank. Returns buf (quoted) or buf + 1 (unquoted); an empty text gives the
// static text "\"\"".
const char* sStrQuote(char* buf, int size, const char* text);

// dst = a quote mark, the first n characters of src without their quote marks (at most size - 4),
// a quote mark. Sizes below 5 give just the two quote marks (or "" when even those do not fit).
void vStrCopyQuoted(char* dst, int size, const char* src, int n);

// Item writers. The write cursor points into a terminated text in a buffer with *room bytes left
// from the cursor on. A non-empty text at the cursor is skipped to its end and a blank is written
// before the item. An item that does not fit is not written. After vStrPutItem the cursor rests on
// the last character written, so the next item starts with a blank; *room drops by the length from
// the cursor's position on entry to the new end.
//
// vStrPutItemName writes the name and ':' (and a terminator), leaving the cursor after the ':'.
void vStrPutItemName(char** cursor, int* room, const char* name);
// The value in double quotes when it holds a blank; line feed written as \n, carriage return dropped,
// quote mark and backslash escaped with a backslash.
void vStrPutItem(char** cursor, int* room, const char* name, const char* value);
void vStrPutItemDouble(char** cursor, int* room, const char* name, int decimals, double value);
void vStrPutItemInt(char** cursor, int* room, const char* name, int value);
