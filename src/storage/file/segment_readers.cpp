/*
 * Opens a segment's file a second time on the first request and keeps the outcome, good or bad,
 * for later calls.
 */
#include "storage/file/segment_readers.h"

namespace zq {

const ThreadReadableFile* SegmentReaders::Of(int segment) {
  if (segment < 1 || segment >= End() || !file_.segments.Has(segment)) return nullptr;
  if (!tried_[segment]) {
    // Set before the attempt, so a segment that is closed or fails to open is not tried again.
    tried_[segment] = true;
    const Segment& stored = file_.segments[segment];
    if (stored.IsOpen()) {
      Result<ThreadReadableFile> opened = ThreadReadableFile::Of(stored.file.Get());
      if (opened) readers_[segment].emplace(*std::move(opened));
    }
  }
  return readers_[segment] ? &*readers_[segment] : nullptr;
}

}  // namespace zq
