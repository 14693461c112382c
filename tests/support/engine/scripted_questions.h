#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/scoped.h"
#include "storage/open/segment_plan.h"
#include "storage/open/storage_questions.h"
#include "storage/users/users.h"

namespace zq {

// Answers the storage engine's questions, with no window, for as long as it lives. A question for
// which no answer is ready is cancelled.
class ScriptedQuestions : public StorageQuestions, Pinned {
 public:
  // For the next question that asks for a file of whatever kind.
  void WillChoose(const std::filesystem::path& file);
  void WillPressExtraButton() { files_.push_back({.extraButton = true}); }

  std::optional<FileSpec> ChooseStructureFile() override { return NextFile("structure").file; }
  std::optional<FileSpec> ChooseDataFile(std::string_view lookedFor) override {
    dataFilesLookedFor.emplace_back(lookedFor);
    return NextFile("data file").file;
  }
  FileAnswer ChooseNewDataFile(std::string_view defaultName) override;
  FileAnswer FindSegment(std::string_view) override { return NextFile("segment"); }
  MisnumberedSegmentAnswer OfferMisnumberedSegment(std::string_view message) override;
  bool ConfirmSkippingSegments(std::string_view message, std::optional<int64_t> records) override {
    skippedRecords.push_back(records);
    skippingWarnings.emplace_back(message);
    return goesOnWithoutSegments;
  }
  bool SegmentsDialog(SegmentPlan& plan) override;
  std::optional<int16_t> ChooseUser(std::span<const UserChoice> users) override {
    offeredUsers.clear();
    for (const UserChoice& choice : users) offeredUsers.push_back(choice.name.ToString());
    return LogIn();
  }
  std::optional<int16_t> AskNameAndPassword() override { return LogIn(); }
  bool AskConvertDatabase() override;
  bool AskReindex(bool allowed) override;
  bool IsOptionKeyDown() override { return optionKey; }

  // With no choice ready, a new data file gets the name offered, on the default volume.
  bool acceptsDefaultName = true;
  std::vector<std::string> dataFilesLookedFor;  // by the data-file dialogs, in turn
  bool goesOnWithoutSegments = true;
  std::vector<std::optional<int64_t>> skippedRecords;  // as the warnings gave them
  std::vector<std::string> skippingWarnings;           // and their texts
  // For the offers of a file that says it is another segment, in turn; then a cancel.
  std::deque<MisnumberedSegmentAnswer> misnumberedAnswers;
  std::vector<std::string> misnumbered;  // the offers' messages
  // By default the plan is confirmed as it is.
  std::function<bool(SegmentPlan&)> editSegments;
  std::deque<Login> logins;  // tried in turn
  std::vector<std::string> offeredUsers;  // by the last list of users, in its order
  bool converts = false;
  bool reindexes = false;
  bool optionKey = false;

  std::vector<std::string> asked;

 private:
  FileAnswer NextFile(std::string question);
  std::optional<int16_t> LogIn();

  ScopedValue<StorageQuestions*> installed_{gStorageQuestions, this};
  std::deque<FileAnswer> files_;
};

}  // namespace zq
