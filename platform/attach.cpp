// Load and unload hooks of the shared library: keep the module handle while loaded.
#include <dlfcn.h>

#include "platform/module.h"

namespace {

__attribute__((constructor)) void OnLibraryLoad() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OnLibraryLoad), &info)) plat::SetModuleHandle(info.dli_fbase);
}

}  // namespace
