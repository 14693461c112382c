#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/memory/bytes.h"

// The sound databases that hostile ones are made from, each with a map of what lies where.

namespace zq::hostile {

inline constexpr std::string_view kStructureName = "Sample.ZQB";
inline constexpr std::string_view kDataFileName = "Sample.ZQD";
inline constexpr std::string_view kPassword = "secret";
// A set of the first table's records, saved beside the database.
inline constexpr std::string_view kSetDocumentName = "Sample.SET";

// Stored cases hold these numbers: add at the end.
enum class Landmark : uint8_t {
  kWholeFile,
  kResourceHeader,  // of the structure file and of both siblings, like the next three
  kResourceSpace,
  kResourceReference,
  kResource,
  kFileHeader,
  kSegmentEntry,
  kTableList,  // its header, then each entry
  kIndexDescriptor,
  kBitmap,  // the tables and the pages
  kDirectory,
  kAddressPage,
  kRecordHeader,
  kRecordData,
  kIndexPage,
  kSetDocument,  // its head, then its bits
  kMethodCode,   // the data of each 'CCZQ', also among the resources
  kFieldTable,   // of each record, with its prefix, in the record's own byte order
  kCount,
};

struct Region {
  size_t file;
  int32_t offset;
  int32_t size;
  int32_t address;  // by which the file's own structures would refer to it
  ByteOrder order;
};

struct SpecimenFile {
  std::string name;
  Bytes content;
};

struct Specimen {
  const std::vector<Region>& At(Landmark landmark) const { return regions[size_t(landmark)]; }

  std::vector<SpecimenFile> files;
  std::array<std::vector<Region>, size_t(Landmark::kCount)> regions;
};

// Must run in a process. The files hold paths into the folder, which is left empty.
std::vector<Specimen> MakeSpecimens(const std::filesystem::path& folder);

}  // namespace zq::hostile
