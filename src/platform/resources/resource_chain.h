#pragma once

#include "platform/resources/resource_names.h"
#include "platform/resources/resources.h"

// The state behind resources.h, shared by the files that implement it.

namespace zq {

struct ResourceChain {
  struct Link {
    ResFileRef ref = kNoResFile;
    std::unique_ptr<ResourceFile> file;
  };

  // A loaded resource, and where it belongs.
  struct Home {
    ResFileRef ref = kNoResFile;
    ResourceFile* file = nullptr;
    ResourceReference* resource = nullptr;

    explicit operator bool() const { return resource != nullptr; }
  };

  enum class Reach { kCurrentFile, kWholeChain };

  ResourceFile* Find(ResFileRef ref) const;
  // The file that takes what is written to this one: the overlay stands in for the tool's own.
  ResFileRef WriteTargetOf(ResFileRef ref) const;
  // The files that a search looks at, in order.
  std::vector<ResourceFile*> SearchPath(Reach reach) const;
  // Reports kErrResourceNotFound, or success.
  Home HomeOf(RawHandle data);
  Error Report(Error outcome) { return error = outcome; }

  std::vector<Link> links;  // in the order of opening
  ResFileRef current = kNoResFile;
  ResFileRef application = kNoResFile;
  ResFileRef overlay = kNoResFile;
  bool loading = true;
  uint32_t generation = 0;
  Error error = kNoErr;
};

// It is never destroyed: at exit the files and the memory under it may be gone already.
ResourceChain& TheResourceChain();

}  // namespace zq
