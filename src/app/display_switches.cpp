#include "app/display_switches.h"

#include "platform/ui/layer_settings.h"
#include "shell/settings/program_settings.h"

namespace zq {
namespace {

constexpr uint16_t kDeepBitmapsFlag = 0x1000;
constexpr uint16_t kShallowBitmapsFlag = 0x0400;
constexpr uint16_t kBitmapFlags = kDeepBitmapsFlag | kShallowBitmapsFlag;
constexpr uint16_t kPrintEpsFlag = 0x0010;
constexpr int kPostScriptDontEraseSetting = 57;

}  // namespace

void ReadDisplayIniSwitches() {
  TbxSetDrawFlags(kDeepBitmapsFlag, kDeepBitmapsFlag);
  if (GetZqIniAllInt("DIB", 0)) TbxSetDrawFlags(kBitmapFlags, kBitmapFlags);
  if (GetZqIniAllInt("DIB16", 0)) TbxSetDrawFlags(kBitmapFlags, kDeepBitmapsFlag);
  if (GetZqIniAllInt("DIB8", 0)) TbxSetDrawFlags(kBitmapFlags, kShallowBitmapsFlag);
  gPrintEps = GetZqIniAllInt("PrintEPS", 1);
  if (gPrintEps) TbxSetDrawFlags(kPrintEpsFlag, kPrintEpsFlag);
  TbxLayerSetting(kPostScriptDontEraseSetting, GetZqIniAllInt("PostScriptDontErase", 0));
}

}  // namespace zq
