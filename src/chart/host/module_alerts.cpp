/*
 * Builds the text of questions, messages and errors from string lists and has the host show it.
 * The message and error functions prepare their text and then go through ShowModuleAlert, the one
 * place that calls the host's dialogs. Only a confirmed question answers kAnswerGoOn.
 */
#include "chart/host/module_alerts.h"

#include <array>
#include <string>

#include "chart/host/host_dialogs.h"
#include "chart/module/module_resources.h"
#include "chart/text/pstring_edit.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

constexpr ResourceId kLayerErrors = 14520;  // 'STR#': item 1 is the text of unknown codes
constexpr int16_t kLastModuleError = 66;

struct LayerErrorText {
  int16_t code;
  int16_t item;
};
// Each pair gives a code and its item in list 14520; codes that are not here get item 1.
constexpr std::array<LayerErrorText, 20> kLayerErrorTexts{{
    {-33, 3},  {-34, 4},  {-36, 11}, {-37, 2},  {-38, 9},   {-39, 6},   {-42, 14},
    {-43, 8},  {-44, 18}, {-45, 7},  {-46, 15}, {-47, 16},  {-48, 5},   {-49, 19},
    {-54, 13}, {-57, 12}, {-59, 10}, {-61, 17}, {-102, 21}, {-108, 20},
}};

// Tries the module's own codes first, then the table, then the general text. Code 12 gives item 12
// of the module's list, -43 gives item 8 of the other list, and -50 gives item 1 followed by the
// number.
std::string ModuleErrorText(Error code) {
  if (code >= 1 && code <= kLastModuleError)
    return std::string(TbxGetIndString(kChartCommandErrors, code).View());
  for (const LayerErrorText& entry : kLayerErrorTexts)
    if (entry.code == code) return std::string(TbxGetIndString(kLayerErrors, entry.item).View());
  return std::string(TbxGetIndString(kLayerErrors, 1).View()) + " " + NumToText(code);
}

}  // namespace

ModuleAnswer ShowModuleAlert(ChartArea*, int16_t alert, std::string_view text) {
  if (alert == kConfirmAlert) return HostConfirmText(text) ? kAnswerGoOn : kAnswerStop;
  if (alert == kNoticeAlert || alert == kUnsavedAreasAlert) HostShowAlertText(text);
  return kAnswerStop;
}

ModuleAnswer ShowModuleMessage(ChartArea* area, int16_t alert, int16_t item) {
  return ShowModuleAlert(area, alert, TbxGetIndString(kModuleQuestions, item).View());
}

ModuleAnswer ShowModuleMessageWithNumber(ChartArea* area, int16_t alert, int16_t item,
                                         int32_t number) {
  std::string text(TbxGetIndString(kModuleQuestions, item).View());
  ReplaceSubstring("^0", NumToText(number), text);
  return ShowModuleAlert(area, alert, text);
}

ModuleAnswer ShowModuleError(ChartArea* area, Error code, std::string_view words) {
  std::string text = ModuleErrorText(code);
  if (!words.empty()) text.append(" ").append(words);
  return ShowModuleAlert(area, kNoticeAlert, text);
}

}  // namespace zq
