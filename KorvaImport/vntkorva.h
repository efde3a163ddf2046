// The one export of libvntkorva.so: the import of a KORVA project into a road file.
//
// iVntKorvaConvertDatabase loads the road file into a fresh road database, imports the KORVA project
// into it (KorvaImport/korvaimport.h) and writes the road file back; 0 when the import ran and the
// road file was written, -1 otherwise.
//
// Arguments: the ".gen" path; the road file (a missing one is created; an existing file that cannot
// be read as a road file, for instance one of a newer data version, is refused with a message and
// keeps its bytes); the import flags (1, 2, 4, 8, or 65535 for everything on a reset database); the
// out-parameter for the log path (may be null; the text is a temporary string: copy it at once; it
// is not set when the factory settings cannot be read); the factory-settings ini file; non-zero to
// log a failed design-model open by its status text; non-zero to run the converter program first.
//
// One call runs start to end on the caller's thread. The settings store, the DLL directory and the
// temporary-string area are process-wide: two calls may not run at the same time.
#pragma once

#define VNTKORVA_API __attribute__((visibility("default")))

extern "C" VNTKORVA_API int iVntKorvaConvertDatabase(const char* genPath, const char* roadFile, unsigned int flags,
                                                     char** logPath, const char* factorySettings,
                                                     unsigned int useStatusText, unsigned int runConverter);
