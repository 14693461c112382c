#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/resources/resource_id.h"
#include "platform/system/four_cc.h"
#include "storage/file/data_file.h"
#include "storage/format/record_format.h"
#include "storage/records/record_buffer.h"
#include "storage/structure/structure.h"

// Makes whole databases, for tests, the benchmark and a first run. The tool itself cannot.

namespace zq {

// Fields, to describe tables with: SampleField("Name", FieldType::kAlpha, kFieldIndexed).
FieldDescriptor SampleField(std::string_view name, FieldType type, unsigned flags = 0);
FieldDescriptor SampleSubtable(std::string_view name, const std::vector<FieldDescriptor>& fields);

// Sets the fields of one record or subrecord.
class SampleRow {
 public:
  SampleRow(const FieldArray& fields, RecordBuffer& record) : fields_(fields), record_(record) {}

  void Set(int field, FieldValue value) {
    SetFieldValue(&fields_, record_, field, std::move(value));
  }
  SampleRow AddSubrecord(int field) {
    return {*fields_.Subtable(field), *zq::AddSubrecord(fields_, record_, field)};
  }

 private:
  const FieldArray& fields_;
  RecordBuffer& record_;
};

struct SampleTable {
  Str31 name;
  std::vector<FieldDescriptor> fields;
  int32_t recordCount = 0;  // the deleted ones included
  std::function<void(int32_t record, SampleRow row)> fill = {};
  std::function<bool(int32_t record)> isDeleted = {};
  TableAccess access = {};
};

// Each strikes the first table: its record 1, or the first page of the first index.
enum class SampleDamage {
  kNone,
  kChecksum,      // a byte of the record's data is changed
  kRecordHeader,  // its marker is erased
  kSharedBlock,   // the address of record 2 points to it as well
  kIndexPage,     // the page's key count is 0
  kFileHeader,    // the data file's header is zeros
};

inline constexpr std::array<std::string_view, 3> kSampleUsers = {"Designer", "Administrator",
                                                                 "Guest"};

// A resource that the structure file gets besides its tables, in native order.
struct SampleResource {
  FourCC type;
  ResourceId id;
  Bytes data;
};

// A password typed in UTF-8, as the structure stores it and the password dialog compares it: in
// Mac Roman. Nothing when one of its characters has no Mac Roman form, or it has more than the
// 15 characters that a password may have.
std::optional<std::string> SamplePasswordFromUtf8(std::string_view typed);

struct SampleOptions {
  ByteOrder order = kNativeOrder;  // of the structure file and the data file
  int segmentCount = 1;            // each table's records are spread evenly over them
  // Unless it is empty, the structure has kSampleUsers, all with this password, in Mac Roman.
  std::string password = {};
  SampleDamage damage = SampleDamage::kNone;
  uint16_t structureOptions = 0;
  bool buildsIndexes = true;  // otherwise they are missing, and are built after the first open
  // By default every record is in the byte order of the file.
  std::function<RecordMarker(int32_t record)> markerOf = {};
  // Methods and the like; one of a type and id that the maker writes itself replaces it.
  std::vector<SampleResource> resources = {};
};

// Writes the structure file, its sibling, and a data file of the same name beside them. None may
// exist, and no database may be open. For big-endian files the tool's resources must be open.
Error MakeSampleDatabase(const std::filesystem::path& structure,
                         const std::vector<SampleTable>& tables, const SampleOptions& options = {});

// "Customers" has every type of field, a subtable and accented text, and every tenth of its records
// (number 7, 17...) is deleted. "Orders" has twice as many records, "Products" a tenth as many, and
// neither has deleted ones. Field 1 of each is an indexed longint: the record number plus 1.
std::vector<SampleTable> StandardSampleTables(int32_t recordCount);

// Opens a sound data file apart from any database, to look into it or to damage it.
Result<std::unique_ptr<DataFile>> OpenBareDataFile(const std::filesystem::path& path);

}  // namespace zq
