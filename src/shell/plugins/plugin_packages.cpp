#include "shell/plugins/plugin_packages.h"

#include <algorithm>
#include <cstring>

#include "foundation/text/text_compare.h"
#include "platform/files/paths.h"
#include "platform/system/modules.h"
#include "shell/plugins/package_handles.h"
#include "shell/reporting/errors.h"

namespace zq {
namespace {

constexpr std::string_view kPackageExtension = ".so";
constexpr size_t kMostNameLength = 31;
constexpr size_t kMostParameters = 32;

bool IsPackageFile(std::string_view name) {
  return CompareTextWildcard(name, gWildcardChar + std::string(kPackageExtension)) ==
         TextOrder::kEqual;
}

bool NameIsSound(const unsigned char* name) { return name[0] >= 1 && name[0] <= kMostNameLength; }
Str31 NameOf(const unsigned char* name) {
  return std::string_view(reinterpret_cast<const char*>(name + 1), name[0]);
}

// What the package said of itself, with every count checked.
bool DescriptionHoldsTogether(const ZqDescribeBlock& block, size_t capacity) {
  if (block.count > capacity || block.count != block.package.routineCount) return false;
  for (size_t i = 0; i < block.count; ++i) {
    const ZqRoutineEntry& routine = block.routines[i];
    if (!NameIsSound(routine.name) || routine.parameterCount > kMostParameters) return false;
    if (routine.number < 1 || routine.number > block.count) return false;
  }
  return true;
}

}  // namespace

int LoadPluginPackages() {
  const std::filesystem::path folder = ProgramFolder() / kPackageFolder;
  Result<std::vector<FolderEntry>> entries = TbxListFolder(folder);
  if (!entries) return 0;
  int loaded = 0;
  for (const FolderEntry& entry : *entries) {
    if (!entry.isFolder && IsPackageFile(entry.name)) {
      loaded += LoadPluginPackage(PathToText(folder / entry.name));
    }
  }
  return loaded;
}

bool LoadPluginPackage(std::string_view path) {
  Module* module = LoadModule(path);
  if (!module) return false;
  const auto main = reinterpret_cast<ZqPackageEntryPoint>(GetModuleProc(module, ZQ_PACKAGE_ENTRY));
  LoadedPackage package{.module = module, .main = main};
  package.routines.resize(ZQ_MOST_PACKAGE_ROUTINES);
  ZqDescribeBlock block;
  std::memset(&block, 0, sizeof block);
  block.capacity = ZQ_MOST_PACKAGE_ROUTINES;
  block.routines = package.routines.data();
  block.services = gPackageServices;
  int32_t result = 0;
  if (!main || main(ZQ_DESCRIBE, &block, package.entry.workArea, &result) != 0 || result != 0 ||
      !DescriptionHoldsTogether(block, ZQ_MOST_PACKAGE_ROUTINES)) {
    FreeModule(module);
    return false;
  }
  package.entry = block.package;
  package.routines.resize(block.count);
  gLoadedPackages.push_back(std::move(package));
  const int number = static_cast<int>(gLoadedPackages.size());
  for (const ZqRoutineEntry& routine : gLoadedPackages.back().routines) {
    gPluginCommands.push_back({NameOf(routine.name), number, routine.number});
  }
  if (gPackageRegistered) gPackageRegistered(gLoadedPackages.back());
  return true;
}

void UnloadPluginPackages() {
  for (LoadedPackage& package : gLoadedPackages) {
    if (package.module) FreeModule(package.module);
    package.module = nullptr;
    package.main = nullptr;
  }
  TakeBackEverythingHandedOut();
  if (gPackagesUnloaded) gPackagesUnloaded();
}

Error CallPluginEntry(int package, int32_t selector, void* arguments, int32_t& result) {
  LoadedPackage* loaded = package >= 1 && package <= int(gLoadedPackages.size())
                              ? &gLoadedPackages[package - 1]
                              : nullptr;
  if (!loaded || !loaded->Loaded()) {
    ReportError(ErrorClassIndex::kRunPackageCommand, kErrPackageNotLoaded);
    return kErrPackageNotLoaded;
  }
  ++loaded->callDepth;
  loaded->main(selector, arguments, loaded->entry.workArea, &result);
  --loaded->callDepth;
  return kNoErr;
}

Error RunPluginCommand(int command, void* arguments, int32_t& result) {
  if (command < 1 || command > int(gPluginCommands.size())) {
    ReportError(ErrorClassIndex::kRunPackageCommand, kErrNoSuchCommand);
    return kErrNoSuchCommand;
  }
  const PluginCommand& entry = gPluginCommands[command - 1];
  return CallPluginEntry(entry.package, entry.selector, arguments, result);
}

int FindPluginCommandByName(std::string_view name) {
  for (size_t i = 0; i < gPluginCommands.size(); ++i) {
    if (CompareTextWildcard(gPluginCommands[i].name.View(), name) == TextOrder::kEqual) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

Error RunPluginCommandByName(std::string_view name, void* arguments, int32_t& result) {
  const int command = FindPluginCommandByName(name);
  if (command == 0) {
    ReportNamedError(ErrorClassIndex::kRunPackageCommand, kErrNoSuchCommand, name);
    return kErrNoSuchCommand;
  }
  return RunPluginCommand(command, arguments, result);
}

}  // namespace zq
