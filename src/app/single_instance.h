#pragma once

#include <filesystem>

#include "platform/system/scoped.h"

namespace zq {

// One instance runs for each user and program folder. The first holds a lock, which dies with it,
// and listens on a socket beside the lock. Where neither can be had, every instance is the first.
class SingleInstance : Pinned {
 public:
  explicit SingleInstance(const std::filesystem::path& programFolder);
  ~SingleInstance();

  bool IsFirst() const { return first_; }
  // Asks the first instance to come to the front.
  void ActivatePreviousInstance() const;
  // In the first instance: whether another has asked since the last call. It never waits.
  bool TakeActivation() const;

 private:
  std::filesystem::path socketPath_;
  int lock_ = -1;
  int socket_ = -1;
  bool listening_ = false;
  bool first_ = true;
};

}  // namespace zq
