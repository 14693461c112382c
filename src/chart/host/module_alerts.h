#pragma once

#include <cstdint>
#include <string_view>

// The module's questions and error alerts, shown by the host.

namespace zq {

struct ChartArea;

enum ModuleAlert : int16_t {
  kConfirmAlert = 14531,  // asks the host for a confirmation
  kNoticeAlert = 14532,   // shows a text through the host
};
enum ModuleAnswer : int16_t { kAnswerGoOn = 1, kAnswerStop = 2 };

// The questions of string list 14510, by item.
enum ModuleQuestion : int16_t {
  kRereadDataQuestion = 7,
  kChangeKindQuestion = 8,
};

// The text through the host: 14531 asks for a confirmation (1 when given, else 2), 14532 shows it
// (2); any other alert shows nothing and answers 2.
int16_t ShowModuleAlert(ChartArea* area, int16_t alert, std::string_view text);
// Item `item` of string list 14510 in the alert.
int16_t ShowModuleMessage(ChartArea* area, int16_t alert, int16_t item);
// Shows the error's text through the host; answers 2.
int16_t ShowModuleError(ChartArea* area, int16_t code);

}  // namespace zq
