#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/system/scoped.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/presenter.h"

namespace zq {

// Stands in for the user for as long as it lives: keeps what the engine reports and answers its
// questions, with no window.
class RecordingPresenter : public Presenter, Pinned {
 public:
  // Answers for the coming questions, alerts and errors, in order. Without one: a cancel.
  void WillAnswer(Answer answer) { answers_.push_back(std::move(answer)); }
  void WillAccept() { WillAnswer({.accepted = true}); }
  void WillCancel() { WillAnswer({}); }
  // For every question whose texts hold `part`, ahead of the answers in order.
  void AlwaysAnswer(std::string part, Answer answer) {
    standing_.push_back({std::move(part), std::move(answer)});
  }

  // The codes of `errors`.
  std::vector<Error> ErrorCodes() const;

  Answer Ask(const Question& question) override;
  void ShowNote(int16_t dialogId, std::string_view text) override;
  void OpenProgress(std::string_view title, ThermometerKind kind) override;
  bool UpdateProgress(int32_t count, int32_t total) override;
  void CloseProgress() override;
  void ShowProgressStage(std::string_view stage, std::string_view unit, int32_t total) override;
  void FinishProgressAlone() override { ++finishedAloneCount; }
  bool WantsEveryStep() const override { return bool(onProgress) && !throttled; }

  std::vector<Question> errors;           // error alerts
  std::vector<Question> questions;        // every other form
  std::vector<std::string> alerts;        // the summary of each of `questions`
  std::vector<std::string> overProgress;  // the summary of each alert or error asked over progress
  std::vector<int16_t> notes;             // numbered dialogs
  std::vector<std::string> noteTexts;     // and the text of each
  std::vector<std::string> progressTitles;           // and the stages of operations
  std::map<std::string, std::string> progressUnits;  // by title, of those that name what they count
  // What a window would show: each stage as it begins, then each update, under the stage's name.
  struct Frame {
    std::string stage;
    int32_t count = 0;
    int32_t total = 0;
    bool operator==(const Frame&) const = default;
  };
  std::vector<Frame> frames;
  int finishedAloneCount = 0;
  int openProgressCount = 0;

  // When set, it sees every step of an operation, and presses the stop button by answering true.
  std::function<bool(int32_t count, int32_t total)> onProgress;
  // With it, onProgress sees only the steps that a window would draw.
  bool throttled = false;

 private:
  ScopedValue<Presenter*> installed_{gPresenter, this};
  std::deque<Answer> answers_;
  std::vector<std::pair<std::string, Answer>> standing_;
};

}  // namespace zq
