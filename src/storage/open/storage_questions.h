#pragma once

#include <optional>
#include <span>

#include "platform/files/files.h"

// All that the storage engine asks of the user. The program answers with dialogs; tests and tools
// install answers of their own. A question that is not overridden is cancelled.

namespace zq {

class SegmentPlan;

struct UserChoice {
  int16_t id;
  Str31 name;
  bool mayOpen = true;  // with this tool, which only admits the designer and the administrator
};

// Neither a file nor the extra button: the user cancelled.
struct FileAnswer {
  std::optional<FileSpec> file = {};
  bool extraButton = false;
};

// What to make of a file, at a segment's place or chosen for it, that says it is another segment.
enum class MisnumberedSegmentAnswer : uint8_t { kCancel, kUseIt, kFindAnother };

class StorageQuestions {
 public:
  virtual ~StorageQuestions() = default;

  virtual std::optional<FileSpec> ChooseStructureFile() { return {}; }
  // Names the file that was looked for and not found; empty when none was.
  virtual std::optional<FileSpec> ChooseDataFile(std::string_view /*lookedFor*/) { return {}; }
  // The extra button asks for several segments; the file, if any, is then the name typed.
  virtual FileAnswer ChooseNewDataFile(std::string_view /*defaultName*/) { return {}; }
  // The extra button goes on without the segment.
  virtual FileAnswer FindSegment(std::string_view /*name*/) { return {}; }
  // The message says what the file's header says. kUseIt takes the file for the segment all the
  // same.
  virtual MisnumberedSegmentAnswer OfferMisnumberedSegment(std::string_view /*message*/) {
    return MisnumberedSegmentAnswer::kCancel;
  }
  // The message says what going on without them means; the count is that of their records, when it
  // could be known. True to go on.
  virtual bool ConfirmSkippingSegments(std::string_view /*message*/,
                                       std::optional<int64_t> /*records*/) {
    return false;
  }
  // True when the user confirms the plan as it then is.
  virtual bool SegmentsDialog(SegmentPlan&) { return false; }

  // These two ask until the password is right, and give the user's id; nothing for a cancel.
  virtual std::optional<int16_t> ChooseUser(std::span<const UserChoice>) { return {}; }
  virtual std::optional<int16_t> AskNameAndPassword() { return {}; }

  virtual bool AskConvertDatabase() { return false; }
  // False stops the open.
  virtual bool AskReindex(bool /*allowed*/) { return false; }
  virtual bool IsOptionKeyDown() { return false; }
};

// The dialogs, which the program installs at start-up. Without them, and without answers of
// one's own in gStorageQuestions, every question is cancelled.
inline StorageQuestions* gDialogQuestions = nullptr;
// Null: the dialogs.
inline StorageQuestions* gStorageQuestions = nullptr;

inline StorageQuestions& Questions() {
  static StorageQuestions cancelled;
  if (gStorageQuestions) return *gStorageQuestions;
  return gDialogQuestions ? *gDialogQuestions : cancelled;
}

}  // namespace zq
