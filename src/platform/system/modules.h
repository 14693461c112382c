#pragma once

#include <string_view>

// Optional shared libraries.

namespace zq {

struct Module;

// Null when it is missing. Only an absolute path is loaded, so that no search path picks the code.
Module* LoadModule(std::string_view path);
void* GetModuleProc(Module* module, std::string_view name);
void* GetModuleProc(Module* module, int ordinal);  // the symbol proc_N
bool FreeModule(Module* module);

}  // namespace zq
