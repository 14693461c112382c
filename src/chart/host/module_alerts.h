#pragma once

#include <cstdint>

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

// Shows item `item` of string list 14510 in the alert; only a confirmed 14531 answers 1.
int16_t AskModuleQuestion(ChartArea* area, int16_t alert, int16_t item);
// Shows the error's text through the host; answers 2.
int16_t ShowModuleError(ChartArea* area, int16_t code);

}  // namespace zq
