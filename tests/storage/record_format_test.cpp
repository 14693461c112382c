#include "storage/format/record_format.h"

#include <gtest/gtest.h>

#include "sample_database/sample_database.h"
#include "storage/records/record_packing.h"
#include "support/hex.h"

namespace zq {
namespace {

using enum FieldType;
using test::Hex;

FieldArray FieldsOf(const std::vector<FieldDescriptor>& fields) {
  return *SampleSubtable("", fields).subtable;
}

const FieldArray kFields =
    FieldsOf({SampleField("A", kAlpha), SampleField("R", kReal),
              SampleSubtable("S", {SampleField("N", kInteger), SampleField("T", kText)}),
              SampleField("D", kDate), SampleField("Empty", kText), SampleField("P", kPicture)});

// The second subrecord starts at an odd position, after a text of three characters.
const Bytes kNative = Hex(R"(
    0100 1c00 0600 01 01   00 00 0000  01 00 0400  07 00 0e00  04 00 1600  02 00 1c00  03 01 1c00
    02 'Zo' 00   3fff 8000000000000000   0000000000000000   1900 0c00 cf07
      0100 0200 0200 01 00   08 00 0000  02 01 0200   feff   03000000 'odd'
      0100 0200 0200 01 00   08 00 0000  02 00 0200   0201
      0000
    0b000000 0b00 0100 0200 0300 0400 ff)");
const Bytes kBigEndian = Hex(R"(
    0001 001c 0006 01 01   00 00 0000  01 00 0004  07 00 000e  04 00 0016  02 00 001c  03 01 001c
    02 'Zo' 00   3fff 8000000000000000   0000000000000000   0019 000c 07cf
      0001 0002 0002 01 00   08 00 0000  02 01 0002   fffe   00000003 'odd'
      0001 0002 0002 01 00   08 00 0000  02 00 0002   0102
      0000
    0000000b 000b 0001 0002 0003 0004 ff)");

TEST(PackedRecord, HasTheStoredLayout) {
  const RecordPtr record = NewRecordBuffer(kFields);
  SampleRow row(kFields, *record);
  row.Set(1, FieldValue::Alpha("Zo"));
  row.Set(2, FieldValue::Real(1));
  SampleRow first = row.AddSubrecord(3);
  first.Set(1, FieldValue::Integer(-2));
  first.Set(2, FieldValue::Text("odd"));
  row.AddSubrecord(3).Set(1, FieldValue::Integer(258));
  row.Set(4, FieldValue::Date({25, 12, 1999}));
  row.Set(6, FieldValue::Picture(AsText(Hex("0b00 0100 0200 0300 0400 ff"))));
  Bytes packed;
  ASSERT_EQ(PackRecordData(kFields, *record, packed), kNoErr);
  EXPECT_EQ(packed, kNative);

  const Result<RecordPtr> read = UnpackRecordFromBuffer(kFields, kNative);
  ASSERT_TRUE(read);
  const SubrecordList& subrecords = GetSubtableHandle(read->get(), 3);
  ASSERT_EQ(subrecords.size(), 2u);
  EXPECT_EQ(GetFieldValue(kFields.Subtable(3), subrecords[1].get(), 1).number, 258);
  ASSERT_EQ(PackRecordData(kFields, **read, packed), kNoErr);
  EXPECT_EQ(packed, kNative);
}

TEST(PackedRecord, ConvertsBetweenTheByteOrders) {
  Bytes data = kBigEndian;
  EXPECT_EQ(SwapNestedBlock(data), 0u);
  EXPECT_EQ(data, kNative);
  SwapNestedBlock(data, kNativeOrder);
  EXPECT_EQ(data, kBigEndian);
  EXPECT_TRUE(HasSoundFieldTable(kBigEndian));
  data[12] = 99;
  EXPECT_FALSE(HasSoundFieldTable(data));
}

TEST(PackedRecord, RefusesWhatIsCutOffOrNestedWithoutEnd) {
  for (size_t length = 0; length < kNative.size(); ++length) {
    const Bytes cut(kNative.begin(), kNative.begin() + length);
    EXPECT_EQ(UnpackRecordFromBuffer(kFields, cut).GetError(), kErrDamagedRecord) << length;
    Bytes big(kBigEndian.begin(), kBigEndian.begin() + length);
    SwapNestedBlock(big);
  }
  Bytes offsetOutside = kNative;
  offsetOutside[22] = 0x17;
  EXPECT_FALSE(UnpackRecordFromBuffer(kFields, offsetOutside));

  Bytes nested;
  const Bytes level = Hex("0100 0000 0100 00 01  07 00 0000");
  for (int depth = 0; depth < 50000; ++depth)
    nested.insert(nested.end(), level.begin(), level.end());
  nested.resize(nested.size() + 100000);
  EXPECT_FALSE(UnpackRecordFromBuffer(kFields, nested));
  EXPECT_GT(SwapNestedBlock(nested, kNativeOrder), 0u);
}

// A second reader of the format: every value of a record as it reads in the order given, each
// number as a number, and which bytes the numbers take. Nothing when a part does not fit.
struct ValueReading {
  std::vector<std::string> values;
  std::vector<bool> ordered;  // the bytes that the order of numbers concerns
};

class ValueReader {
 public:
  ValueReader(ByteSpan data, ByteOrder order) : data_(data), order_(order) {
    reading_.ordered.assign(data.size(), false);
  }

  std::optional<ValueReading> Run() {
    if (Word() < 1 || !Record(0)) return std::nullopt;
    return reading_;
  }

 private:
  struct Entry {
    FieldType type;
    bool flag;
    size_t offset;
  };

  bool Fits(size_t at, size_t length) const { return at + length <= data_.size(); }
  // The next record's first word, not taken; one below 1 ends a list.
  int Word() const {
    return Fits(at_, 2) ? LoadInteger<int16_t>(data_.data() + at_, order_) : kNoWord;
  }
  static constexpr int kNoWord = INT16_MIN - 1;
  uint32_t Number(size_t at, size_t width) {
    if (!Fits(at, width)) return ok_ = false;
    for (size_t i = 0; i < width; ++i) reading_.ordered[at + i] = true;
    const uint32_t value = width == 2 ? LoadInteger<uint16_t>(data_.data() + at, order_)
                                      : LoadInteger<uint32_t>(data_.data() + at, order_);
    reading_.values.push_back(std::to_string(value));
    return value;
  }
  void Raw(size_t at, size_t length) {
    if (!Fits(at, length)) return void(ok_ = false);
    reading_.values.emplace_back(AsText(data_.subspan(at, length)));
  }

  bool Record(int depth) {
    const size_t start = at_;
    Number(start, 2);
    const size_t fixedSize = Number(start + 2, 2);
    const size_t count = Number(start + 4, 2);
    if (!Fits(start, 8) || count > 511 || depth > 16) return false;
    const bool variable = data_[start + 6], subtables = data_[start + 7];
    std::vector<Entry> entries;
    for (size_t field = 0; field < count && ok_; ++field) {
      const size_t entry = start + 8 + 4 * field;
      if (!Fits(entry, 4)) return false;
      entries.push_back({FieldType(data_[entry]), data_[entry + 1] != 0, Number(entry + 2, 2)});
    }
    const size_t fixed = start + 8 + 4 * count;
    if (!ok_ || !Fits(fixed, fixedSize)) return false;
    for (const Entry& entry : entries) {
      const size_t at = fixed + entry.offset;
      const size_t width = entry.type == kAlpha && entry.offset < fixedSize
                               ? 1 + data_[at]
                               : size_t(FixedWidthOf(entry.type));
      if (width > 0 && entry.offset + width > fixedSize) return false;
      switch (entry.type) {
        case kDate:
          for (size_t word = 0; word < 3; ++word) Number(at + 2 * word, 2);
          break;
        case kBoolean:
        case kInteger: Number(at, 2); break;
        case kLongint:
        case kTime: Number(at, 4); break;
        default:
          if (width > 0) Raw(at, width);
      }
    }
    at_ = fixed + fixedSize;
    for (const Entry& entry : entries) {
      if (!subtables || entry.type != kSubtable) continue;
      while (ok_ && Word() >= 1) {
        if (!Record(depth + 1)) return false;
      }
      if (Word() == kNoWord) return false;
      Number(at_, 2);
      at_ += 2;
    }
    for (const Entry& entry : entries) {
      if (!variable || !IsVariableType(entry.type) || !entry.flag) continue;
      const size_t length = Number(at_, 4);
      at_ += 4;
      if (!ok_ || !Fits(at_, length)) return false;
      // A picture's header is five words.
      const size_t words = entry.type == kPicture ? std::min<size_t>(length, 10) / 2 : 0;
      for (size_t word = 0; word < words; ++word) Number(at_ + 2 * word, 2);
      Raw(at_ + 2 * words, length - 2 * words);
      at_ += length;
    }
    return ok_;
  }

  const ByteSpan data_;
  const ByteOrder order_;
  ValueReading reading_;
  size_t at_ = 0;
  bool ok_ = true;
};

std::optional<ValueReading> ReadValues(ByteSpan data, ByteOrder order) {
  return ValueReader(data, order).Run();
}

// Whatever one flipped bit makes of a record's bytes, a record that the check lets through is
// converted into the same values, and every byte that no number takes stays as it was.
TEST(PackedRecord, WhatTheLayoutCheckPassesConvertsIntoTheValuesThatAreStored) {
  int passed = 0;
  int refused = 0;
  for (const auto& [stored, from] : {std::pair{kBigEndian, ByteOrder::kBig},
                                     std::pair{kNative, kNativeOrder}}) {
    const ByteOrder to = from == ByteOrder::kBig ? kNativeOrder : ByteOrder::kBig;
    for (size_t at = 0; at < stored.size(); ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        Bytes flipped = stored;
        flipped[at] ^= uint8_t(1 << bit);
        if (!HasSoundLayout(flipped, from)) {
          ++refused;
          continue;
        }
        ++passed;
        SCOPED_TRACE(testing::Message() << "byte " << at << " bit " << bit);
        const std::optional<ValueReading> before = ReadValues(flipped, from);
        ASSERT_TRUE(before) << "a record that the check passes cannot be read";
        Bytes converted = flipped;
        SwapNestedBlock(converted, from);
        const std::optional<ValueReading> after = ReadValues(converted, to);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->values, before->values);
        for (size_t i = 0; i < flipped.size(); ++i) {
          if (!before->ordered[i]) {
            EXPECT_EQ(converted[i], flipped[i]) << "at " << i;
          }
        }
      }
    }
  }
  EXPECT_GT(passed, 500);
  EXPECT_GT(refused, 100);

  // The date of the record moved over the real, and a subrecord whose integer overlaps its text's
  // offset entry: no check of an entry alone sees either.
  Bytes over = kBigEndian;
  over[8 + 4 * 3 + 3] = 0x05;
  EXPECT_TRUE(HasSoundFieldTable(over));
  EXPECT_FALSE(HasSoundLayout(over, ByteOrder::kBig));
  over = kNative;
  over[8 + 4 * 3 + 2] = 0x0c;  // from 12, over the real's last bytes and the subtable's slot
  EXPECT_FALSE(HasSoundLayout(over, kNativeOrder));
  EXPECT_TRUE(HasSoundLayout(kNative, kNativeOrder));
  EXPECT_TRUE(HasSoundLayout(kBigEndian, ByteOrder::kBig));
}

TEST(PackedRecord, ReadsFixedSlotsUnderAChangedDefinition) {
  // Stored as a longint, an alpha field in a slot of 6 bytes, and a real, not in field order.
  const Bytes stored = Hex(R"(0100 1400 0300 00 00   09 00 1000  00 00 0a00  01 00 0000
                              4000 a666666666666666   03 '412' eeee   d6ffffff)");
  const FieldArray now =
      FieldsOf({SampleField("", kAlpha), SampleField("", kLongint), SampleField("", kInteger),
                SampleField("", kTime), SampleField("", kBlob)});
  const Result<RecordPtr> record = UnpackRecordFromBuffer(now, stored);
  ASSERT_TRUE(record);
  EXPECT_EQ(GetFieldValue(&now, record->get(), 1), FieldValue::Alpha("-42"));
  EXPECT_EQ(GetFieldValue(&now, record->get(), 2), FieldValue::Longint(412));
  EXPECT_EQ(GetFieldValue(&now, record->get(), 3), FieldValue::Integer(3));  // 2.6
  EXPECT_EQ(GetFieldValue(&now, record->get(), 4), FieldValue::Time(0));

  SetFieldValue(&now, **record, 5, FieldValue::Blob("x"));
  SetFieldValue(&now, **record, 1, FieldValue::Alpha(std::string(100, 'a')));
  EXPECT_EQ(GetFieldValue(&now, record->get(), 1).bytes.size(), 80u);
  EXPECT_EQ(GetFieldValueOfSavedCopy(&now, record->get(), 1).bytes, "-42");
  // A real that nobody wrote keeps all of its 80 bits.
  Bytes packed;
  ASSERT_EQ(PackRecordData(now, **record, packed), kNoErr);
  EXPECT_TRUE(std::ranges::equal(FindPackedField(packed, 3)->bytes, Hex("4000 a666666666666666")));
}

TEST(RecordHeader, FollowsItsOwnMarker) {
  const Bytes data = Hex("01 02 04 08 10");
  const auto native = RecordHeader::For(3, 5, 0x1234, data).Encode();
  EXPECT_EQ(Bytes(native.begin(), native.end()), Hex("5555 050a 3412 03050000 05000000"));

  const RecordHeader big = RecordHeader::Decode(Hex("4447 050a 1234 80000103 00000005"));
  EXPECT_EQ(big.record, 8388609);
  EXPECT_EQ(big.table, 3);
  EXPECT_EQ(big.length, 5);
  EXPECT_TRUE(big.ChecksumMatches(data));
  EXPECT_FALSE(big.ChecksumMatches(Hex("01 03 04 08 10")));
  EXPECT_TRUE(RecordHeader::Decode(Hex("4444 0000 1234 00000503 00000005")).ChecksumMatches(data));
  EXPECT_FALSE(RecordHeader::Decode(Hex("4744 050a 1234 00000503 00000005")).HasKnownMarker());
}

}  // namespace
}  // namespace zq
