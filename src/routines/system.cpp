#include "language/dispatch/routine_call.h"
#include "language/values/value_array.h"
#include "platform/files/paths.h"
#include "platform/system/system_services.h"
#include "routines/array_arguments.h"
#include "routines/install.h"
#include "shell/settings/program_settings.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"

// What a method may learn of the machine and of the running program. Nothing here changes
// anything. Folders end in the separator, so that a method can append a name.

namespace zq {
namespace {

constexpr std::string_view kPreferencesFolderName = "QRV";
constexpr size_t kLongestPreferencesBase = 249;  // leaves room for the name and two separators
constexpr char kSeparator = '/';
constexpr int kSelectorLength = 4;
constexpr int32_t kSelectorTooShort = -1;
// What the fixed-answer routine gives, whatever is asked.
constexpr int32_t kFixedAnswer = 7;

enum Selector : uint16_t {
  kMachineName,
  kMachineOwner,
  kPreferencesFolder,
  kTemporaryFolder,
  kSystemFolder,
};

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kSeparator) folder.push_back(kSeparator);
  return folder;
}

std::string PreferencesFolder() {
  std::string folder(MakeWindowsDirectoryPath().View());
  if (folder.empty() || folder.size() > kLongestPreferencesBase) return folder;
  return WithSeparator(std::move(folder)) + std::string(kPreferencesFolderName) + kSeparator;
}

void SystemName(RoutineCallFrame& frame) {
  switch (frame.selector) {
    case kMachineName: SetResultString(frame, GetComputerNameSetting().View()); break;
    case kMachineOwner: SetResultString(frame, GetUserNameSetting().View()); break;
    case kPreferencesFolder: SetResultString(frame, PreferencesFolder()); break;
    case kTemporaryFolder: SetResultString(frame, GetTempFolderPath().View()); break;
    case kSystemFolder:
      SetResultString(frame, WithSeparator(std::string(MakeWindowsDirectoryPath().View())));
      break;
  }
}

void SystemProperty(RoutineCallFrame& frame) {
  const Str255 selector = GetArgString(frame, 1);
  if (selector.size() < kSelectorLength) return SetResultLong(frame, kSelectorTooShort);
  int32_t response = 0;
  const Error error = TbxGestalt(MakeFourCC(selector.View().substr(0, kSelectorLength)), response);
  if (error == kNoErr) AssignLongToArgument(frame, 2, response);
  SetResultLong(frame, error);
}

// The folder of the structure's volume, its separator, and the structure's name.
void StructureFilePath(RoutineCallFrame& frame) {
  const std::filesystem::path folder = TbxVolumeFolder(StructureInUse().structureVolume);
  if (folder.empty()) return SetResultString(frame, "");
  const std::string path =
      WithSeparator(PathToText(folder)) + std::string(StructureInUse().structureName.View());
  SetResultString(frame, path.size() <= Str255::kCapacity ? path : std::string());
}

int SegmentCount() { return DataFileInUse().file ? DataFileInUse().file->segments.Count() : 0; }

void DataSegmentPath(RoutineCallFrame& frame) {
  int32_t number = 1;
  GetOptionalArgLong(frame, 1, number);
  if (number < 1 || number > SegmentCount()) return SetResultString(frame, "");
  SetResultString(frame, DataFileInUse().file->segments[number].path.View());
}

void DataSegmentPaths(RoutineCallFrame& frame) {
  BindStringArrayArgument(frame, 1, SegmentCount());
  for (int i = 1; i <= SegmentCount(); ++i)
    SetArrayElementString(i, DataFileInUse().file->segments[i].path.View());
  StoreArrayArgument(frame, 1);
}

void ProgramFilePath(RoutineCallFrame& frame) {
  SetResultString(frame, GetExecutablePath().View());
}

// Nothing sets the flag that this reports: it is cleared at start-up and stays so.
void FlagClearedAtStartUp(RoutineCallFrame& frame) { SetResultBoolean(frame, false); }

void FixedAnswer(RoutineCallFrame& frame) { SetResultLong(frame, kFixedAnswer); }

// Upper-case hexadecimal digits, high nibble first: the low word, or with `whole` all of it.
std::string VersionDigits(uint32_t version, bool whole) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  const int nibbles = whole ? 8 : 4;
  std::string digits;
  for (int i = nibbles - 1; i >= 0; --i) digits.push_back(kDigits[(version >> (4 * i)) & 0xF]);
  return digits;
}

void ProgramVersion(RoutineCallFrame& frame) {
  SetResultString(frame, VersionDigits(gAppVersionLong, IsStarArgument(frame, 1)));
}

}  // namespace

void InstallSystemRoutines() {
  InstallRoutine(483, SystemName, kMachineName);
  InstallRoutine(484, SystemName, kMachineOwner);
  InstallRoutine(485, SystemName, kPreferencesFolder);
  InstallRoutine(486, SystemName, kTemporaryFolder);
  InstallRoutine(487, SystemName, kSystemFolder);
  InstallRoutine(488, SystemProperty);
  InstallRoutine(489, StructureFilePath);
  InstallRoutine(490, DataSegmentPath);
  InstallRoutine(491, ProgramFilePath);
  InstallRoutine(492, FlagClearedAtStartUp);
  InstallRoutine(493, ProgramVersion);
  InstallRoutine(494, FixedAnswer);
  InstallRoutine(527, DataSegmentPaths);
}

}  // namespace zq
