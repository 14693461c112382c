#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/files.h"
#include "platform/system/scoped.h"

namespace zq {

// Told the type and id of each resource as it is copied, and an empty text at the end.
using CopyMessageSink = std::function<void(std::string_view message)>;

// A copy of the open structure file and of its sibling. They are written under names of their own,
// and take the place of any file with the chosen names only in Publish. Unless that succeeds, they
// are deleted when this goes.
class StructureCopy : Pinned {
 public:
  explicit StructureCopy(const FileSpec& structure);
  ~StructureCopy();

  // kErrFileBusy for a destination that belongs to the open database.
  Error Write(const CopyMessageSink& show);
  // Syncs what Write() made, which Publish() does too if this has not run.
  Error WriteOut();
  Error Publish();

  // Where the structure's name leads, found once for the whole copy.
  const Result<std::filesystem::path>& StructurePath() const { return structurePath_; }

 private:
  struct Draft {
    Str255 finalName;
    std::string name;  // empty unless the file exists
  };

  std::string UnusedDraftName(const Draft& draft) const;
  Error WriteStructureFile(const CopyMessageSink& show);
  Error WriteSiblingFile(const CopyMessageSink& show);

  VolumeRef volume_;
  Result<std::filesystem::path> structurePath_;
  Draft structure_;
  Draft sibling_;
  bool writtenOut_ = false;
};

}  // namespace zq
