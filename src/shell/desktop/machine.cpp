/*
 * Answers small questions about the machine and the program's settings: free room on a volume, the
 * executable's name, INI values and the printing options. The printing part keeps one saved layer
 * setting between calls, so a call may undo what an earlier one changed.
 */
#include "shell/desktop/machine.h"

#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/system/settings.h"
#include "platform/ui/layer_settings.h"

namespace zq {
namespace {

constexpr uintmax_t kMostFreeBytes = 0x7FFFFFFE;
constexpr int kNoPrintClippingSetting = 55;
constexpr int kDirectPrintMethod = 1;

std::optional<int32_t> gSettingBeforePrinting;

}  // namespace

int32_t GetVolumeFreeBytes(VolumeRef volume) {
  std::error_code failure;
  const auto space = std::filesystem::space(TbxVolumeFolder(volume), failure);
  // The limit is applied before the cast: 5,000,000,000 free bytes would not fit an int32_t and
  // become 0x7FFFFFFE.
  return failure ? 0 : int32_t(std::min(space.available, kMostFreeBytes));
}

Str255 GetExecutableName() { return PathToText(ProgramFile().filename()); }

int ReadStructureIniInt(std::string_view section, std::string_view key, int fallback,
                        const FileSpec& structure) {
  const int value =
      TbxGetProfileInt(SetShortExtension(GetExecutableName(), "INI"), section, key, fallback);
  const auto path = TbxFileSpecToPath(SetShortExtension(structure.name, "INI"), structure.volume);
  return path ? TbxGetProfileInt(path->native(), section, key, value) : value;
}

void ReadPrintingSettings(bool readIni) {
  if (readIni) {
    gPrintClipping = TbxGetProfileInt("ZQDEBUG.INI", "PRINTING", "Clipping", gPrintClipping);
    gPrintMode =
        int16_t(TbxGetProfileInt("ZQDEBUG.INI", "PRINTING", "Method", gPrintMode));
    // With method 1 in force, a call that reads the INI file can restore the layer setting below
    // but not switch it.
    if (gPrintMode == kDirectPrintMethod) gPrintClipping = 1;
  }
  if (gPrintMode != kDirectPrintMethod) return;
  // The exchange empties the saved value, so each one is put back once.
  if (const auto kept = std::exchange(gSettingBeforePrinting, {})) {
    TbxLayerSetting(kNoPrintClippingSetting, *kept);
  } else if (gPrintClipping != 1 && gPrintClipping != 2) {
    gSettingBeforePrinting = TbxLayerSetting(kNoPrintClippingSetting, 1);
  }
}

}  // namespace zq
