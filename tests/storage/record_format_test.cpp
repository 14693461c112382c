#include "storage/format/record_format.h"

#include <gtest/gtest.h>

#include "foundation/text/value_text.h"
#include "sample_database/sample_database.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_packing.h"
#include "support/engine/packed_values.h"
#include "support/hex.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using enum FieldType;
using test::Hex;
using test::PackedValues;
using test::ReadPackedValues;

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
  // Texts as the first and the last field: each length is turned.
  Bytes texts =
      Hex("0100 0000 0200 01 00   02 01 0000  02 01 0000   03000000 'odd'  02000000 'ab'");
  EXPECT_EQ(SwapNestedBlock(texts, kNativeOrder), 0u);
  EXPECT_EQ(texts,
            Hex("0001 0000 0002 01 00   02 01 0000  02 01 0000   00000003 'odd'  00000002 'ab'"));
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

// Whatever one flipped bit makes of a record's bytes, a record that the check lets through is
// converted into the same values, and every byte that no number takes stays as it was.
TEST(PackedRecord, WhatTheLayoutCheckPassesConvertsIntoTheValuesThatAreStored) {
  int passed = 0;
  int refused = 0;
  for (const auto& [stored, from] :
       {std::pair{kBigEndian, ByteOrder::kBig}, std::pair{kNative, kNativeOrder}}) {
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
        const std::optional<PackedValues> before = ReadPackedValues(flipped, from);
        ASSERT_TRUE(before) << "a record that the check passes cannot be read";
        Bytes converted = flipped;
        SwapNestedBlock(converted, from);
        const std::optional<PackedValues> after = ReadPackedValues(converted, to);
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
  // The walk of subrecords ends where the data do, and not at the bytes that may follow them.
  Bytes longer = kNative;
  longer.resize(kNative.size() + 300);
  EXPECT_EQ(SoundLayoutEnd(longer, kNativeOrder), kNative.size());
}

// Whether a field entry of the bytes, as far as they go, says that subrecords are stored.
bool NamesASubtable(const Bytes& data) {
  for (size_t entry = 8; entry < data.size(); entry += PackedFieldEntry::kSize) {
    if (data[entry] == uint8_t(kSubtable)) return true;
  }
  return false;
}

// A record of more fields than a field table that is kept for the next record can hold: 69
// longints, stored in the reverse order of the fields, and a text.
Bytes WideRecord() {
  constexpr int kLongints = 69;
  constexpr int kLongintSize = 4;
  const auto word = [](Bytes& bytes, int value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
  };
  Bytes record;
  word(record, 1);
  word(record, kLongints * kLongintSize);
  word(record, kLongints + 1);
  record.insert(record.end(), {1, 0});
  for (int field = 0; field < kLongints; ++field) {
    record.insert(record.end(), {uint8_t(kLongint), 0});
    word(record, (kLongints - 1 - field) * kLongintSize);
  }
  record.insert(record.end(), {uint8_t(kText), 1, 0, 0});
  for (int field = kLongints - 1; field >= 0; --field) {
    record.insert(record.end(), {uint8_t(field), 0, 0, 0});
  }
  const Bytes text = Hex("03000000 'odd'");
  record.insert(record.end(), text.begin(), text.end());
  return record;
}

// What the field table of a record without subrecords says is kept for the next record with the
// same one, and the rest is judged for each: every cut and every flipped bit of such a record is
// judged as the walk judges the same bytes flagged as having subrecords, after a record of the
// same field table, of another one, and of its own, and found to end at the same place. So is a
// record whose field table is too long to keep.
TEST(PackedRecord, AFieldTableKeptJudgesEachRecordAsTheWalkDoes) {
  const Bytes flat = Hex(R"(
      0100 1200 0400 01 00   00 00 0000  09 00 0400  01 00 0800  02 01 0000
      02 'Zo' 00   2a000000   3fff 8000000000000000   03000000 'odd')");
  const Bytes other = Hex("0100 0400 0100 00 00   09 00 0000   2a000000");
  Bytes flatBig = flat;
  SwapNestedBlock(flatBig, kNativeOrder);
  const Bytes wide = WideRecord();
  Bytes wideBig = wide;
  SwapNestedBlock(wideBig, kNativeOrder);
  int refused = 0;
  for (const auto& [stored, order] :
       {std::pair{flat, kNativeOrder}, std::pair{flatBig, ByteOrder::kBig},
        std::pair{wide, kNativeOrder}, std::pair{wideBig, ByteOrder::kBig}}) {
    ASSERT_EQ(SoundLayoutEnd(stored, order), stored.size());
    std::vector<Bytes> variants;
    for (size_t length = 0; length < stored.size(); ++length) {
      variants.emplace_back(stored.begin(), stored.begin() + length);
    }
    for (size_t at = 0; at < stored.size(); ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        variants.push_back(stored);
        variants.back()[at] ^= uint8_t(1 << bit);
      }
    }
    for (size_t i = 0; i < variants.size(); ++i) {
      const Bytes& variant = variants[i];
      if ((variant.size() > 7 && variant[7] != 0) || NamesASubtable(variant)) continue;
      Bytes walked = variant;
      if (walked.size() > 7) walked[7] = 1;
      const std::optional<size_t> expected = SoundLayoutEnd(walked, order);
      for (const Bytes* before : {&stored, &other, &variant}) {
        static_cast<void>(HasSoundLayout(*before, order));
        EXPECT_EQ(SoundLayoutEnd(variant, order), expected) << "variant " << i;
      }
      refused += !expected;
    }
  }
  EXPECT_GT(refused, 200);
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
  // Found without unpacking: nothing for a field that the record lacks, or that is placed past its
  // fixed data.
  EXPECT_TRUE(std::ranges::equal(FindPackedField(stored, 2)->bytes, AsBytes("412")));
  EXPECT_FALSE(FindPackedField(stored, 0));
  EXPECT_FALSE(FindPackedField(stored, 4));
  Bytes damaged = stored;
  damaged[10] = 0x12;  // the longint ends past the fixed data
  damaged[14] = 0x14;  // the alpha value starts there
  EXPECT_FALSE(FindPackedField(damaged, 1));
  EXPECT_FALSE(FindPackedField(damaged, 2));

  SetFieldValue(&now, **record, 5, FieldValue::Blob("x"));
  SetFieldValue(&now, **record, 1, FieldValue::Alpha(std::string(100, 'a')));
  EXPECT_EQ(GetFieldValue(&now, record->get(), 1).bytes.size(), 80u);
  EXPECT_EQ(GetFieldValueOfSavedCopy(&now, record->get(), 1).bytes, "-42");
  // A real that nobody wrote keeps all of its 80 bits.
  Bytes packed;
  ASSERT_EQ(PackRecordData(now, **record, packed), kNoErr);
  EXPECT_TRUE(std::ranges::equal(FindPackedField(packed, 3)->bytes, Hex("4000 a666666666666666")));
}

// A value stored under one type and read under the type that the structure now gives its field,
// each as the table of conversions has it: text is written as the tools for each type write it and
// read back as they read it, and what has no conversion reads as the empty value.
TEST(PackedRecord, ReadsEachStoredTypeAsTheTypeThatItsFieldNowHas) {
  const test::ToolResources resources;
  const DateRecord date{5, 3, 1998};
  constexpr int32_t kSeconds = 3723;
  const std::string dateText = DateToText(date, DateFormat::kNumericPadded).ToString();
  const std::string timeText = TimeToText(kSeconds, TimeFormat::kHourMinuteSecond).ToString();
  const std::string trueText = BooleanToText(true).ToString();
  ASSERT_FALSE(trueText.empty());
  const struct {
    FieldValue stored;
    FieldType now;
    FieldValue read;
  } cases[] = {
      {FieldValue::Date(date), kAlpha, FieldValue::Alpha(dateText)},
      {FieldValue::Boolean(true), kText, FieldValue::Text(trueText)},
      {FieldValue::Time(kSeconds), kAlpha, FieldValue::Alpha(timeText)},
      {FieldValue::Integer(12), kText, FieldValue::Text("12")},
      {FieldValue::Alpha("2.5"), kReal, FieldValue::Real(2.5)},
      {FieldValue::Text(dateText), kDate, FieldValue::Date(date)},
      {FieldValue::Alpha(trueText), kBoolean, FieldValue::Boolean(true)},
      {FieldValue::Real(2), kBoolean, FieldValue::Boolean(true)},
      {FieldValue::Integer(0), kBoolean, FieldValue::Boolean(false)},
      {FieldValue::Alpha(timeText), kTime, FieldValue::Time(kSeconds)},
      {FieldValue::Longint(kSeconds), kTime, FieldValue::Time(kSeconds)},
      {FieldValue::Time(kSeconds), kLongint, FieldValue::Longint(kSeconds)},
      // No conversion: the empty value of the type.
      {FieldValue::Boolean(true), kTime, FieldValue::Time(0)},
      {FieldValue::Longint(7), kDate, FieldValue::Date({})},
      {FieldValue::Date(date), kReal, FieldValue::Real(0)},
      {FieldValue::Text("abc"), kPicture, FieldValue::Picture("")},
  };
  for (const auto& [stored, now, read] : cases) {
    SCOPED_TRACE(std::to_string(int(stored.type)) + " read as " + std::to_string(int(now)));
    const FieldArray then = FieldsOf({SampleField("", stored.type)});
    const RecordPtr record = NewRecordBuffer(then);
    SetFieldValue(&then, *record, 1, stored);
    Bytes packed;
    ASSERT_EQ(PackRecordData(then, *record, packed), kNoErr);
    const FieldArray changed = FieldsOf({SampleField("", now)});
    const Result<RecordPtr> unpacked = UnpackRecordFromBuffer(changed, packed);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(GetFieldValue(&changed, unpacked->get(), 1), read);
  }
}

// 8, then 4 a field and its fixed width, 4 more for a variable value and 2 for a subtable's end.
TEST(PackedRecord, ItsSizeIsEstimatedFromTheFields) {
  const std::pair<FieldArray, int32_t> cases[] = {
      {FieldsOf({}), 8},
      {FieldsOf({SampleField("A", kAlpha), SampleField("B", kBoolean), SampleField("I", kInteger)}),
       8 + 3 * (4 + 2)},
      {FieldsOf({SampleField("R", kReal), SampleField("W", kInt64)}), 8 + 2 * (4 + 10)},
      {FieldsOf({SampleField("D", kDate), SampleField("L", kLongint), SampleField("H", kTime)}),
       8 + (4 + 6) + 2 * (4 + 4)},
      {FieldsOf({SampleField("T", kText), SampleField("P", kPicture), SampleField("X", kBlob)}),
       8 + 3 * (4 + 4)},
      {kFields, 8 + 6 * 4 + 2 + 10 + 8 + 2 + 6 + 4 + 4},
  };
  for (const auto& [fields, size] : cases) EXPECT_EQ(EstimateRecordSize(fields), size) << size;
}

TEST(RecordHeader, FollowsItsOwnMarker) {
  const Bytes data = Hex("01 02 04 08 10");
  const auto native = RecordHeader::For(3, 5, 0x1234, data).Encode();
  EXPECT_EQ(Bytes(native.begin(), native.end()), Hex("5555 050a 3412 03050000 05000000"));

  const Bytes bigBytes = Hex("4447 050a 1234 80000103 00000005");
  const RecordHeader big = RecordHeader::Decode(bigBytes);
  EXPECT_EQ(big.checksum, 0x050a);
  EXPECT_EQ(big.savedDate, 0x1234);
  EXPECT_EQ(big.record, 8388609);
  EXPECT_EQ(big.table, 3);
  EXPECT_EQ(big.length, 5);
  const auto bigAgain = big.Encode();  // a big-endian record is rewritten in its own order
  EXPECT_EQ(Bytes(bigAgain.begin(), bigAgain.end()), bigBytes);
  EXPECT_TRUE(big.ChecksumMatches(data));
  EXPECT_FALSE(big.ChecksumMatches(Hex("01 03 04 08 10")));
  EXPECT_TRUE(RecordHeader::Decode(Hex("4444 0000 1234 00000503 00000005")).ChecksumMatches(data));
  EXPECT_FALSE(RecordHeader::Decode(Hex("4744 050a 1234 00000503 00000005")).HasKnownMarker());
}

}  // namespace
}  // namespace zq
