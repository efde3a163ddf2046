// The library's own module: its file and folder, and the process DLL directory.
//
// The folder comes from dladdr on one of the library's own functions. The DLL directory is a
// process-wide string that is read, set and restored as Windows programs expect; it has no effect on
// how Linux finds libraries.
#pragma once

#include <string>

namespace plat {

// Full path of the shared object (or executable) that holds this code.
std::string ModuleFilePath();
// Its folder, without a trailing separator.
std::string ModuleFolder();

// The module handle the library keeps from load time (an opaque non-null value once set).
void SetModuleHandle(void* handle);
void* GetModuleHandleValue();

std::string GetDllDirectory();
// An empty text clears it.
void SetDllDirectory(const std::string& folder);

}  // namespace plat
