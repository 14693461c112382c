/*
 * Answers the storage engine's questions from what a test has prepared, and notes them in `asked`.
 * The file questions draw on one queue whatever kind of file they want, so choices must be queued
 * in the order in which the questions will come.
 */
#include "support/engine/scripted_questions.h"

#include "platform/files/paths.h"

namespace zq {

void ScriptedQuestions::WillChoose(const std::filesystem::path& file) {
  files_.push_back({*TbxPathToFileSpec(file)});
}

FileAnswer ScriptedQuestions::NextFile(std::string question) {
  asked.push_back(std::move(question));
  if (files_.empty()) return {};
  const FileAnswer answer = files_.front();
  files_.pop_front();
  return answer;
}

FileAnswer ScriptedQuestions::ChooseNewDataFile(std::string_view defaultName) {
  // The name is offered again when it was refused; a user would then give up.
  const bool isTaken = TbxIsFileOpen(defaultName, TbxGetVol());
  // The default goes through the queue, where NextFile takes it at once; a choice that is already
  // waiting goes first.
  if (files_.empty() && acceptsDefaultName && !isTaken) {
    files_.push_back({FileSpec{defaultName, TbxGetVol()}});
  }
  return NextFile("new data file");
}

MisnumberedSegmentAnswer ScriptedQuestions::OfferMisnumberedSegment(std::string_view message) {
  asked.push_back("misnumbered segment");
  misnumbered.emplace_back(message);
  if (misnumberedAnswers.empty()) return MisnumberedSegmentAnswer::kCancel;
  const MisnumberedSegmentAnswer answer = misnumberedAnswers.front();
  misnumberedAnswers.pop_front();
  return answer;
}

bool ScriptedQuestions::SegmentsDialog(SegmentPlan& plan) {
  asked.push_back("segments");
  return !editSegments || editSegments(plan);
}

std::optional<int16_t> ScriptedQuestions::LogIn() {
  asked.push_back("password");
  std::optional<int16_t> id;
  // The accepted login is removed as well: if the second of three is right, the third stays for
  // the next question.
  for (; !id && !logins.empty(); logins.pop_front()) id = Authenticate(logins.front());
  return id;
}

bool ScriptedQuestions::AskConvertDatabase() {
  asked.push_back("convert");
  return converts;
}

bool ScriptedQuestions::AskReindex(bool allowed) {
  asked.push_back("reindex");
  // The question is noted even when reindexing is not allowed, but the answer is then no.
  return reindexes && allowed;
}

}  // namespace zq
