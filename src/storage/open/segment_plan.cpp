#include "storage/open/segment_plan.h"

#include "foundation/files/volumes.h"
#include "platform/files/short_names.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "storage/file/data_file_setup.h"
#include "storage/open/open_data_file.h"
#include "storage/storage_texts.h"

namespace zq {
namespace {

constexpr int64_t kKilobyte = 1024;

// A segment's file starts with its number, which a deletion of an earlier segment may have lowered;
// in which byte order is for the lost header to say.
bool LooksLikeFurtherSegment(const FileSpec& file) {
  return std::ranges::any_of(std::array{ByteOrder::kLittle, ByteOrder::kBig}, [&](ByteOrder order) {
    const Result<std::optional<uint16_t>> number = ReadSegmentNumber(file, order);
    return number && *number && **number >= 2 && **number <= kMaxSegments;
  });
}

}  // namespace

Str255 DefaultSegmentName(std::string_view firstName, int number) {
  const std::string base = StripShortExtension(firstName).ToString();
  if (number <= 1) return base + ".ZQD";
  return base + (number >= 3 ? std::to_string(number - 1) : "") + ".ZQS";
}

std::vector<FileSpec> FilesNamedAsSegmentsOf(const FileSpec& first) {
  std::vector<FileSpec> files;
  for (int number = 2; number <= kMaxSegments; ++number) {
    const FileSpec file{DefaultSegmentName(first.name, number), first.volume};
    if (LooksLikeFurtherSegment(file)) files.push_back(file);
  }
  return files;
}

SegmentPlan::SegmentPlan(Mode mode, std::string_view structureName, const DataFile* existing)
    : mode_(mode), baseName_(StripShortExtension(structureName)) {
  if (!existing) return;
  for (const Segment& segment : existing->segments) {
    entries_.Add(
        {{segment.name, segment.volume}, segment.path, segment.size, segment.maximumSize, true});
  }
  if (mode_ != Mode::kDescribe || entries_.Count() != 1) return;
  for (const FileSpec& file : FilesNamedAsSegmentsOf(entries_[1].file)) {
    const Str255 path = MakeFullPathName(file.name, file.volume);
    if (!path.empty()) entries_.Add({{file.name, OpenWorkingDirectory(file.volume)}, path});
  }
}

std::string SegmentPlan::SegmentLabel(int number) const {
  const Entry& entry = entries_[number];
  std::string label = (entry.path.empty() ? entry.file.name : entry.path).ToString();
  if (entry.maximumSize == 0) return label;
  return label + GetIndexedString(kSegmentLimitOpenText).ToString() +
         std::to_string(entry.maximumSize / kKilobyte) +
         GetIndexedString(kSegmentLimitCloseText).ToString();
}

Str255 SegmentPlan::NextDefaultName() const {
  const int count = entries_.Count();
  const Str255 first = count == 0 ? Str255(baseName_.ToString() + ".ZQD") : entries_[1].file.name;
  return DefaultSegmentName(first, count + 1);
}

bool SegmentPlan::Add(const FileSpec& file) {
  if (!CanAdd()) return false;
  const Str255 path = MakeFullPathName(file.name, file.volume);
  if (path.empty() && entries_.Count() > 0) {
    ReportNamedError(ErrorClassIndex::kCreateDataFile, kErrBadFileName, file.name);
    return false;
  }
  if (IsFileOfOpenDatabase(file) || std::ranges::count(entries_, path, &Entry::path) > 0) {
    ShowAlert(GetIndexedString(kFileInUseText));
    return false;
  }
  entries_.Add({{file.name, OpenWorkingDirectory(file.volume)}, path});
  return true;
}

void SegmentPlan::Delete(int number) {
  if (CanDelete(number)) entries_.Remove(number);
}

void SegmentPlan::SetMaximum(int number, int32_t kilobytes) {
  if (!entries_.Has(number)) return;
  Entry& entry = entries_[number];
  const int64_t wanted = std::max(kilobytes * kKilobyte, entry.size + kKilobyte);
  entry.maximumSize = kilobytes == 0 ? 0 : int32_t(std::min<int64_t>(wanted, kMaxSegmentSize));
}

}  // namespace zq
