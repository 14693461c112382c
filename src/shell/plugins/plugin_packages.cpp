/*
 * Loads shared libraries from the package folder, lets each describe its routines, and runs those
 * routines by number or by name. Loading fills two global lists, gLoadedPackages and
 * gPluginCommands, and each command refers to its package by a number from 1. A call by name
 * becomes a command number, then a package and selector, and ends in CallPluginEntry. A note in a
 * settings file is set before a library of the folder describes itself and cleared afterwards, so
 * one that is still there at the next start names the library that was being described.
 */
#include "shell/plugins/plugin_packages.h"

#include <algorithm>
#include <cstring>

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/text_compare.h"
#include "platform/files/paths.h"
#include "platform/system/modules.h"
#include "platform/system/settings.h"
#include "platform/text/charset.h"
#include "shell/plugins/package_handles.h"
#include "shell/reporting/alerts.h"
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

// The first byte is the length. With it, the longest name of 31 characters exactly fills the
// 32-byte field, so a greater length would read past the field.
bool NameIsSound(const unsigned char* name) { return name[0] >= 1 && name[0] <= kMostNameLength; }
Str31 NameOf(const unsigned char* name) {
  return std::string_view(reinterpret_cast<const char*>(name + 1), name[0]);
}

// What the package said of itself, with every count checked.
bool DescriptionHoldsTogether(const ZqDescribeBlock& block, size_t capacity) {
  // The count is checked before the loop, which relies on it to stay within the entries that the
  // caller provided. A package with no routines passes.
  if (block.count > capacity || block.count != block.package.routineCount) return false;
  for (size_t i = 0; i < block.count; ++i) {
    const ZqRoutineEntry& routine = block.routines[i];
    if (!NameIsSound(routine.name) || routine.parameterCount > kMostParameters) return false;
    // Numbers run from 1 to the count but may come in any order: with 3 routines, 0 and 4 are
    // refused.
    if (routine.number < 1 || routine.number > block.count) return false;
  }
  return true;
}

// What became of a library of the folder.
enum class Outcome : uint8_t {
  // Each value is also the index of its text in the list kPackageTexts, where PackageLog::Add
  // looks it up. Indexes 1, 2 and 9 of the same list are the message's two parts and the log's
  // name, so a new outcome needs an index of its own.
  kLoaded = 3,
  kEndedTheProgram = 4,  // at an earlier start, while it described itself
  kNoLibrary = 5,
  kNoPackage = 6,  // it has no package entry
  kRefused = 7,
  kMisdescribed = 8,
};

constexpr ResourceId kPackageTexts = 8040;
constexpr int kLeftOutLead = 1;
constexpr int kLeftOutTail = 2;
constexpr int kLogName = 9;

// A note in the settings folder of the package that is describing itself, and of those that ended
// the program while they did: such a package is left out while it stays the same file.
constexpr std::string_view kNotesFile = "PACKAGES.INI";
constexpr std::string_view kLoadingSection = "Loading";
constexpr std::string_view kLoadingKey = "Package";
constexpr std::string_view kEndedSection = "Ended";
constexpr std::string_view kEndedKey = "Package";

// The file's size and time of change with its name: another file under the same name is tried.
std::string Stamp(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  const auto changed = std::filesystem::last_write_time(path, error);
  if (error) return {};
  // Gives, for example, "5120:77:Chart.so". The name comes last so that it can be cut off after
  // the second colon even when it holds colons itself.
  return std::to_string(size) + ":" + std::to_string(changed.time_since_epoch().count()) + ":" +
         PathToText(path.filename());
}

std::vector<std::string> EndedStamps() {
  std::vector<std::string> stamps;
  // The keys are Package1, Package2 and so on. Reading stops at the first empty one, so the
  // numbers must have no gap.
  for (int n = 1;; ++n) {
    std::string stamp =
        TbxGetProfileString(kNotesFile, kEndedSection, std::string(kEndedKey) + std::to_string(n));
    if (stamp.empty()) return stamps;
    stamps.push_back(std::move(stamp));
  }
}

void WriteEndedStamps(const std::vector<std::string>& stamps, size_t before) {
  // Entries beyond the new list are overwritten with empty text, or the next read would still find
  // them. With 3 before and 1 stamp now, Package1 gets the stamp and Package2 and Package3 are
  // emptied.
  for (size_t n = 1; n <= std::max(before, stamps.size()); ++n) {
    IgnoreError(TbxWriteProfileString(kNotesFile, kEndedSection,
                                      std::string(kEndedKey) + std::to_string(n),
                                      n <= stamps.size() ? stamps[n - 1] : std::string()));
  }
}

// The packages of the folder and what became of each, a line each, in a log of its own in the
// settings folder. A log that cannot be written changes nothing.
class PackageLog {
 public:
  void Add(std::string_view name, Outcome outcome) {
    text_ += std::string(name) + ": " + GetIndexedString(kPackageTexts, int(outcome)).ToString();
    text_ += "\n";
  }
  void Write() const {
    const Result<VolumeRef> settings = TbxOpenVolume(SettingsFolder());
    if (!settings) return;
    const Str255 name = GetIndexedString(kPackageTexts, kLogName);
    if (name.empty()) return;
    if (!TbxGetFInfo(name, *settings)) IgnoreError(TbxCreate(name, *settings));
    const Result<FileRef> file = TbxFSOpen(name, *settings, FilePermission::kReadWrite);
    if (!file) return;
    // An existing log is cut to nothing first, or the end of a longer old one would remain after
    // the new text.
    IgnoreError(TbxSetEOF(*file, 0));
    IgnoreError(TbxFSWrite(*file, AsBytes(TbxTranslateText(text_))));
    IgnoreError(TbxFSClose(*file));
  }

 private:
  std::string text_;
};

// Nothing reaches the global lists until the description has passed its checks, so each earlier
// exit has only the module to free. The package writes its routines straight into the vector,
// which starts at full capacity and is then cut to the count.
Outcome DescribePackage(std::string_view path) {
  Module* module = LoadModule(path);
  if (!module) return Outcome::kNoLibrary;
  const auto main = reinterpret_cast<ZqPackageEntryPoint>(GetModuleProc(module, ZQ_PACKAGE_ENTRY));
  if (!main) {
    FreeModule(module);
    return Outcome::kNoPackage;
  }
  LoadedPackage package{.module = module, .main = main};
  package.routines.resize(ZQ_MOST_PACKAGE_ROUTINES);
  ZqDescribeBlock block;
  std::memset(&block, 0, sizeof block);
  block.capacity = ZQ_MOST_PACKAGE_ROUTINES;
  block.routines = package.routines.data();
  block.services = gPackageServices;
  int32_t result = 0;
  if (main(ZQ_DESCRIBE, &block, package.entry.workArea, &result) != 0 || result != 0) {
    FreeModule(module);
    return Outcome::kRefused;
  }
  if (!DescriptionHoldsTogether(block, ZQ_MOST_PACKAGE_ROUTINES)) {
    FreeModule(module);
    return Outcome::kMisdescribed;
  }
  package.entry = block.package;
  package.routines.resize(block.count);
  gLoadedPackages.push_back(std::move(package));
  // Taken after the push, so the first package gets number 1.
  const int number = static_cast<int>(gLoadedPackages.size());
  for (const ZqRoutineEntry& routine : gLoadedPackages.back().routines) {
    // Commands are numbered across all packages: if the first package has 3 routines, the first
    // entry of the second becomes command 4. The selector stays the routine's number within its
    // own package.
    gPluginCommands.push_back({NameOf(routine.name), number, routine.number});
  }
  if (gPackageRegistered) gPackageRegistered(gLoadedPackages.back());
  return Outcome::kLoaded;
}

// A package that was describing itself when the last run ended took the program with it: it joins
// those that are left out, and the user hears of it once.
void NoteThePackageThatEndedTheProgram(std::vector<std::string>& ended) {
  const std::string stamp = TbxGetProfileString(kNotesFile, kLoadingSection, kLoadingKey);
  if (stamp.empty()) return;
  // Cleared at once, so that the next start does not report the same package again.
  IgnoreError(TbxWriteProfileString(kNotesFile, kLoadingSection, kLoadingKey, {}));
  if (std::ranges::find(ended, stamp) == ended.end()) ended.push_back(stamp);
  // The stamp ends with the file's name.
  const std::string name = stamp.substr(stamp.find(':', stamp.find(':') + 1) + 1);
  ShowMessageNote(GetIndexedString(kPackageTexts, kLeftOutLead).ToString() + name +
                  GetIndexedString(kPackageTexts, kLeftOutTail).ToString());
}

}  // namespace

int LoadPluginPackages() { return LoadPluginPackages(ProgramFolder() / kPackageFolder); }

int LoadPluginPackages(const std::filesystem::path& folder) {
  std::vector<std::string> ended = EndedStamps();
  // Counted before the call below can add a stamp: this is how many entries the settings file
  // holds now, and at least that many must be rewritten at the end.
  const size_t endedBefore = ended.size();
  NoteThePackageThatEndedTheProgram(ended);
  Result<std::vector<FolderEntry>> entries = TbxListFolder(folder);
  PackageLog log;
  int loaded = 0;
  std::vector<std::string> stillThere;
  // A folder that cannot be listed counts as empty, and the notes and the log are still written.
  for (const FolderEntry& entry : entries ? *entries : std::vector<FolderEntry>{}) {
    if (entry.isFolder || !IsPackageFile(entry.name)) continue;
    const std::filesystem::path path = folder / TextToPath(entry.name);
    const std::string stamp = Stamp(path);
    const std::string_view name = entry.name;
    // Checked before the library is opened, so a package that is left out runs no code at all.
    if (std::ranges::find(ended, stamp) != ended.end()) {
      stillThere.push_back(stamp);
      log.Add(name, Outcome::kEndedTheProgram);
      continue;
    }
    // Must be written before the package runs and cleared as soon as it returns. If the program
    // ends in between, the stamp stays behind for NoteThePackageThatEndedTheProgram to find.
    IgnoreError(TbxWriteProfileString(kNotesFile, kLoadingSection, kLoadingKey, stamp));
    const Outcome outcome = DescribePackage(PathToText(path));
    IgnoreError(TbxWriteProfileString(kNotesFile, kLoadingSection, kLoadingKey, {}));
    log.Add(name, outcome);
    loaded += outcome == Outcome::kLoaded;
  }
  // A package that has gone, or has been replaced, is forgotten.
  WriteEndedStamps(stillThere, std::max(endedBefore, ended.size()));
  log.Write();
  return loaded;
}

// Unlike loading from a folder, this neither consults nor writes the notes, and adds nothing to
// the log.
bool LoadPluginPackage(std::string_view path) { return DescribePackage(path) == Outcome::kLoaded; }

// The entries stay in gLoadedPackages with their pointers cleared, so package numbers held by
// commands remain valid and a later call gets kErrPackageNotLoaded. A second unload finds no
// module to free.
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
  // The entry point's own return value is dropped here. kNoErr says only that the call was made;
  // what the routine answers is in result.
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
    // The name sought is the pattern, so it may hold the wildcard character. The first match wins,
    // which favours packages loaded earlier.
    if (CompareTextWildcard(gPluginCommands[i].name.View(), name) == TextOrder::kEqual) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

Error RunPluginCommandByName(std::string_view name, void* arguments, int32_t& result) {
  const int command = FindPluginCommandByName(name);
  // Caught here, although RunPluginCommand would refuse 0 as well, because only here is the name
  // known for the report.
  if (command == 0) {
    ReportNamedError(ErrorClassIndex::kRunPackageCommand, kErrNoSuchCommand, name);
    return kErrNoSuchCommand;
  }
  return RunPluginCommand(command, arguments, result);
}

}  // namespace zq
