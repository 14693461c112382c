#pragma once

#include <cstdint>
#include <string_view>

#include "platform/resources/resource_id.h"
#include "platform/system/error.h"

// The module's questions and error alerts, shown by the host.

namespace zq {

struct ChartArea;

enum ModuleAlert : int16_t {
  kConfirmAlert = 14531,       // asks the host for a confirmation
  kNoticeAlert = 14532,        // shows a text through the host
  kUnsavedAreasAlert = 14536,  // at the module's end: changes were lost; shown as 14532
};
enum ModuleAnswer : int16_t { kAnswerGoOn = 1, kAnswerStop = 2 };

inline constexpr ResourceId kModuleQuestions = 14510;  // 'STR#'
// The questions and messages of string list 14510, by item.
enum ModuleQuestion : int16_t {
  kUnsavedAreasMessage = 4,
  kDocumentNotReadMessage = 5,  // "^0" stands for the error
  kRereadDataQuestion = 7,
  kChangeKindQuestion = 8,
};

// The text through the host: 14531 asks for a confirmation (1 when given, else 2), 14532 and 14536
// show it (2); any other alert shows nothing and answers 2. The module's end has no window left to
// run an alert of its own in, so 14536 is a message of the host too.
ModuleAnswer ShowModuleAlert(ChartArea* area, int16_t alert, std::string_view text);
// Item `item` of string list 14510 in the alert.
ModuleAnswer ShowModuleMessage(ChartArea* area, int16_t alert, int16_t item);
// Item `item` of string list 14510 in the alert, with `number` in place of "^0".
ModuleAnswer ShowModuleMessageWithNumber(ChartArea* area, int16_t alert, int16_t item,
                                         int32_t number);
// Shows the error's text through the host, followed by the words that came with the error when
// there are any (a print queue's refusal); answers 2.
ModuleAnswer ShowModuleError(ChartArea* area, Error code, std::string_view words = {});

}  // namespace zq
