// The host utility library: private ini files and translated texts.
//
// Ini files hold "[Section]" lines followed by "key=value" lines, in Windows-1252 bytes. Section
// and key names compare without regard to case; blanks around keys and values are not part of
// them; lines starting with ';' or '#' are comments. Entries are handed out in file order. A file
// opened for writing keeps every line it had (comments included) and is stored at close through a
// temporary file in its folder that then replaces it in one step, so a failed store leaves the old
// file whole. A handle belongs to one caller at a time.
//
// Translated texts: sVntPoGetText gives the English text itself until a catalogue is loaded.
// Catalogues are gettext ".po" files (msgid/msgstr pairs; UTF-8 or Windows-1252 as the header's
// charset says); entries marked fuzzy or without translation are not used, nor a translation
// whose printf conversions ("%s", "%d", ...) differ from those of its English text. A returned text stays
// valid until vVntPoUnloadCatalogues.
#pragma once

struct VntInif;  // one open ini file with its selected section

inline constexpr int kVntInifRead = 0, kVntInifWrite = 1;

// Null when the file cannot be opened: for reading it must exist; for writing it is created at
// close when it does not exist yet, in a folder that must exist.
VntInif* pVntInifOpenPrivate(const char* path, int mode);
// Selects the section for the entry operations; true when it exists. Writing into a section that
// does not exist yet creates it.
bool boVntInifSetSection(VntInif* ini, const char* section);
// The first / next entry of the selected section, key and value cut to their buffers.
bool boVntInifGetFirstEntry(VntInif* ini, char* key, int keySize, char* value, int valueSize);
bool boVntInifGetNextEntry(VntInif* ini, char* key, int keySize, char* value, int valueSize);
// The value of key in the selected section; false and the default ("" for null) when it is absent.
bool boVntInifGetEntry(VntInif* ini, const char* key, const char* defaultText, char* value, int valueSize);
// Writes or replaces key=value in the selected section; a null value removes the key. A key or
// value that would not read back as written (a line end, a key with '=' or a leading '[', ';'
// or '#', an empty key) is refused.
void vVntInifPutEntry(VntInif* ini, const char* key, const char* value);
// Removes every entry of the selected section.
void vVntInifClearSection(VntInif* ini);
// Closes the handle; a file opened for writing is stored first when it changed.
void vVntInifClose(VntInif* ini);

// The text to show for an English message: its translation in the loaded catalogue, else the
// English text. Never null for a non-null text.
const char* sVntPoGetText(const char* english);
// Loads a catalogue; its entries take precedence over those loaded before. False (nothing
// changed) when the file cannot be read or holds no entry.
bool boVntPoLoadCatalogue(const char* path);
// Forgets every loaded catalogue; texts returned before become invalid.
void vVntPoUnloadCatalogues();
