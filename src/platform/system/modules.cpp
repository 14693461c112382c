/*
 * Wraps the dynamic loader, with the library's handle passed around as an opaque Module pointer.
 */
#include "platform/system/modules.h"

#include <dlfcn.h>

#include <string>

#include "platform/files/paths.h"

namespace zq {

Module* LoadModule(std::string_view path) {
  const std::filesystem::path file = TextToPath(path);
  if (!file.is_absolute()) return nullptr;
  // RTLD_NOW makes a library with unresolved functions fail here and not at a later call;
  // RTLD_LOCAL keeps its symbols from resolving those of other libraries.
  return static_cast<Module*>(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* GetModuleProc(Module* module, std::string_view name) {
  return module ? dlsym(module, std::string(name).c_str()) : nullptr;
}

void* GetModuleProc(Module* module, int ordinal) {
  return GetModuleProc(module, "proc_" + std::to_string(ordinal));
}

bool FreeModule(Module* module) { return module && dlclose(module) == 0; }

}  // namespace zq
