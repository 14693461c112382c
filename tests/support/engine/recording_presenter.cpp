/*
 * Keeps what the engine reports in lists that a test can read, and answers its questions from
 * prepared answers. Ask records the question first, then tries the standing answers and last the
 * queue. The progress calls share progressTitles, whose last entry names the stage of the next
 * update.
 */
#include "support/engine/recording_presenter.h"

namespace zq {

std::vector<Error> RecordingPresenter::ErrorCodes() const {
  std::vector<Error> codes;
  for (const Question& error : errors) codes.push_back(error.code);
  return codes;
}

Answer RecordingPresenter::Ask(const Question& question) {
  (question.isError ? errors : questions).push_back(question);
  if (!question.isError) alerts.push_back(question.Summary());
  if (openProgressCount > 0) overProgress.push_back(question.Summary());
  // The first standing answer that matches wins, in the order they were added, and the queue keeps
  // its answers for other questions.
  for (const auto& [part, answer] : standing_) {
    if (question.Summary().find(part) != std::string::npos) return answer;
  }
  if (answers_.empty()) return {};
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void RecordingPresenter::ShowNote(int16_t dialogId, std::string_view text) {
  notes.push_back(dialogId);
  noteTexts.emplace_back(text);
}

void RecordingPresenter::OpenProgress(std::string_view title, ThermometerKind) {
  progressTitles.emplace_back(title);
  ++openProgressCount;
}

bool RecordingPresenter::UpdateProgress(int32_t count, int32_t total) {
  frames.push_back({progressTitles.empty() ? "" : progressTitles.back(), count, total});
  return onProgress && onProgress(count, total);
}

void RecordingPresenter::CloseProgress() { --openProgressCount; }

void RecordingPresenter::ShowProgressStage(std::string_view stage, std::string_view unit,
                                           int32_t total) {
  // Only a repeat in direct succession is left out: stages "A", "A", "B", "A" add three titles,
  // but four frames.
  if (progressTitles.empty() || progressTitles.back() != stage) progressTitles.emplace_back(stage);
  frames.push_back({std::string(stage), 0, total});
  if (!unit.empty()) progressUnits[std::string(stage)] = unit;
}

}  // namespace zq
