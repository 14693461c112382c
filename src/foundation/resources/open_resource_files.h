#pragma once

#include <map>

#include "foundation/resources/resource_manager.h"
#include "platform/resources/resource_file.h"

// The state behind resource_manager.h, shared by the files that implement it.

namespace zq {

struct OpenResourceFiles {
  struct Home {
    ResourceFile* file = nullptr;
    ResourceReference* resource = nullptr;
    Error error = kNoErr;  // why there is none
    explicit operator bool() const { return resource != nullptr; }
  };

  // These report their outcome in gResResult too, and give nothing on failure.
  Result<ResourceFile*> Find(FileRef ref) const;
  ResourceFile* Current();  // the base file when there is no current one
  Home HomeOf(RawHandle data) const;
  Home InCurrentFile(FourCC type, ResourceId id);
  Home InAnyFile(FourCC type, ResourceId id);

  // From the current file back to the first one opened.
  std::vector<ResourceFile*> SearchPath();

  std::vector<std::unique_ptr<ResourceFile>> files;
  ResourceFile* current = nullptr;
  ResourceFile* base = nullptr;
  bool loading = true;
  std::map<ResourceKey, int> uses;
};

// It is never destroyed: at exit the files and the memory under it may be gone already.
OpenResourceFiles& TheOpenResourceFiles();

inline Error SetResResult(Error outcome) { return gResResult = outcome; }

}  // namespace zq
