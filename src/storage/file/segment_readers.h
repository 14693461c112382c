#pragma once

#include <optional>
#include <vector>

#include "platform/files/files.h"
#include "storage/file/data_file.h"

namespace zq {

// The segments of a data file as worker threads read them: each open segment's file is opened once
// more, for reading on other threads, the first time that it is asked for.
class SegmentReaders {
 public:
  explicit SegmentReaders(const DataFile& file)
      : file_(file), readers_(size_t(file.segments.Count()) + 1), tried_(readers_.size()) {}

  // Nothing when the data file has no such segment, the segment is not open, or its file could not
  // be opened again.
  const ThreadReadableFile* Of(int segment);
  // The segment numbers lie below this.
  int End() const { return int(readers_.size()); }

 private:
  const DataFile& file_;
  std::vector<std::optional<ThreadReadableFile>> readers_;  // by segment
  std::vector<bool> tried_;
};

}  // namespace zq
