#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/system/error.h"
#include "platform/text/pstring.h"
#include "shell/plugins/zq_modules.h"

// Plug-in packages: shared libraries of the program's package folder, each with one entry that
// takes a selector, an argument block, the package's work area and a result. A package describes
// itself and its routines in the 76-byte entries of zq_modules.h; the language learns the routines'
// names through gPackageRegistered. Nothing named by a database is ever loaded, and no code
// resource is run.

namespace zq {

inline constexpr std::string_view kPackageFolder = "WinZQX";
inline constexpr Error kErrPackageNotLoaded{-9949};
inline constexpr Error kErrNoSuchCommand{-9939};

struct PluginCommand {
  Str31 name;
  int package = 0;   // in gLoadedPackages, from 1
  int selector = 0;  // the routine's number in its package
};

struct LoadedPackage {
  ZqPackageEntry entry{};
  std::vector<ZqRoutineEntry> routines;
  struct Module* module = nullptr;
  ZqPackageEntryPoint main = nullptr;  // null once unloaded
  int callDepth = 0;
  bool Loaded() const { return main != nullptr; }
};

inline std::vector<LoadedPackage> gLoadedPackages;  // package n is entry n - 1
inline std::vector<PluginCommand> gPluginCommands;
// Tells the language of a package's routines, by name, in the order of their numbers.
inline std::function<void(const LoadedPackage& package)> gPackageRegistered;

// What a package may ask of the program; handed to each package as it describes itself.
inline ZqServiceEntry gPackageServices = nullptr;
// Called as the packages are unloaded, so that what the services made for them goes too.
inline std::function<void()> gPackagesUnloaded;

// Loads each package of the program's package folder, or of another; gives how many were
// loaded. A package that ended the program while it described itself, at an earlier start, is left
// out while it stays the same file: the next start says so once. What became of each package is
// written to the log of packages in the settings folder.
int LoadPluginPackages();
int LoadPluginPackages(const std::filesystem::path& folder);
// A package whose description does not hold together is refused and freed.
bool LoadPluginPackage(std::string_view path);
// Calls into a package end with this; later calls find it not loaded.
void UnloadPluginPackages();

// kErrPackageNotLoaded, reported with class 100, when the package is not loaded.
Error CallPluginEntry(int package, int32_t selector, void* arguments, int32_t& result);
Error RunPluginCommand(int command, void* arguments, int32_t& result);
// kErrNoSuchCommand, reported with the name, when no package has it.
Error RunPluginCommandByName(std::string_view name, void* arguments, int32_t& result);
int FindPluginCommandByName(std::string_view name);

}  // namespace zq
