#include "storage/open/segment_plan.h"

#include "foundation/files/volumes.h"
#include "platform/files/short_names.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "storage/open/open_data_file.h"
#include "storage/storage_texts.h"

namespace zq {
namespace {

constexpr int64_t kKilobyte = 1024;

}  // namespace

Str255 DefaultSegmentName(std::string_view firstName, int number) {
  const std::string base = StripShortExtension(firstName).ToString();
  if (number <= 1) return base + ".ZQD";
  return base + (number >= 3 ? std::to_string(number - 1) : "") + ".ZQS";
}

SegmentPlan::SegmentPlan(Mode mode, std::string_view structureName, const DataFile* existing)
    : mode_(mode), baseName_(StripShortExtension(structureName)) {
  if (!existing) return;
  for (const Segment& segment : existing->segments) {
    entries_.Add(
        {{segment.name, segment.volume}, segment.path, segment.size, segment.maximumSize, true});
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
