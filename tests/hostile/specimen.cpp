/*
 * Builds small databases from a list of recipes and turns each into a specimen: the bytes of its
 * files, and the regions where their structures lie. MakeSpecimens has a sample database written
 * to the folder, reopens it when the recipe has a change to make, and saves a set document beside
 * it. A Surveyor then loads the files, follows their own offsets and addresses to fill the lists
 * of regions, and empties the folder for the next recipe. Regions name a file by its place in the
 * specimen's list.
 */
#include "hostile/specimen.h"

#include <gtest/gtest.h>

#include "language/tokens/method_code.h"
#include "language/tokens/tokenizer.h"
#include "platform/files/paths.h"
#include "platform/resources/resource_file.h"
#include "sample_database/sample_database.h"
#include "selection/records/set_document.h"
#include "storage/format/record_format.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users.h"
#include "support/hex.h"
#include "support/temp_folder.h"

namespace zq::hostile {
namespace {

using enum Landmark;

// Records count from 0: record 0 takes the native marker, 1 and 2 the two big-endian ones, and 3
// the native one again, so one file holds records of differing byte order.
RecordMarker EveryMarkerInTurn(int32_t record) {
  using enum RecordMarker;
  return std::array{kNative, kBigEndian, kOldBigEndian}[record % 3];
}

// Enough records for an index of two levels.
std::vector<SampleTable> OneLongerTable() {
  return {{.name = "Words",
           .fields = {SampleField("Word", FieldType::kAlpha, kFieldIndexed),
                      SampleField("Even", FieldType::kBoolean, kFieldIndexed)},
           .recordCount = 140,
           .fill =
               [](int32_t record, SampleRow row) {
                 // 37 and 101 share no factor, so the first 101 records get distinct words and
                 // record 101 starts again with the "0" of record 0. With 140 records the index
                 // therefore meets repeated keys as well as single ones.
                 row.Set(1, FieldValue::Alpha(std::to_string(record * 37 % 101)));
                 row.Set(2, FieldValue::Boolean(record % 2 == 0));
               },
           .isDeleted = [](int32_t record) { return record % 40 == 3; }}};
}

// The resources that an open reads if they are there, and that a plain sample lacks.
void AddOptionalResources() {
  struct Resource {
    FourCC type;
    ResourceId id;
    std::string_view hex;
  };
  constexpr Resource kInStructure[] = {
      {"mem!"_cc, -2, "00000100"},
      {"offs"_cc, 0, "fcffffff"},
      {"tim!"_cc, -1, "50460000"},
      {"cset"_cc, -1, "00000000"},
      {"Sqob"_cc, 0, "0100 3200 0200 0000"},
      {"XXZQ"_cc, 256, "0001"},
      {"LIBA"_cc, 0, "0100 0100"},
      {"BAZQ"_cc, 1, "0000 0000 0000 0000"},
      {"TPZQ"_cc, 0, "04 'Main' 00000000 00000000 00000000 00000000 00000000 00000000 00000000"}};
  constexpr Resource kInSibling[] = {{"WEDD"_cc, 0, "05 'stamp'"},
                                     {"ZQK#"_cc, 900, "0200 05 'One:1' 07 'Two:2:L'"},
                                     {"STR#"_cc, 900, "0100 05 'Group'"}};
  // A method, so that the trials meet tokenized code of many kinds: texts and characters, dates
  // and times, whole numbers and bits, pointers, elements, fields and each control structure.
  // It is tokenized while the method table is the one the structure opened with.
  const StoredMethod method{
      .lines = TokenizeMethodText(
          "$n:=0\rFor ($i;1;10)\r$n:=$n+($i*2)\rIf ($n>=\"a\"#b)\rEnd if\r"
          "End for\r`done\rv:=!2024-02-29!+\xA0"
          "12:30:00\xA0\r"
          "t:=\"abc\"+\"def\"*2\rc:=t\xB2" "2\xB3\rt\xB2" "1\xB3:=\"z\"\r"
          "h:=0x1F&0x0F|0x0100<<2\rr:=-(h*2.5)^2\\3%7\r"
          "p:=->v\rw:=p->\rx{2}:=5\r<>g:=(t=\"z@\")\r"
          "[Words]Word:=t\rf:=[Words]Even\r"
          "Choose\rWhen ($n>5)\rq:=1\rOtherwise\rq:=2\rEnd choose\r"
          "While ($n>0)\r$n:=$n-1\rEnd while\rRepeat\r$n:=$n+1\rUntil ($n>3)")};
  for (const auto& [type, id, hex] : kInStructure) {
    EXPECT_EQ(AddStructureResource(type, id, test::Hex(hex)), kNoErr);
  }
  const Bytes code = EncodeMethodCode(method, kNativeOrder);
  // ReadMethods passes over a method that does not decode, so a mistake in the text above would go
  // unnoticed in the trials without this check.
  EXPECT_TRUE(DecodeMethodCode(code, kNativeOrder)) << "the sound method must pass the code check";
  EXPECT_EQ(AddStructureResource("CCZQ"_cc, 1, code), kNoErr);
  {
    const ScopedResFile current(StructureInUse().databaseResFile);
    for (const auto& [type, id, hex] : kInSibling) {
      EXPECT_EQ(AddLayerResource(type, id, test::Hex(hex)), kNoErr);
    }
    const RawHandle cust = TbxGetResource("CUST"_cc, 0);
    const Bytes settings(cust.Span().begin(), cust.Span().end());
    EXPECT_EQ(AddLayerResource("CUST"_cc, 0, settings), kNoErr);
  }
  const FileSpec dataFile{kDataFileName, StructureInUse().structureVolume};
  EXPECT_EQ(RememberDataFilePath(dataFile), kNoErr);
  EXPECT_EQ(StampDataFile(dataFile), kNoErr);
}

// Next to empty, and of each layout that is converted when it is read from a big-endian file.
void AddResourcesToConvert() {
  ResourceId id = 500;
  // The id goes up with each call, so the eight 'FOZQ' entries do not collide. It is held by
  // reference, which lets the later reset to 0 take effect here. The hex gives only the first
  // bytes; resize fills up the rest with zeros.
  const auto add = [&id](FourCC type, std::string_view hex, size_t size = 176) {
    Bytes content = test::Hex(hex);
    content.resize(size);
    EXPECT_EQ(AddStructureResource(type, id++, content), kNoErr);
  };
  constexpr std::string_view kTypes =
      "ENZQ StyS SCD# TAB# FGps FGS# FGls FGb# FGa# SYNT ZQHE CCZQ FON# NAM# PIC# Styl clut PICT "
      "TPZQ LiHe WLZQ MENZ BAZQ STZQ";
  // Each name takes five places, four characters and a space, so the 24 types start at 0, 5, 10
  // and so on to 115, and take the ids 500 to 523.
  for (size_t at = 0; at < kTypes.size(); at += 5) add(MakeFourCC(kTypes.substr(at)), "");
  for (const std::string kind : {"01", "02", "05", "09", "0a", "0b", "12", "13"}) {
    add("FOZQ"_cc, "0d0d 0100" + kind);
  }
  id = 0;
  add("MEZQ"_cc, "fc17 0001 0000000000000000 0001 04 'File'", 12 + 36 + 2 * 70);
}

// Opens the finished structure, runs the change on it and closes it again. The file is opened by
// its bare name, which is why its volume is made the default meanwhile. When the open fails, the
// assertion leaves before the change.
void Amend(const std::filesystem::path& structure, void (*change)()) {
  const FileSpec where = *TbxPathToFileSpec(structure);
  const ScopedDefaultVolume beside(where.volume);
  ASSERT_EQ(OpenStructureFile(where.name), kNoErr);
  change();
  EXPECT_EQ(CloseDatabase(), kNoErr);
}

// Every third record, and the second as the current one.
void WriteSetDocument(const std::filesystem::path& folder, int32_t records) {
  SetDocument document{.currentRecord = 1, .bits = RecordBitset(records)};
  for (int32_t record = 0; record < records; record += 3) document.bits.Set(record);
  test::WriteWholeFile(folder / kSetDocumentName, EncodeSetDocument(document));
}

// Holds the specimen while it is put together. Run moves it out at the end, so a Surveyor serves
// for one folder only.
class Surveyor {
 public:
  // Takes the database out of the folder.
  Specimen Run(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths(std::filesystem::directory_iterator(folder), {});
    // A directory is listed in no particular order; sorting gives the files the same numbers from
    // run to run, and their regions the same order.
    std::ranges::sort(paths);
    for (const std::filesystem::path& path : paths) {
      const size_t file = specimen_.files.size();
      specimen_.files.push_back({path.filename(), test::ReadWholeFile(path)});
      const auto size = int32_t(specimen_.files[file].content.size());
      Add(kWholeFile, {file, 0, size, 0, kNativeOrder});
      if (path.filename() == kSetDocumentName) {
        Add(kSetDocument, {file, 0, int32_t(kSetDocumentHeaderSize), 0, ByteOrder::kBig});
        Add(kSetDocument, {file, int32_t(kSetDocumentHeaderSize),
                           size - int32_t(kSetDocumentHeaderSize), 0, ByteOrder::kBig});
      } else if (path.extension() != ".ZQD" && path.extension() != ".ZQS") {
        SurveyResourceFile(file);
      }
    }
    // Comes after the loop, as segments are matched by name with the files already loaded, and
    // before the removal, as the data file is opened from the folder.
    SurveyDataFile(**OpenBareDataFile(folder / kDataFileName));
    for (const std::filesystem::path& path : paths) std::filesystem::remove(path);
    return std::move(specimen_);
  }

 private:
  void Add(Landmark landmark, const Region& region) {
    // An empty region is dropped, so each one listed has at least one byte to change.
    if (region.size > 0) specimen_.regions[size_t(landmark)].push_back(region);
  }

  // Follows the file's own header, where the offsets of the type list and of the table stand at 8
  // and 12. Position gives the place of the next unread byte, so the parts of the list are noted
  // before the reads that move past them.
  void SurveyResourceFile(size_t file) {
    const Bytes& content = specimen_.files[file].content;
    const ByteOrder order = content[0] == 'D' ? ByteOrder::kBig : kNativeOrder;
    const auto add = [&](Landmark landmark, size_t offset, size_t size) {
      Add(landmark, {file, int32_t(offset), int32_t(size), int32_t(offset), order});
    };
    ByteReader in(content, order);
    const auto position = [&] { return content.size() - in.Remaining(); };
    in.Seek(8);
    const int32_t typeList = in.I32();
    const int32_t table = in.I32();
    add(kResourceHeader, 0, 20);
    in.Seek(table);
    add(kResourceSpace, table, 8);
    add(kResourceSpace, in.I32(), 32);
    in.Seek(typeList);
    add(kResourceHeader, typeList, 2);
    for (int types = in.I16(); types > 0; --types) {
      add(kResourceReference, position(), 6);
      int count = in.I16();
      const FourCC type = in.U32();
      for (; count > 0; --count) {
        // An entry takes 20 bytes: four passed over, the offset, the size, and eight more. The
        // region starts at the offset and covers 12, so it holds both numbers and the four bytes
        // after them.
        in.Skip(4);
        add(kResourceReference, position(), 12);
        // Offset and size count a head in front of the data. The region begins after it and is
        // shorter by as much, so a resource with nothing but its head gives none.
        const int32_t offset = in.I32() + ResourceReference::kHeadSize;
        const int32_t size = in.I32() - ResourceReference::kHeadSize;
        add(kResource, offset, size);
        if (type == "CCZQ"_cc) add(kMethodCode, offset, size);
        in.Skip(8);
      }
    }
  }

  void SurveyDataFile(DataFile& file) {
    // Turns a block address into a file and an offset, through the name of the address's segment.
    // Skip moves the region within a structure but not the address kept with it, which stays that
    // of the structure's start.
    const auto add = [&](Landmark landmark, BlockAddress address, int32_t size, int32_t skip = 0) {
      const std::string name = file.segments[SegmentOf(address)].name.ToString();
      const size_t place =
          std::ranges::find(specimen_.files, name, &SpecimenFile::name) - specimen_.files.begin();
      Add(landmark, {place, OffsetOf(address) + skip, size, address, file.order});
    };
    const auto addTable = [&](BlockAddress directory, int32_t entries) {
      add(kDirectory, directory, 8);
      add(kAddressPage, file.ReadLongs(directory, 1)->front(), entries * kAddressEntrySize);
    };

    for (const Segment& segment : file.segments) {
      const int number = segment.number;
      add(kFileHeader, MakeBlockAddress(number, 0), number == 1 ? 24 : 2);
      add(kSegmentEntry, file.header.segmentTableAddress, SegmentEntry::kSize,
          (number - 1) * SegmentEntry::kSize);
      const BlockAddress bitmaps = MakeBlockAddress(number, segment.BitmapTableOffset(number));
      add(kBitmap, bitmaps, 8);
      // One bit stands for a block: 65536 bytes in blocks of 128 are 512 blocks, so 64 bytes of
      // bits, and the region takes two more.
      add(kBitmap, file.ReadLongs(bitmaps, 1)->front(), segment.size / segment.blockSize / 8 + 2);
    }
    add(kTableList, file.header.tableListAddress, TableListHeader::kSize);
    for (int number = 1; number <= file.tables.Count(); ++number) {
      const DataTable& table = file.tables[number];
      add(kTableList, file.header.tableListAddress, 22, TableListSize(number - 1));
      if (table.recordCount > 0) addTable(table.addressIndex, table.recordCount);
      for (int32_t record = 0; record < table.recordCount; ++record) {
        const AddressEntry entry = *file.RecordAddress(number, record);
        // An entry with a negative address leads to no stored record, so there is nothing to map.
        if (entry.address < 0) continue;
        add(kRecordHeader, entry.address, RecordHeader::kSize);
        add(kRecordData, entry.address, entry.length - RecordHeader::kSize, RecordHeader::kSize);
        AddFieldTable(file, entry.address);
      }
    }
    for (int number = 1; number <= file.indexes.Count(); ++number) {
      const DataIndex& index = file.indexes[number];
      add(kIndexDescriptor, file.tableList.indexListAddress, IndexDescriptor::kSize,
          (number - 1) * IndexDescriptor::kSize);
      if (index.pageCount > 0) addTable(index.directory, index.pageCount);
      for (int32_t page = 0; page < index.pageCount; ++page) {
        const AddressEntry entry = *file.IndexPageAddress(number, page);
        add(kIndexPage, entry.address, entry.length);
      }
    }
  }

  // Where a flipped byte leaves the checksum as it was, once mended, and moves a value.
  void AddFieldTable(DataFile& file, BlockAddress address) {
    std::array<uint8_t, RecordHeader::kSize + kPackedPrefixSize> start;
    ASSERT_EQ(file.ReadAtRecordAddress(address, MutableByteSpan(start)), kNoErr);
    const RecordHeader header = RecordHeader::Decode(start);
    // The count of fields stands four bytes into the prefix, in the byte order of the record and
    // not of the file, since the records of one file may differ in this. It decides the length of
    // the region: the prefix and one entry for each field.
    const uint16_t fields = LoadInteger<uint16_t>(&start[RecordHeader::kSize + 4], header.Order());
    const std::string name = file.segments[SegmentOf(address)].name.ToString();
    const size_t place =
        std::ranges::find(specimen_.files, name, &SpecimenFile::name) - specimen_.files.begin();
    Add(kFieldTable, {place, OffsetOf(address) + RecordHeader::kSize,
                      kPackedPrefixSize + PackedFieldEntry::kSize * fields, address,
                      header.Order()});
  }

  Specimen specimen_;
};

}  // namespace

std::vector<Specimen> MakeSpecimens(const std::filesystem::path& folder) {
  struct Recipe {
    std::vector<SampleTable> tables;
    SampleOptions options = {};
    void (*change)() = nullptr;
  };
  const std::vector<SampleTable> standard = StandardSampleTables(10);
  // The place in this list is the number of the specimen, which a trial picks by its first byte
  // modulo the count. With these ten, a byte of 13 picks number 3, the first with a password; an
  // eleventh would make it 2. Adding or moving a recipe thus changes what stored cases run on.
  const Recipe recipes[] = {
      {standard},
      {standard, {.order = ByteOrder::kBig, .markerOf = EveryMarkerInTurn}},
      {standard, {.segmentCount = 3}},
      {{standard[0]}, {.password = std::string(kPassword)}},
      {{standard[0]}, {}, AddOptionalResources},
      {{standard[0]}, {.buildsIndexes = false}},
      {OneLongerTable()},
      {OneLongerTable(), {.order = ByteOrder::kBig, .segmentCount = 2}},
      {{standard[1]}, {.order = ByteOrder::kBig, .password = std::string(kPassword)}},
      {{standard[2]}, {.order = ByteOrder::kBig}, AddResourcesToConvert},
  };
  std::vector<Specimen> specimens;
  for (const Recipe& recipe : recipes) {
    EXPECT_EQ(MakeSampleDatabase(folder / kStructureName, recipe.tables, recipe.options), kNoErr);
    if (recipe.change) Amend(folder / kStructureName, recipe.change);
    WriteSetDocument(folder, recipe.tables.front().recordCount);
    specimens.push_back(Surveyor().Run(folder));
  }
  return specimens;
}

}  // namespace zq::hostile
