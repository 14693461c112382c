/*
 * Builds a sample database from table descriptions: first the structure file, then the data file
 * with its segments, then the indexes, and last any damage asked for. MakeSampleDatabase runs
 * these steps in order and stops at the first error, leaving the files written so far for its
 * caller to deal with. The indexes come from opening the finished database, so both files must be
 * complete by then, and damage waits until that is over. Records are numbered from 0, but tables
 * and segments from 1.
 */
#include "sample_database/sample_database.h"

#include "foundation/byte_order/swap_templates.h"
#include "foundation/memory/byte_blocks.h"
#include "foundation/resources/sibling_files.h"
#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/resources/resource_file.h"
#include "platform/text/charset.h"
#include "shell/process/process.h"
#include "storage/access/index_requests.h"
#include "storage/file/block_runs.h"
#include "storage/file/data_file_setup.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/records/record_packing.h"
#include "storage/structure/structure_files.h"
#include "storage/structure/structure_format.h"
#include "storage/users/users_format.h"

namespace zq {
namespace {

constexpr ResourceId kFirstFieldArrayId = 1000;
constexpr size_t kEmptyFormListSize = 6;

FieldArray MakeFieldArray(const std::vector<FieldDescriptor>& descriptors) {
  FieldArray fields;
  for (const FieldDescriptor& field : descriptors) fields.Add(field);
  return fields;
}

Error CreateEmptyStructure(const FileSpec& where, ByteOrder order) {
  if (order != kNativeOrder) {
    // Loaded before the file is created, so a failure here leaves no file behind.
    if (Error error = LoadByteSwapTemplates(VolumeRef::kTemporary)) return error;
  }
  if (Error error = TbxCreate(where.name, where.volume)) return error;
  const Result<FileRef> opened = TbxFSOpen(where.name, where.volume);
  if (!opened) return opened.GetError();
  OwnedFile file(*opened);
  if (Error error = ResourceFile::Format(file.Get(), order)) return error;
  // Closed explicitly so that an error in closing reaches the caller.
  return file.Close();
}

// Fills the structure file through Add, which notes an error and lets the work go on. Write closes
// the file in any case once it is open, then returns the first error. Neither nextId_ nor error_
// is reset, so each structure needs a new writer.
class StructureWriter {
 public:
  Error Write(const FileSpec& where, const std::vector<SampleTable>& tables,
              const SampleOptions& options) {
    if (Error error = CreateEmptyStructure(where, options.order)) return error;
    const FileRef file = OpenResourceFileFromSpec(where);
    if (file == kNoResourceFile) return gResResult;
    // Add names no file and relies on this one being current.
    const ScopedResourceFile current(file);
    AddTables(tables, options);
    AddUsers(options.password);
    Add("TPZQ"_cc, 0, {});
    Add("LIBA"_cc, 0, Bytes(sizeof(int16_t)));
    for (const SampleResource& resource : options.resources) {
      Add(resource.type, resource.id, resource.data);
    }
    KeepFirstError(error_, CloseResourceFile(file));
    KeepFirstError(error_, CreateRsrFile(where.name));
    return error_;
  }

 private:
  // Into the structure file, which is the current one; the handle becomes the file's.
  void Add(FourCC type, ResourceId id, ByteSpan data) {
    const RawHandle handle = TbxNewHandleFrom(data);
    KeepFirstError(error_, handle ? AddResource(handle, type, id) : kErrMemoryFull);
  }

  ResourceId AddFields(FieldArray fields) {
    // The id is taken before the subtables take theirs. A first table with one subtable gets 1000,
    // the subtable 1001, and the next table 1002.
    const ResourceId id = fields.formListId = nextId_++;
    for (FieldDescriptor& field : fields) {
      // The subtables are written first, because the parent's encoded fields must already hold
      // their ids.
      if (field.IsSubtable()) field.subtableId = AddFields(*field.subtable);
    }
    Add("FIZQ"_cc, id, EncodeFieldArray(fields));
    Add("TFZQ"_cc, id, Bytes(kEmptyFormListSize));
    return id;
  }

  void AddTables(const std::vector<SampleTable>& tables, const SampleOptions& options) {
    StructureTableList list;
    list.options = options.structureOptions;
    ByteWriter names(kNativeOrder);
    for (const SampleTable& table : tables) {
      // Field ids and names are added in the same pass, so the two resources list the tables in
      // the same order.
      list.tables.Add(table.access).fieldArrayId = AddFields(MakeFieldArray(table.fields));
      names.PTextField(table.name, kTableNameSize);
    }
    Add("PRZQ"_cc, 0, EncodeStructureTableList(list));
    Add("WNZQ"_cc, 0, names.View());
  }

  void AddUsers(std::string_view password) {
    UserTables tables;
    for (const std::string_view name : kSampleUsers) {
      // Without a password no user is added, but both resources below are still written.
      if (password.empty()) break;
      tables.users.Add({.name = name, .password = XorPasswordWithStoredKey(password)});
    }
    Add("PAZQ"_cc, 0, EncodeUserTables(tables));
    Add("PAZQ"_cc, 1, EncodeUserTables({}));
  }

  ResourceId nextId_ = kFirstFieldArrayId;
  Error error_ = kNoErr;
};

// Turns native data into that of the marker, and gives the header that goes with it.
RecordHeader StoreAs(RecordMarker marker, RecordHeader header, Bytes& data) {
  // The header that comes in was made from native data, so a native record needs no more than the
  // marker.
  header.marker = marker;
  if (marker == RecordMarker::kNative) return header;
  // The swap comes before the checksum, which is taken over the bytes as they will be stored and
  // is then swapped itself. A marker that is neither native nor big-endian gets a checksum of 0.
  SwapNestedBlock(data, kNativeOrder);
  header.checksum = marker == RecordMarker::kBigEndian ? SwapBytes(XorFoldChecksum(data)) : 0;
  return header;
}

Error WriteRecords(DataFile& file, int number, const SampleTable& table,
                   const SampleOptions& options) {
  const FieldArray fields = MakeFieldArray(table.fields);
  const RecordMarker usual =
      file.order == kNativeOrder ? RecordMarker::kNative : RecordMarker::kBigEndian;
  const PackedDate today = PackCurrentDate();
  // Deleted records count as well: 10 records of which 3 are deleted still give 10.
  file.tables[number].recordCount = file.tables[number].sequenceNumber = table.recordCount;
  RunWriter writer(file);
  Bytes data;
  for (int32_t record = 0; record < table.recordCount; ++record) {
    if (table.isDeleted && table.isDeleted(record)) {
      // A deleted record joins the free records and takes no block in the file.
      if (Error error = file.LinkFreeRecord(number, record)) return error;
      continue;
    }
    // A new buffer for each record keeps values from the previous one out of fields that fill does
    // not set.
    const RecordPtr buffer = NewRecordBuffer(fields);
    if (table.fill) table.fill(record, {fields, *buffer});
    if (Error error = PackRecordData(fields, *buffer, data)) return error;
    // RecordHeader::For is an argument, so it sees the native data before StoreAs swaps it in
    // place.
    const RecordHeader header = StoreAs(options.markerOf ? options.markerOf(record) : usual,
                                        RecordHeader::For(number, record, today, data), data);
    const int32_t length = RecordHeader::kSize + header.length;
    // Spreads the records evenly in order. With 10 records and 3 segments, records 0 to 3 go to
    // segment 1, 4 to 6 to segment 2, and 7 to 9 to segment 3. The product is taken in 64 bits
    // because a large table times many segments can exceed 32.
    const int segment = 1 + int(int64_t{record} * options.segmentCount / table.recordCount);
    const Result<BlockAddress> address = file.Allocate(length, segment);
    if (!address) return address.GetError();
    if (Error error = writer.Write(*address, header.Encode(), data)) return error;
    if (Error error = file.SetRecordAddress(number, record, {*address, length})) return error;
  }
  return writer.Flush();
}

Error WriteDataFile(const FileSpec& structure, const std::vector<SampleTable>& tables,
                    const SampleOptions& options) {
  const std::string base = StripShortExtension(structure.name).ToString();
  std::vector<FileSpec> names = {{base + ".ZQD", structure.volume}};
  for (int count = 1; count < options.segmentCount; ++count) {
    // The second segment has no number in its name. For a base of Sample, three segments are
    // Sample.ZQD, Sample.ZQS and Sample2.ZQS.
    names.push_back({base + (count > 1 ? std::to_string(count) : "") + ".ZQS", structure.volume});
  }
  const Result<std::unique_ptr<DataFile>> made = CreateDataFileAt(names, options.order);
  if (!made) return made.GetError();
  DataFile& file = **made;
  for (const SampleTable& table : tables) {
    if (Error error = file.AddDataTableDescriptor()) return error;
    // Right after the descriptor is added, the count is the new table's own number.
    if (Error error = WriteRecords(file, file.tables.Count(), table, options)) return error;
  }
  // WriteRecords changes counts and addresses in the DataFile object, so this must follow the last
  // table.
  if (Error error = file.WriteChanges()) return error;
  return file.CloseAllSegments();
}

// Opening the database also gives the structure the settings that every open would add.
Error BuildIndexes(const FileSpec& structure, const SampleOptions& options) {
  const ScopedValue quiet(gCurrentProcess->settings.thermometerAllowed, false);
  // Set before the open, with the first of the names to which AddUsers gave this password.
  gHandedOverLogin = Login{kSampleUsers[0], options.password};
  if (Error error = OpenStructureFile(structure.name)) return error;
  Error error = WaitForIndexRequests();
  // The database is closed even if the wait failed, and the error of the wait comes first.
  KeepFirstError(error, CloseDatabase());
  return error;
}

Error Inflict(SampleDamage damage, DataFile& file) {
  // Handled apart because it needs no record or index page to be looked up.
  if (damage == SampleDamage::kFileHeader) {
    return file.WriteAtRecordAddress(0, Bytes(DataFileHeader::kSize));
  }
  // The victim is page 0 of index 1 or record 1 of table 1, which is that table's second record.
  // Index damage therefore needs a database whose indexes were built.
  const Result<AddressEntry> victim =
      damage == SampleDamage::kIndexPage ? file.IndexPageAddress(1, 0) : file.RecordAddress(1, 1);
  if (!victim) return victim.GetError();
  switch (damage) {
    case SampleDamage::kChecksum:
      // Replaces the first byte of data, just past the header, and leaves the stored checksum as
      // it was.
      return file.WriteAtRecordAddress(victim->address, Bytes{0xEE}, RecordHeader::kSize);
    case SampleDamage::kRecordHeader: return file.WriteAtRecordAddress(victim->address, Bytes(2));
    case SampleDamage::kIndexPage: return file.WriteAtRecordAddress(victim->address, Bytes(2), 2);
    default:
      // Record 2 now has the address of record 1, so two records claim one block. The changed
      // entry must then be written to the file.
      if (Error error = file.SetRecordAddress(1, 2, *victim)) return error;
      return file.WriteAddressTables();
  }
}

}  // namespace

FieldDescriptor SampleField(std::string_view name, FieldType type, unsigned flags) {
  // The caller's flags are added to enterable and modifiable, which every field made here has.
  // Alpha fields get the greatest length, other types 0.
  return {.name = name,
          .type = type,
          .alphaLength = int16_t(type == FieldType::kAlpha ? kMaxAlphaLength : 0),
          .flags = static_cast<uint16_t>(flags | kFieldEnterable | kFieldModifiable)};
}

// The descriptor shares ownership of its field array, so it stays valid after the given vector is
// gone, and copies of it refer to the same array.
FieldDescriptor SampleSubtable(std::string_view name, const std::vector<FieldDescriptor>& fields) {
  return {.name = name,
          .type = FieldType::kSubtable,
          .subtable = std::make_shared<FieldArray>(MakeFieldArray(fields))};
}

Error MakeSampleDatabase(const std::filesystem::path& structure,
                         const std::vector<SampleTable>& tables, const SampleOptions& options) {
  const Result<FileSpec> where = TbxPathToFileSpec(structure);
  if (!where) return where.GetError();
  // Later steps such as BuildIndexes pass on the bare file name without a volume, so the default
  // volume must be that of the structure.
  const ScopedDefaultVolume volume(where->volume);
  if (Error error = StructureWriter().Write(*where, tables, options)) return error;
  if (Error error = WriteDataFile(*where, tables, options)) return error;
  if (options.buildsIndexes) {
    if (Error error = BuildIndexes(*where, options)) return error;
  }
  if (options.damage == SampleDamage::kNone) return kNoErr;
  const auto file = OpenBareDataFile(std::filesystem::path(structure).replace_extension(".ZQD"));
  return file ? Inflict(options.damage, **file) : file.GetError();
}

// Opens a data file without its structure, in stages. The first segment is opened, the header and
// segment table are read, and the segments still closed are opened by the paths in that table. The
// table and index lists are read once all segments are open.
Result<std::unique_ptr<DataFile>> OpenBareDataFile(const std::filesystem::path& path) {
  auto file = std::make_unique<DataFile>();
  const auto open = [](Segment& segment, const std::filesystem::path& place) {
    const Result<FileSpec> where = TbxPathToFileSpec(place);
    return where ? OpenSegmentFile(segment, *where) : where.GetError();
  };
  if (Error error = open(file->segments.Add(), path)) return error;
  if (Error error = ReadDataFileHeader(*file)) return error;
  if (Error error = ReadSegmentTable(*file)) return error;
  for (Segment& segment : file->segments) {
    if (segment.IsOpen()) continue;
    if (Error error = open(segment, TextToPath(segment.path))) return error;
  }
  if (Error error = ReadTableList(*file)) return error;
  if (Error error = ReadIndexList(*file)) return error;
  return file;
}

std::optional<std::string> SamplePasswordFromUtf8(std::string_view typed) {
  constexpr size_t kLongestPassword = 15;
  std::string password;
  while (!typed.empty()) {
    // Takes the character off the front of typed, which is what ends the loop. Malformed UTF-8 and
    // characters that Mac Roman lacks both give no password.
    const std::optional<char32_t> character = TakeUtf8Character(typed);
    const std::optional<uint8_t> stored = character ? UnicodeToMacRoman(*character) : std::nullopt;
    if (!stored) return std::nullopt;
    password += char(*stored);
  }
  // Counted after conversion, so fifteen é pass although they are 30 bytes of UTF-8. An empty text
  // gives an empty password, which is not a failure.
  if (password.size() > kLongestPassword) return std::nullopt;
  return password;
}

}  // namespace zq
