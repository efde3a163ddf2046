// Load and unload hooks of the shared library: keep the module handle while loaded (also as the module
// of the resource strings) and release the temporary-string area at unload.
#include <dlfcn.h>

#include "foundation/str.h"
#include "platform/module.h"

namespace {

__attribute__((constructor)) void OnLibraryLoad() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OnLibraryLoad), &info)) plat::SetModuleHandle(info.dli_fbase);
  vStrSetResModule(plat::GetModuleHandleValue());
}

__attribute__((destructor)) void OnLibraryUnload() { vStrTempRelease(); }

}  // namespace
