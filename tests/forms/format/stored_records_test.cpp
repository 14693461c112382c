// The small stored records of forms, against bytes written out by hand: display records, font
// tables and style lists; and a form whose writing runs out of memory.

#include <gmock/gmock.h>

#include "forms/form_samples.h"
#include "forms/format/chunked_form.h"
#include "forms/format/display_record.h"
#include "forms/format/font_table.h"
#include "forms/format/style_list.h"
#include "foundation/streams/iff.h"
#include "platform/memory/byte_reader.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

namespace zq::test {
namespace {

// Every field apart from its neighbours, the three spare bytes too.
DisplayFormatRecord DistinctDisplayRecord() {
  DisplayFormatRecord record;
  record.choiceListId = 0x0102;
  record.hasChoiceList = true;
  record.allowedListId = 0x0304;
  record.hasScrollBar = true;
  record.refusedListId = 0x0506;
  record.maximum = {.kind = EntryLimit::kReal, .number = 2.5};
  record.minimum = {.kind = EntryLimit::kDate, .day = 24, .month = 12, .year = 1999};
  record.enterable = false;
  record.defaultValue = "7";
  record.entryFilter = "&9";
  record.spareBytes = {0xA1, 0xA2, 0xA3};
  return record;
}

// The real keeps its ten bytes in the one order that extended numbers have; the words of the ids
// and of the date follow the file's order. The older layout gives the default value a field of 32
// bytes and ends on an even length.
TEST(DisplayRecords, AreStoredFieldByFieldInEitherLayoutAndOrder) {
  const DisplayFormatRecord record = DistinctDisplayRecord();
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    const Bytes head =
        Join({Words(order, {0x0102}), Hex("01 a1"), Words(order, {0x0304}), Hex("a2 01"),
              Words(order, {0x0506}), Hex("01 00  40 00 a0 00 00 00 00 00 00 00"), Hex("04 00"),
              Words(order, {24, 12, 1999, 0, 0}), Hex("00 a3")});
    const std::pair<DisplayRecordLayout, Bytes> layouts[] = {
        {DisplayRecordLayout::kChunk, Join({head, Hex("01 '7' 02 '&9'")})},
        {DisplayRecordLayout::kFlat, Join({head, Hex("01 '7'"), Bytes(30), Hex("02 '&9' 00")})},
    };
    for (const auto& [layout, stored] : layouts) {
      const std::string what = std::string(order == ByteOrder::kBig ? "big" : "little") +
                               (layout == DisplayRecordLayout::kFlat ? " flat" : " chunk");
      ByteWriter writer(order);
      WriteDisplayRecord(writer, record, layout);
      EXPECT_EQ(writer.Finish(), stored) << what;
      ByteReader reader(stored, order);
      EXPECT_EQ(ReadDisplayRecord(reader, layout), record) << what;
      EXPECT_TRUE(reader.Ok() && reader.AtEnd()) << what;
    }
  }
}

// A record that says no more than the defaults is dropped; the enterable flag's default is set for
// fields and clear for variables; spare bytes 0 and 2 are not looked at, the middle one is.
TEST(DisplayRecords, ARecordOfDefaultsIsDropped) {
  const auto changed = [](auto change) {
    DisplayFormatRecord record;
    change(record);
    return std::optional(record);
  };
  struct Case {
    std::optional<DisplayFormatRecord> record;
    bool ofVariable;
    bool kept;
  };
  const Case cases[] = {
      {std::nullopt, false, false},
      {DisplayFormatRecord{}, false, false},
      {DisplayFormatRecord{}, true, true},
      {changed([](auto& r) { r.enterable = false; }), true, false},
      {changed([](auto& r) { r.enterable = false; }), false, true},
      {changed([](auto& r) {
         r.spareBytes = {1, 0, 2};
       }),
       false, false},
      {changed([](auto& r) {
         r.spareBytes = {0, 1, 0};
       }),
       false, true},
      {changed([](auto& r) { r.refusedListId = 3; }), false, true},
      {changed([](auto& r) { r.entryFilter = "&9"; }), false, true},
  };
  int row = 0;
  for (Case each : cases) {
    const std::optional<DisplayFormatRecord> before = each.record;
    DisposeDisplayFormatRecord(each.record, each.ofVariable);
    EXPECT_EQ(each.record, each.kept ? before : std::nullopt) << "case " << row++;
  }
}

// An entry is a word and a name, padded to an even length; the smallest is three bytes, the last
// of a table perhaps without its pad. A count that the bytes cannot hold reads no table at all.
TEST(FontTables, AreStoredAsCountedWordsAndPaddedNames) {
  const FontTable table = {{7, "abc"}, {0x0102, ""}};
  EXPECT_EQ(SerializeFontTable(table), Join({Words(kNativeOrder, {2, 7}), Hex("03 'abc'"),
                                             Words(kNativeOrder, {0x0102}), Hex("00 00")}));

  const auto read = [](ByteOrder order, const Bytes& stored) {
    ByteReader reader(stored, order);
    std::vector<std::pair<int, std::string>> entries;
    for (const FontTableEntry& entry : ReadFontTable(reader))
      entries.emplace_back(entry.storedNumber, entry.name.ToString());
    return entries;
  };
  using Entries = std::vector<std::pair<int, std::string>>;
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    const auto w = [&](std::initializer_list<int> words) { return Words(order, words); };
    const std::pair<Bytes, Entries> cases[] = {
        {Join({w({2, 7}), Hex("03 'abc'"), w({0x0102}), Hex("00 00")}), {{7, "abc"}, {0x0102, ""}}},
        {Join({w({1, 7}), Hex("00")}), {{7, ""}}},
        {Join({w({2, 7}), Hex("00 00")}), {}},
        {Join({w({-1, 7}), Hex("00 00")}), {}},
        {w({0}), {}},
    };
    for (const auto& [stored, entries] : cases) EXPECT_EQ(read(order, stored), entries);
  }
}

StyleListEntry Style(const char* name, int16_t id, int16_t font) {
  StyleListEntry style{.name = name, .id = id};
  style.OwnFont() = {.fontName = "Times", .font = font, .size = 12, .face = 1};
  return style;
}

// A count and a mark, then per style a 32-byte name, its id and three fonts of 68 bytes each; the
// count says how many of the styles present are read.
TEST(StyleLists, AreStoredAsACountAndFixedEntries) {
  const Bytes oneStyle =
      Join({Hex("01 'S'"), Bytes(30), Words(kNativeOrder, {5}), Bytes(2 * 68), Hex("05 'Times'"),
            Bytes(58), Words(kNativeOrder, {0x0314}), Hex("0c 01")});
  EXPECT_EQ(WriteStyleList({Style("S", 5, 0x0314)}), Join({Words(kNativeOrder, {1, 1}), oneStyle}));

  const Bytes twoPresent = Join({oneStyle, oneStyle});
  for (const int count : {0, 1, 2, 3}) {
    const StyleList list = ReadStyleList(Join({Words(kNativeOrder, {count, 1}), twoPresent}));
    ASSERT_EQ(list.size(), size_t(std::min(count, 2))) << count;
    for (const StyleListEntry& style : list) {
      EXPECT_EQ(style.name.ToString(), "S");
      EXPECT_EQ(style.id, 5);
      EXPECT_EQ(style.OwnFont().font, 0x0314);
      EXPECT_EQ(style.OwnFont().fontName.ToString(), "Times");
    }
  }
}

// Whichever allocation fails, the writer gives the error or the whole form, never a part of it.
TEST(FormWriters, AFormThatRunsOutOfMemoryIsNotWrittenShort) {
  const auto stored = ReadStoredForm(ChunkedSampleForm(ByteOrder::kBig));
  ASSERT_TRUE(stored);
  const Bytes whole = *WriteChunkedForm(*stored);
  bool failedSome = false;
  for (int first = 1;; ++first) {
    const ScopedFault fault({.calls = {SystemCall::kAllocate},
                             .error = kErrMemoryFull,
                             .first = first,
                             .times = kForever});
    const Result<Bytes> written = WriteChunkedForm(*stored);
    if (!fault.Fired()) break;
    if (written) {
      EXPECT_EQ(*written, whole) << first;
    } else {
      EXPECT_THAT(written.GetError(), testing::AnyOf(kErrMemoryFull, kErrIffStream)) << first;
      failedSome = true;
    }
  }
  EXPECT_TRUE(failedSome);
}

}  // namespace
}  // namespace zq::test
