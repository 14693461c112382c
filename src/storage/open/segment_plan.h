#pragma once

#include "storage/file/data_file.h"

namespace zq {

// The name offered for segment `number` of a data file whose first segment is so named: Base.ZQD,
// then Base.ZQS, Base2.ZQS, Base3.ZQS... A rebuilt file's further segments are thus its own, and
// not those of the file that it replaced.
Str255 DefaultSegmentName(std::string_view firstName, int number);

// The files that lie beside a data file's first segment under the names of its further segments,
// in the order of their numbers: those most likely to be its segments when its own table of them
// is lost.
std::vector<FileSpec> FilesNamedAsSegmentsOf(const FileSpec& first);

// The segments of a data file while the user lists them. No file is made or changed by editing it.
class SegmentPlan {
 public:
  enum class Mode {
    kDescribe,  // the files exist: those of a data file whose segment table is lost
    kCreate,    // the files that are added are still to be made
  };

  struct Entry {
    FileSpec file;
    Str255 path;
    int32_t size = kFirstDataOffset + kBitmapPageSize;
    int32_t maximumSize = 0;
    bool inUse = false;  // it was there from the start
  };

  // Starts with the segments of `existing`, if there is one. To describe the segments of a data
  // file, the files named as its further segments are listed too, and the user removes those that
  // are not.
  SegmentPlan(Mode mode, std::string_view structureName, const DataFile* existing = nullptr);

  Mode GetMode() const { return mode_; }
  // Not an open data file's: the files are made when the plan is confirmed.
  bool IsForNewFile() const {
    return mode_ == Mode::kCreate && std::ranges::none_of(entries_, &Entry::inUse);
  }
  const Numbered<Entry>& Entries() const { return entries_; }
  // The path, and the limit if there is one.
  std::string SegmentLabel(int number) const;
  // After the first segment's name, or for the first one the structure's.
  Str255 NextDefaultName() const;

  bool CanAdd() const { return entries_.Count() < kMaxSegments; }
  // Tells the user when the file cannot be one of the segments.
  bool Add(const FileSpec& file);
  bool CanDelete(int number) const { return entries_.Has(number) && !entries_[number].inUse; }
  void Delete(int number);
  // 0 removes the limit. One that leaves no room is raised to a kilobyte above the size.
  void SetMaximum(int number, int32_t kilobytes);

 private:
  Mode mode_;
  Str255 baseName_;
  Numbered<Entry> entries_;
};

}  // namespace zq
