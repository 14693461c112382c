#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/error.h"
#include "platform/text/pstring.h"

// The seam between the engine and the user. Errors, alerts, questions and progress all end here:
// the program shows them in windows, tests record and answer them, and without either they go to
// standard error and every question is answered with a cancel.

namespace zq {

enum class ErrorClassIndex : uint16_t;

// A form with texts in its variables, ended by one of its buttons.
struct Question {
  struct Text {
    std::string variable;
    std::string value;
  };

  // Empty when the question has no such variable.
  std::string_view TextOf(std::string_view variable) const;
  // The texts that are not empty, on one line.
  std::string Summary() const;

  std::string form;
  std::vector<Text> texts;
  std::string entryVariable;  // the variable that the user types into, if any
  // Buttons that neither accept nor cancel, and yet end the question.
  std::vector<std::string> otherButtons;

  // Set for an error alert, which stays in front of every other window.
  bool isError = false;
  ErrorClassIndex errorClass{};
  Error code = kNoErr;
};

struct Answer {
  bool accepted = false;
  std::string otherButton;  // one of the question's, when that ended it
  Str255 entry;
};

enum class ThermometerKind : uint8_t { kForeground, kBackground };

class Presenter {
 public:
  virtual ~Presenter() = default;

  // An abort request of the running process counts as a cancel.
  virtual Answer Ask(const Question& question) = 0;
  // Runs a numbered dialog, with the text as its "^0", until its first item is hit.
  virtual void ShowNote(int16_t dialogId, std::string_view text) = 0;

  // Each process has at most one display open. Updates come a few times a second.
  virtual void OpenProgress(std::string_view title, ThermometerKind kind) = 0;
  // True when the user asks to stop.
  virtual bool UpdateProgress(int32_t count, int32_t total) = 0;
  virtual void CloseProgress() = 0;
  // A stage of an operation begins: the display names it, what its count counts, and its total.
  virtual void ShowProgressStage(std::string_view /*stage*/, std::string_view /*unit*/,
                                 int32_t /*total*/) {}
  // The operation can no longer be stopped, and says that it finishes now.
  virtual void FinishProgressAlone() {}
  // True turns the pacing of the updates off.
  virtual bool WantsEveryStep() const { return false; }
};

// Null: standard error.
inline Presenter* gPresenter = nullptr;

Presenter& CurrentPresenter();
Presenter& ConsolePresenter();

}  // namespace zq
