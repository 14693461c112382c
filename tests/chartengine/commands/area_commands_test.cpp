/*
 * Sends commands by selector number to a started chart module and checks the error, the answers
 * and the state of the areas afterwards. Commands whose answers come back through their arguments
 * are given a named ChartCommandArguments, and the others a plain list. LastError speaks of the
 * latest command, so it is read before the next one is sent. The fixture's host table has a
 * picture field and a text field, which the field commands load from and store to. Blobs, fields
 * and document files are three ways to move the same objects between areas, and a load that fails
 * is expected to leave the target as it was.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "chart/documents/attribute_codec.h"
#include "chart/documents/chart_blob.h"
#include "chart/documents/chart_document.h"
#include "chart/documents/file_menu.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/kind_registry.h"
#include "chart/view/area_port.h"
#include "platform/files/paths.h"
#include "platform/graphics/picture.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/printing/print_driver.h"
#include "platform/printing/print_record.h"
#include "platform/system/four_cc.h"
#include "platform/ui/traps.h"
#include "platform/ui/windows.h"
#include "support/chart/started_chart.h"
#include "support/scoped_fault.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

// Holds a started chart, one area and a host table. Members are built in the order they are
// declared, which matters here: the area is made by the chart, and ref repeats the area's id in
// the 32-bit form that the commands take.
class AreaCommands : public testing::Test {
 protected:
  // Commands count tables and fields from 1, so this table is 1, its picture field is 1 and its
  // text field is 2, while the vectors here are indexed from 0.
  AreaCommands() {
    chart.host.tables.push_back(
        {"Sales",
         {{"Chart_", HostFieldType::kPicture, {}}, {"Note", HostFieldType::kText, {}}},
         1});
    chart.host.tables[0].current = 1;
  }
  // Returns the new object's id, counted from 1 in an area without objects. Within the fixture
  // this name hides the rectangle type, which is why the tests write zq::Rect for the type.
  int32_t Rect(ObjectId in, double left, double top, double right, double bottom) {
    return chart.Command(kNewRectSelector, {int32_t(in), left, top, right, bottom, 0.0});
  }
  // Copies the stored bytes, so that a value taken before a command can be compared with the field
  // after it. A field without values, a value of another type and a null handle give no bytes.
  Bytes FieldValue() {
    const auto& values = chart.host.tables[0].fields[0].values;
    const auto* handle = values.empty() ? nullptr : std::get_if<RawHandle>(&values[0].value);
    return handle && *handle ? Bytes(handle->Span().begin(), handle->Span().end()) : Bytes();
  }
  // Dereferences without a check, so the id must name an area that exists. Where an area may be
  // gone or may not have been made, the tests ask chart.Area for a pointer and compare it with
  // null.
  ChartArea& Area(ObjectId id) { return *chart.Area(id); }

  const TestCanvas canvas{200, 200};
  test::StartedChart chart;
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);
};

// A picture of the objects carries their blob and a zero trailer, unless only the picture is
// asked for; another area loads the objects from it.
TEST_F(AreaCommands, PicturesOfObjectsCarryTheirBlob) {
  Rect(area, 10, 10, 60, 40);
  Rect(area, 70, 10, 90, 40);
  // The second argument chooses the content: -3 gives the picture alone, and -1 gives the picture
  // followed by the blob of the objects.
  ChartCommandArguments bare{{ref, int32_t(-3)}};
  chart.Command(kObjectsPictureSelector, bare);
  ASSERT_EQ(chart.LastError(), 0);
  ASSERT_TRUE(bare.resultHandle);
  EXPECT_FALSE(FindDocumentTag(*bare.resultHandle)) << "a bare picture";

  ChartCommandArguments full{{ref, int32_t(-1)}};
  chart.Command(kObjectsPictureSelector, full);
  ASSERT_TRUE(full.resultHandle);
  EXPECT_EQ(ReadFieldTrailer(*full.resultHandle), FieldTrailer{});
  const ObjectId other = chart.NewArea();
  // The whole picture is handed over, not the blob cut out of it, so the command has to find the
  // document tag behind the picture data itself.
  chart.Command(kLoadFromBlobSelector, {int32_t(other), *full.resultHandle});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Area(other).objects.size(), 2u);
  EXPECT_TRUE(Area(other).modified);
  // A zero stands where the picture handle belongs, and it has its own error instead of counting
  // as an empty blob.
  chart.Command(kLoadFromBlobSelector, {int32_t(other), int32_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdNoPictureGiven);
}

// Version 7 kept 16 more bytes in each legend entry of a chart, in documents and in blobs alike:
// both read. A field's chart that cannot be read is reported to the user with its error, both
// when the area opens on it and when a command loads it.
TEST_F(AreaCommands, Version7BlobsReadAsDocumentsDoAndAFailedLoadIsShown) {
  const test::ToolResources resources;
  DrawObject* made = chart.NewChart(area, kChartColumn);
  ASSERT_NE(made, nullptr);
  ChartRecord& record = *ChartOf(*made);
  ASSERT_FALSE(record.legend.entries.empty());
  // Each entry's fill marked, to find where the 16 bytes go: after it, as the fill table follows.
  std::vector<Bytes> marks;
  // The loop counter in the colour makes each entry's fill different. With equal fills the search
  // below would find the first entry's place again for the later ones.
  for (size_t i = 0; i < record.legend.entries.size(); ++i) {
    FillAttributes& fill = record.legend.entries[i].fill;
    fill = {.kind = 2, .colour = PackedColour(0x123400 + i), .pattern = {1, 2, 3, 4, 5, 6, 7, 8}};
    // The marks are written in the native order, as the document and the objects below are, or
    // their bytes would not be found there.
    ByteWriter mark(kNativeOrder);
    WriteFill(mark, fill);
    marks.emplace_back(mark.View().begin(), mark.View().end());
  }
  // Copied after the marking, since the legends that are read back must hold the marked fills.
  const LegendBlock legend = record.legend;
  // Turns current bytes into the older layout by inserting 16 bytes behind each marked fill. The
  // filler is not zero, so a reader that took it for data would produce a different legend. The
  // second search proves that a mark occurs once; otherwise the bytes might go into an unrelated
  // place.
  const auto version7 = [&](Bytes bytes) {
    for (const Bytes& mark : marks) {
      const auto at = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
      EXPECT_NE(at, bytes.end());
      EXPECT_EQ(std::search(at + 1, bytes.end(), mark.begin(), mark.end()), bytes.end());
      bytes.insert(at + ptrdiff_t(mark.size()), 16, 0xEE);
    }
    return bytes;
  };
  Bytes document = version7(*WriteDocumentContents(Area(area), kNativeOrder));
  // The version is the four bytes at offset 4. It must be lowered along with the layout, since it
  // is what tells the reader to expect the longer entries.
  std::memcpy(document.data() + 4, &kOldestChartDocumentVersion, 4);
  const Bytes objects = version7(*WriteObjectSection(Area(area).objects));
  ByteWriter blob(kNativeOrder);
  blob.U32("CTDC"_cc);
  blob.I32(7);
  // The total size counts the padding, but the section length among the words below does not.
  // Objects of 101 bytes give a total of the header plus 102 and a length of 101, and AlignEven at
  // the end adds the byte that makes the total true.
  blob.I32(int32_t(kBlobHeaderSize + objects.size() + objects.size() % 2));
  for (const int32_t word : {0, 0, int32_t(kBlobHeaderSize), int32_t(objects.size()), 0, 0})
    blob.I32(word);
  // Fills the rest of the header with zeros, so that the objects start exactly at the offset
  // stated in the words above.
  blob.Zeros(kBlobHeaderSize - blob.Position());
  blob.Append(objects);
  blob.AlignEven();

  ChartArea opened;
  ASSERT_EQ(LoadChartDocument(opened, document), kNoErr);
  ASSERT_EQ(opened.objects.size(), 1u);
  EXPECT_EQ(ChartOf(*opened.objects[0])->legend, legend);
  const ObjectId other = chart.NewArea(1, {0, 0, 200, 400}, "Other");
  chart.Command(kLoadFromBlobSelector, {int32_t(other), Bytes(blob.View().begin(), blob.View().end())});
  ASSERT_EQ(chart.LastError(), 0);
  ASSERT_EQ(Area(other).objects.size(), 1u);
  EXPECT_EQ(ChartOf(*Area(other).objects[0])->legend, legend);
  EXPECT_TRUE(chart.host.alerts.empty());

  // A tag without a sound header in the area's field.
  Bytes damaged{'C', 'T', 'D', 'C', 0, 0, 0};
  // The tag is spelled in big-endian order, so on a little-endian machine its four bytes are
  // turned round to be recognised as a tag. The load then fails on the header and not for want of
  // a tag.
  if (kNativeOrder == ByteOrder::kLittle) std::reverse(damaged.begin(), damaged.begin() + 4);
  damaged.resize(80, 0);
  const RawHandle stored = TbxNewHandleFrom(ByteSpan(damaged));
  ASSERT_EQ(HostPutFieldHandle(1, 1, stored), 0);
  // The field is read twice after this, so the host's value does not depend on the handle, which
  // stays the caller's to dispose.
  TbxDisposeHandle(stored);
  std::string text = TbxGetIndString(14510, 5).ToString();
  // Stops the test here if the placeholder is missing, because replacing at npos throws.
  ASSERT_NE(text.find("^0"), std::string::npos);
  text.replace(text.find("^0"), 2, std::to_string(int(kErrWrongFileType)));
  const ObjectId opening = chart.NewArea();
  EXPECT_TRUE(Area(opening).objects.empty());
  EXPECT_EQ(chart.host.alerts, std::vector<std::string>{text}) << "when the area opens";
  chart.Command(kLoadFromFieldSelector, {int32_t(opening), int16_t(1), int16_t(1)});
  EXPECT_EQ(chart.LastError(), kErrWrongFileType);
  // The list was not cleared in between, so the two equal texts are one alert from the opening and
  // one from the command.
  EXPECT_EQ(chart.host.alerts, (std::vector<std::string>{text, text})) << "by the command";
}

TEST_F(AreaCommands, FieldsAreCheckedLoadedAndStored) {
  // Three refusals with errors of their own: table 0 gives 6, field 0 gives 7, and a field that
  // exists but holds text gives 54.
  chart.Command(kLoadFromFieldSelector, {ref, int16_t(0), int16_t(1)});
  EXPECT_EQ(chart.LastError(), 6);
  chart.Command(kLoadFromFieldSelector, {ref, int16_t(1), int16_t(0)});
  EXPECT_EQ(chart.LastError(), 7);
  chart.Command(kLoadFromFieldSelector, {ref, int16_t(1), int16_t(2)});
  EXPECT_EQ(chart.LastError(), 54) << "a text field";

  Rect(area, 10, 10, 60, 40);
  // The arguments after the area are the content, the table, the field and the form of the
  // picture. With 2 as the form, an empty picture is stored in front of the blob, which the length
  // and the frame of the bytes before the tag confirm.
  chart.Command(kSaveToFieldSelector, {ref, int32_t(-2), int16_t(1), int16_t(1), int16_t(2)});
  ASSERT_EQ(chart.LastError(), 0);
  const Bytes stored = FieldValue();
  const std::optional<BlobPlace> place = FindDocumentTag(stored);
  ASSERT_TRUE(place);
  EXPECT_EQ(ByteSpan(stored).first(place->offset).size(), NewEmptyPicture()->size());
  EXPECT_TRUE(PictureFrame(ByteSpan(stored).first(place->offset)).IsEmpty())
      << "an empty picture before the blob";
  const ObjectId other = chart.NewArea();
  chart.Command(kLoadFromFieldSelector, {int32_t(other), int16_t(1), int16_t(1)});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Area(other).objects.size(), 1u);
}

// A blob whose chart is damaged loads nothing: the command answers why, the user is told, and the
// area keeps the objects it had.
TEST_F(AreaCommands, ABlobWithADamagedChartLeavesTheAreaAsItWas) {
  const test::ToolResources resources;
  ASSERT_NE(chart.NewChart(area, kChartColumn), nullptr);
  ChartCommandArguments picture{{ref, int32_t(-1)}};
  chart.Command(kObjectsPictureSelector, picture);
  ASSERT_EQ(chart.LastError(), 0);
  ASSERT_TRUE(picture.resultHandle);
  const Bytes blob = *picture.resultHandle;
  // The chart's data opens with its is-2D byte and the size of its stored header.
  constexpr int16_t kHeaderSize = 226, kLegendSize = 64;
  // Three bytes, a 1 and the 16-bit value 226, are enough to find the chart's data. The second
  // search makes sure that they occur once, so the patches below hit the chart and not some other
  // data.
  ByteWriter start(kNativeOrder);
  start.U8(1);
  start.I16(kHeaderSize);
  const auto found = std::search(blob.begin(), blob.end(), start.View().begin(), start.View().end());
  ASSERT_NE(found, blob.end());
  ASSERT_EQ(std::search(found + 1, blob.end(), start.View().begin(), start.View().end()), blob.end());
  const size_t data = size_t(found - blob.begin());
  // The offsets follow from the sizes: one byte and a two-byte size come before the header, and a
  // two-byte size before the legend. With the data at 500, the legend's size is at 500 + 3 + 226 =
  // 729 and the entry count at 729 + 2 + 64 = 795.
  const size_t legend = data + 3 + kHeaderSize;
  const size_t entries = legend + 2 + kLegendSize;
  // Overwrites values in a copy of the blob without changing its length, so the rest of the layout
  // stays valid and the patched value is the one cause of failure. With byte set, a word is
  // written as a single byte, as the 2D mark needs.
  const auto patched = [&](size_t at, const std::vector<int16_t>& words, bool byte = false) {
    Bytes bytes = blob;
    ByteWriter out(kNativeOrder);
    for (const int16_t word : words) byte ? out.U8(uint8_t(word)) : out.I16(word);
    std::copy(out.View().begin(), out.View().end(), bytes.begin() + ptrdiff_t(at));
    return bytes;
  };
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each case bends one value: the 2D mark against the column's family, a header size of 0 or 227
  // instead of 226, a legend size of 65 instead of 64, and a count below zero.
  const Case cases[] = {
      {"a 2D kind stored as 3D", patched(data, {0}, true)},
      {"a header of no bytes", patched(data + 1, {0})},
      {"a header longer than any", patched(data + 1, {kHeaderSize + 1})},
      {"a legend longer than any", patched(legend, {kLegendSize + 1})},
      {"a negative count of legend entries", patched(entries, {-1})},
  };
  const ObjectId other = chart.NewArea(1, {0, 0, 200, 400}, "Other");
  Rect(other, 10, 10, 60, 40);
  // The pointer is kept, not just the count, so that an area emptied and refilled with an equal
  // object would still fail the checks.
  const DrawObject* kept = Area(other).objects.front().get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chart.host.alerts.clear();
    // Reset for each case, because the rectangle added above, or an earlier case, could otherwise
    // account for the flag.
    Area(other).modified = false;
    chart.Command(kLoadFromBlobSelector, {int32_t(other), c.bytes});
    EXPECT_EQ(chart.LastError(), kErrChartDocumentDamaged);
    ASSERT_EQ(Area(other).objects.size(), 1u);
    EXPECT_EQ(Area(other).objects.front().get(), kept);
    EXPECT_FALSE(Area(other).modified);
    EXPECT_EQ(chart.host.alerts.size(), 1u) << "the user is told";
  }
  // Published items that name an object the blob does not hold: nothing loads either.
  const ObjectId stale = chart.NewArea(1, {0, 0, 200, 400}, "Stale");
  Rect(stale, 10, 10, 20, 20);
  // No object has the id 999, so the blob's item list contradicts its objects. The content -2 is
  // used because the published items have to travel in the blob for this.
  Area(stale).publishedItems.push_back({1, "Gone", {999}});
  ChartCommandArguments withSettings{{int32_t(stale), int32_t(-2)}};
  chart.Command(kObjectsPictureSelector, withSettings);
  ASSERT_TRUE(withSettings.resultHandle);
  Area(other).modified = false;
  chart.Command(kLoadFromBlobSelector, {int32_t(other), *withSettings.resultHandle});
  EXPECT_EQ(chart.LastError(), Error(-36));
  ASSERT_EQ(Area(other).objects.size(), 1u);
  EXPECT_EQ(Area(other).objects.front().get(), kept);
  EXPECT_TRUE(Area(other).publishedItems.empty());
  EXPECT_FALSE(Area(other).modified);

  // The unpatched blob loads into the same area, which shows that the failures above came from the
  // patches and not from the blob or the area.
  chart.Command(kLoadFromBlobSelector, {int32_t(other), blob});
  EXPECT_EQ(chart.LastError(), 0) << "the blob as it was loads";
}

TEST_F(AreaCommands, AreasWithoutAWindowAreMadeAndDisposed) {
  const int32_t made = chart.Command(kNewAreaSelector, {});
  ASSERT_EQ(chart.LastError(), 0);
  ASSERT_NE(chart.Area(made), nullptr);
  EXPECT_TRUE(Area(made).options.madeByCommand);
  EXPECT_GE(Rect(made, 0, 0, 10, 10), 1);
  // The command writes 0 over the area reference in its first argument, so the caller is not left
  // with the number of a disposed area.
  ChartCommandArguments dispose{{made}};
  chart.Command(kDisposeAreaSelector, dispose);
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(dispose.Long(0), 0);
  EXPECT_EQ(chart.Area(made), nullptr);
  chart.Command(kDisposeAreaSelector, {made});
  EXPECT_EQ(chart.LastError(), kCmdNoArea) << "no longer an area of the module";
  // The same selector leaves an area alone that the host made: it ends just those made by command,
  // which carry the madeByCommand option.
  chart.Command(kDisposeAreaSelector, {ref});
  EXPECT_NE(chart.Area(area), nullptr) << "the host's areas are the host's";
}

// Without memory for the picture nothing is stored or handed out, and the field keeps its value;
// without a window for its drawing no area is made.
TEST_F(AreaCommands, WhatCannotBeMadeIsNeitherStoredNorGiven) {
  Rect(area, 10, 10, 60, 40);
  chart.Command(kSaveToFieldSelector, {ref, int32_t(-2), int16_t(1), int16_t(1), int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  const Bytes stored = FieldValue();
  ASSERT_FALSE(stored.empty());
  // A second rectangle makes the next picture differ from the stored one. Without it, a field
  // overwritten in spite of the failure would look unchanged.
  Rect(area, 70, 10, 90, 40);
  // Runs one command while allocations fail. The inner block ends the fault as soon as the command
  // returns, so the checks that follow have memory again.
  const auto withoutMemory = [&](ChartCommandArguments& args, int32_t selector) {
    {
      const test::ScopedFault full(
          {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
      chart.Command(selector, args);
    }
    return chart.LastError();
  };
  ChartCommandArguments save{{ref, int32_t(-2), int16_t(1), int16_t(1), int16_t(0)}};
  EXPECT_EQ(withoutMemory(save, kSaveToFieldSelector), kErrNoPictureOrTrailer);
  EXPECT_EQ(FieldValue(), stored) << "the field keeps the value it had";
  ChartCommandArguments picture{{ref, int32_t(-1)}};
  EXPECT_EQ(withoutMemory(picture, kObjectsPictureSelector), kErrNoPictureOrTrailer);
  EXPECT_FALSE(picture.resultHandle) << "no picture is handed out";

  const size_t areas = chart.globals->areas.size();
  {
    // The replacement lasts for this block alone. The plus sign turns the lambda into a plain
    // function pointer, the form in which the window call is replaced.
    const ScopedValue noWindow(
        gTraps.newCWindow, +[](const WindowSpec&) -> Window* { return nullptr; });
    // A failed creation answers 0, which is no area's id, and the list of areas must be as long as
    // before.
    EXPECT_EQ(chart.Command(kNewAreaSelector, {}), 0);
  }
  EXPECT_EQ(chart.LastError(), kErrNoOffscreenPort);
  EXPECT_EQ(chart.globals->areas.size(), areas) << "no area was added";
}

TEST_F(AreaCommands, EventsNamesViewOptionsAndPageSize) {
  EXPECT_EQ(chart.Command(kLastAreaEventSelector, {ref}), 1) << "created";
  // The host's area has already had its creation event, while an area made by command starts with
  // none.
  const ObjectId made = chart.Command(kNewAreaSelector, {});
  ASSERT_NE(chart.Area(made), nullptr);
  EXPECT_EQ(chart.Command(kLastAreaEventSelector, {int32_t(made)}), 0) << "no event yet";
  chart.Command(kSetEventMaskSelector, {ref, int32_t(0x12)});
  EXPECT_EQ(Area(area).eventMask, 0x12u);
  chart.Command(kSetAreaNameSelector, {ref, Str255("Sales chart")});
  EXPECT_EQ(Area(area).eventProcName.View(), "Sales chart");

  EXPECT_EQ(chart.Command(kGetViewOptionSelector, {ref, int16_t(3)}), 1);
  // The value 2 turns an option over instead of setting it, so the 1 read before becomes 0.
  chart.Command(kSetViewOptionSelector, {ref, int16_t(3), int16_t(2)});
  EXPECT_EQ(chart.Command(kGetViewOptionSelector, {ref, int16_t(3)}), 0) << "toggled";
  chart.Command(kSetViewOptionSelector, {ref, int16_t(6), int16_t(0)});
  EXPECT_EQ(chart.Command(kGetViewOptionSelector, {ref, int16_t(4)}), 0);
  EXPECT_EQ(chart.Command(kGetViewOptionSelector, {ref, int16_t(5)}), 0);
  // Option 4 can be read but not set by itself, which error 62 reports. The bars are set as a pair
  // through option 6, whose effect shows in options 4 and 5.
  chart.Command(kSetViewOptionSelector, {ref, int16_t(4), int16_t(1)});
  EXPECT_EQ(chart.LastError(), 62);
  EXPECT_EQ(chart.Command(kGetViewOptionSelector, {ref, int16_t(10)}), kNoValue);

  // Each option that can be set reads back as set; 6 and 9 stand for both bars and both rulers.
  struct ViewCase {
    int16_t option, value;
    std::vector<std::pair<int16_t, int32_t>> reads;  // option, value
  };
  // Taken before the loop, because the cases that turn an option over are expected to give the
  // opposite of what it was at this point.
  const bool strip = Area(area).settings.menuStripShown;
  const bool button = Area(area).settings.chartButtonShown;
  // Values other than 0 and 2 switch on: option 6 set to 5 reads back as 1, not as 5.
  const ViewCase views[] = {
      {9, 1, {{7, 1}, {8, 1}, {9, 1}}},
      {9, 0, {{7, 0}, {8, 0}, {9, 0}}},
      {1, 2, {{1, !strip}}},
      {2, 2, {{2, !button}}},
      {6, 5, {{4, 1}, {5, 1}, {6, 1}}},
  };
  for (const ViewCase& c : views) {
    chart.Command(kSetViewOptionSelector, {ref, c.option, c.value});
    EXPECT_EQ(chart.LastError(), 0) << c.option;
    for (const auto& [option, value] : c.reads)
      EXPECT_EQ(chart.Command(kGetViewOptionSelector, {ref, option}), value)
          << "option " << c.option << " set to " << c.value << ", option " << option;
  }

  // The module's event procedure, for every area, keeps 31 characters.
  chart.Command(kSetEventProcedureSelector, {std::string(40, 'p')});
  // A name that is too long is cut without an error, so a caller learns of it only by reading the
  // name back.
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(chart.globals->eventProcName.View(), std::string(31, 'p'));

  ChartCommandArguments page{{ref, 0.0, 0.0}};
  chart.Command(kGetPageSizeSelector, page);
  // Page sizes are in pixels of 1024 document units, so 614400 units read as 600. The height is
  // top minus bottom because document coordinates grow upwards.
  const DocRect& document = Area(area).settings.documentRect;
  EXPECT_EQ(page.Real(1), (document.right - document.left) / 1024.0);
  EXPECT_EQ(page.Real(2), (document.top - document.bottom) / 1024.0);
  ChartCommandArguments bounds{{ref, int16_t(0), 0.0, 0.0, 0.0, 0.0}};
  // Bounds are measured from the page's top-left corner, so the document's own left and top are 0
  // and its right is the page width.
  chart.Command(kDocumentBoundsSelector, bounds);
  EXPECT_EQ(bounds.Real(2), 0);
  EXPECT_EQ(bounds.Real(3), 0);
  EXPECT_EQ(bounds.Real(4), page.Real(1));
}

TEST_F(AreaCommands, AreasAreCopiedAndReset) {
  Rect(area, 10, 10, 60, 40);
  Area(area).settings.gridOn = true;
  const ObjectId other = chart.NewArea();
  Rect(other, 0, 0, 5, 5);
  // Mode 2 copies the objects without the settings, and mode 1 below copies the settings without
  // the objects: the target holds two objects until the next rectangle makes three.
  chart.Command(kCopyAreaSelector, {ref, int32_t(other), int16_t(2)});
  ASSERT_EQ(chart.LastError(), 0);
  ASSERT_EQ(Area(other).objects.size(), 2u);
  EXPECT_EQ(Area(other).objects[1]->id, 2) << "numbered in their new area";
  EXPECT_FALSE(Area(other).settings.gridOn) << "objects only";
  chart.Command(kCopyAreaSelector, {ref, int32_t(other), int16_t(1)});
  EXPECT_TRUE(Area(other).settings.gridOn);
  // Copied settings must not bring the source's id count along. The source has one object, so its
  // next id would be 2, which an object here already has.
  EXPECT_EQ(Rect(other, 0, 0, 5, 5), 3) << "past the ids it holds, whatever the source's count";
  Area(other).modified = false;
  // A mode that is not known is refused before anything is copied, so neither the object count nor
  // the modified flag moves.
  for (const int16_t mode : {int16_t(0), int16_t(4)}) {
    chart.Command(kCopyAreaSelector, {ref, int32_t(other), mode});
    EXPECT_EQ(chart.LastError(), kErrBadCopyMode) << "another mode: " << mode;
    EXPECT_EQ(Area(other).objects.size(), 3u) << "nothing copied";
    EXPECT_FALSE(Area(other).modified);
  }

  // One below 18000 is refused and the objects stay; at 18000 the same command empties the area.
  // The command looks at the host's version when it runs, not just when the module starts.
  chart.host.version255 = 17999;
  chart.Command(kResetAreaSelector, {ref});
  EXPECT_EQ(chart.LastError(), kCmdHostTooOld);
  EXPECT_EQ(Area(area).objects.size(), 1u);
  chart.host.version255 = 18000;
  chart.Command(kResetAreaSelector, {ref});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_TRUE(Area(area).objects.empty()) << "a new document, like the default area's";
}

// A new page size recentres the document; objects keep their places from its top-left corner, and
// sizes out of bounds change nothing.
TEST_F(AreaCommands, PageSizesRecentreTheDocument) {
  const int32_t id = Rect(area, 10, 10, 60, 40);
  chart.Command(kSetPageSizeSelector, {ref, 600.0, 400.0});
  ASSERT_EQ(chart.LastError(), 0);
  ChartCommandArguments page{{ref, 0.0, 0.0}};
  chart.Command(kGetPageSizeSelector, page);
  EXPECT_EQ(page.Real(1), 600);
  EXPECT_EQ(page.Real(2), 400);
  ChartCommandArguments bounds{{ref, id, 0.0, 0.0, 0.0, 0.0}};
  // Recentring moves the document's corner in document coordinates. The objects have to move by
  // the same amount, or the bounds, measured from that corner, would no longer read 10.
  chart.Command(kObjectsBoundsSelector, bounds);
  EXPECT_EQ(bounds.Real(2), 10) << "the same place from the corner";
  EXPECT_EQ(bounds.Real(3), 10);
  // Widths just outside the accepted range are ignored without an error, so reading the size back
  // is the one way to see that 600 still holds.
  for (const double width : {71.9, 3500.5}) {
    chart.Command(kSetPageSizeSelector, {ref, width, 400.0});
    EXPECT_EQ(chart.LastError(), 0);
    chart.Command(kGetPageSizeSelector, page);
    EXPECT_EQ(page.Real(1), 600) << width;
  }
}

TEST_F(AreaCommands, DocumentsOpenAndSaveByPathAndPrintingNeedsARecord) {
  test::TempFolder folder;
  const std::string path = (folder.Path() / "one.zct").string();
  Rect(area, 10, 10, 60, 40);
  chart.Command(kSaveChartDocumentSelector, {ref, path, std::string(), int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_FALSE(Area(area).modified);

  // A chart document replaces what the other area holds, even when asked to add.
  const ObjectId other = chart.NewArea();
  Rect(other, 0, 0, 5, 5);
  Rect(other, 0, 10, 5, 15);
  chart.Command(kOpenChartDocumentSelector, {int32_t(other), path, int16_t(1)});
  ASSERT_EQ(chart.LastError(), 0);
  // The two rectangles are replaced by the one in the file; adding would have given three.
  EXPECT_EQ(Area(other).objects.size(), 1u);
  chart.Command(kOpenChartDocumentSelector, {int32_t(other), path + "x", int16_t(0)});
  EXPECT_NE(chart.LastError(), 0) << "no such file";
  chart.Command(kOpenChartDocumentSelector, {int32_t(other), std::string(300, 'a'), int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdPathTooLong);
  // Neither the missing file nor the path of 300 characters has emptied the area, so the document
  // is checked before the old objects are let go.
  EXPECT_EQ(Area(other).objects.size(), 1u);

  // A picture of nothing selected, of an area without objects, or of a type no writer has: no
  // file.
  const ObjectId empty = chart.NewArea();
  Area(empty).objects.clear();
  struct Case {
    ObjectId area;
    const char* type;
    int16_t selectionOnly;
    Error error;
  };
  for (const Case& c : {Case{other, "PICT", 1, kErrNothingToExport},
                        Case{empty, "PICT", 0, kErrNothingSelectedToExport},
                        Case{other, "JPEG", 0, kErrWrongFileType}}) {
    const std::string picture = (folder.Path() / "picture.pct").string();
    chart.Command(kSaveChartDocumentSelector,
                  {int32_t(c.area), picture, std::string(c.type), c.selectionOnly});
    EXPECT_EQ(chart.LastError(), c.error) << c.type << " " << c.selectionOnly;
    EXPECT_FALSE(std::filesystem::exists(picture));
  }

  // Both print commands look for a record first. The merged one is given a table here, so its
  // error cannot come from the table.
  Area(area).printRecord.reset();
  chart.Command(kPrintAreaSelector, {ref, int16_t(0), int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdNoPrintRecord);
  chart.Command(kPrintAreaMergedSelector, {ref, int16_t(1), int16_t(0), int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdNoPrintRecord);

  // Without a table the user is asked for one; a cancel prints nothing.
  Area(area).printRecord.emplace();
  chart.host.ExpectDialog("ct_MergeSelection",
                          {"vList", "vOK", "vSearch", "vSort", "vMessage", "vOk", "vCancel"},
                          {test::ChartTestHost::Cancel()});
  chart.Command(kPrintAreaMergedSelector, {ref, int16_t(0), int16_t(0), int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdCancelled);
}

// Without a path the user chooses the document in the file dialog; a cancel there changes nothing
// and says so.
TEST_F(AreaCommands, ADocumentOpenedWithoutAPathIsTheOneTheUserChooses) {
  test::TempFolder folder;
  const std::filesystem::path path = folder.Path() / "chosen.zct";
  Rect(area, 10, 10, 60, 40);
  Rect(area, 70, 10, 90, 40);
  chart.Command(kSaveChartDocumentSelector, {ref, path.string(), std::string(), int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);

  const ObjectId other = chart.NewArea();
  Rect(other, 0, 0, 5, 5);
  test::ScriptedUser user{{640, 480}};
  // The script is queued before the command is sent, since the command does not return until its
  // dialog has been closed.
  user.WaitTicks(5).Click("Cancel");
  chart.Command(kOpenChartDocumentSelector, {int32_t(other), std::string(), int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdCancelled);
  EXPECT_EQ(Area(other).objects.size(), 1u);

  user.WaitTicks(5).ChooseFile(path);
  chart.Command(kOpenChartDocumentSelector, {int32_t(other), std::string(), int16_t(0)});
  EXPECT_EQ(chart.LastError(), 0);
  // Steps left in the script would mean that the dialog closed early or did not open.
  EXPECT_TRUE(user.IsDone());
  EXPECT_EQ(Area(other).objects.size(), 2u) << "the chosen document's two rectangles";
}

// Printing by command with the job dialog asked for: the user's cancel prints nothing and is the
// command's error; the user's Print prints the area's page to the file the user names.
TEST_F(AreaCommands, PrintingWithTheJobDialogPrintsOnlyWhatTheUserConfirms) {
  test::TempFolder folder;
  const std::filesystem::path pdf = folder.Path() / "area.pdf";
  Rect(area, 10, 10, 60, 40);
  PrintRecord record;
  TbxPrintDefault(record);
  const Bytes bytes = EncodePrintRecord(record, kNativeOrder);
  // The encoded bytes go into an array of fixed size, whose zero initialisation covers whatever
  // the copy does not reach.
  ChartPrintRecord stored{};
  std::copy(bytes.begin(), bytes.end(), stored.begin());
  Area(area).printRecord = stored;
  test::ScriptedUser user{{640, 480}};
  user.WaitTicks(5).Click("Cancel");
  chart.Command(kPrintAreaSelector, {ref, int16_t(0), int16_t(1)});
  // A cancel in the job dialog gives kErrCancelledByUser, while a cancel in the file dialogs and
  // in the merge dialog gives kCmdCancelled. A caller that treats them alike has to test for both.
  EXPECT_EQ(chart.LastError(), kErrCancelledByUser);
  EXPECT_FALSE(std::filesystem::exists(pdf));

  // Two dialogs follow each other, the job dialog and then the one that names the file, so both
  // answers are queued together.
  user.WaitTicks(5).Click("Print").ChooseFile(pdf);
  chart.Command(kPrintAreaSelector, {ref, int16_t(0), int16_t(1)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_TRUE(user.IsDone());
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PrintedPages().size(), 1u);
}

TEST_F(AreaCommands, ChartDefaultsAreReadAndSetWhereGiven) {
  // The same arguments serve both reads, since the command overwrites the four places behind the
  // area.
  ChartCommandArguments read{{ref, int16_t(0), int16_t(0), int16_t(0), int16_t(0)}};
  Area(area).modified = false;
  chart.Command(kSetAreaDefaultsSelector,
                {ref, int16_t(1), int16_t(-1), int16_t(104), int16_t(1)});
  EXPECT_TRUE(Area(area).modified);
  chart.Command(kGetAreaDefaultsSelector, read);
  EXPECT_EQ(read.Real(1), 1);
  EXPECT_EQ(read.Real(2), 0) << "-1 left the page order";
  EXPECT_EQ(read.Real(3), 104);
  EXPECT_EQ(read.Real(4), kNoValue);
  const int16_t noKind = UnusedKindNumber(ChartFamily::kTwoDimensional);
  // The page order is kept as a yes or no, so 5 reads back as 1. The kind number comes from the
  // registry as one not in use, and it must leave 104 in place without disturbing the other
  // defaults.
  chart.Command(kSetAreaDefaultsSelector, {ref, int16_t(0), int16_t(5), noKind, int16_t(-1)});
  chart.Command(kGetAreaDefaultsSelector, read);
  EXPECT_EQ(read.Real(1), 0);
  EXPECT_EQ(read.Real(2), 1);
  EXPECT_EQ(read.Real(3), 104) << noKind << " is no kind";
}

// Command numbers: 1012 is the File menu's own-window item, which the size box of a form area
// stands for; 5 is tool 4.
TEST_F(AreaCommands, RestrictedItemsReadDisabledAndTheSizeBoxFollowsItsItem) {
  constexpr int32_t kOwnWindow = 1012;
  // The command answers in places 2 and 3 of its arguments, and an item that does not exist has
  // kNoValue in both.
  auto state = [&](ObjectId in, int32_t number) {
    ChartCommandArguments args{{int32_t(in), number, int16_t(0), int16_t(0), Str255()}};
    chart.Command(kMenuItemStateSelector, args);
    return std::pair{args.Short(2), args.Short(3)};  // checked, enabled
  };
  // Passing -1 asks without changing anything. The answer runs opposite to the value that is set:
  // setting 1 forbids the item, which then reads 0, and setting 0 allows it, which reads 1.
  auto allowed = [&](int32_t number) {
    ChartCommandArguments args{{ref, number, int16_t(-1)}};
    chart.Command(kMenuItemAllowedSelector, args);
    return args.Short(2);
  };
  ASSERT_TRUE(Area(area).sizeBoxShown);
  EXPECT_EQ(state(area, kOwnWindow).second, 1);
  EXPECT_EQ(allowed(kOwnWindow), 1);

  // Forbidding an item just records it. The item and the size box change once the restrictions are
  // switched on below, so the two settings may be made in either order.
  chart.Command(kMenuItemAllowedSelector, {ref, kOwnWindow, int16_t(1)});
  EXPECT_EQ(allowed(kOwnWindow), 0);
  EXPECT_TRUE(Area(area).sizeBoxShown) << "forbidden items count only under restrictions";
  EXPECT_EQ(state(area, kOwnWindow).second, 1);
  chart.Command(kMenuRestrictionsSelector, {ref, int16_t(1)});
  ChartCommandArguments restricted{{ref, int16_t(-1)}};
  chart.Command(kMenuRestrictionsSelector, restricted);
  EXPECT_EQ(restricted.Short(1), 1);
  EXPECT_FALSE(Area(area).sizeBoxShown);
  EXPECT_EQ(state(area, kOwnWindow).second, 0);

  // While the restrictions are on, a change to one item reaches the size box at once, without
  // switching them off and on again.
  chart.Command(kMenuItemAllowedSelector, {ref, kOwnWindow, int16_t(0)});
  EXPECT_TRUE(Area(area).sizeBoxShown) << "allowed again";
  EXPECT_EQ(state(area, kOwnWindow).second, 1);
  chart.Command(kMenuItemAllowedSelector, {ref, kOwnWindow, int16_t(1)});
  EXPECT_FALSE(Area(area).sizeBoxShown);
  chart.Command(kMenuRestrictionsSelector, {ref, int16_t(0)});
  EXPECT_TRUE(Area(area).sizeBoxShown) << "the restrictions ended";
  EXPECT_EQ(state(area, kOwnWindow).second, 1);

  chart.Command(kMenuItemAllowedSelector, {ref, int32_t(51000), int16_t(1)});
  EXPECT_EQ(chart.LastError(), kCmdNoSuchItem);
  // Reading the state of an unknown number reports the error as well, besides giving kNoValue for
  // both answers.
  EXPECT_EQ(state(area, 51000), (std::pair<int16_t, int16_t>{kNoValue, kNoValue}));
  EXPECT_EQ(chart.LastError(), kCmdNoSuchItem);

  // Choosing an item by its number does what the menu would do, and the item then reads as
  // checked, while that of another tool does not.
  chart.Command(kMenuCommandSelector, {ref, int32_t(5)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Area(area).settings.currentTool, 4);
  EXPECT_EQ(state(area, 5), (std::pair<int16_t, int16_t>{1, 1})) << "tool 4, current";
  EXPECT_EQ(state(area, 2).first, 0);
  chart.Command(kMenuCommandSelector, {ref, int32_t(51000)});
  EXPECT_EQ(chart.LastError(), kCmdNoSuchItem);

  const ObjectId made = chart.Command(kNewAreaSelector, {});
  ASSERT_NE(chart.Area(made), nullptr);
  EXPECT_FALSE(chart.Area(made)->sizeBoxShown);
}

// An area set to draw off the screen keeps an invisible window of its own, which its commands
// are run in instead of the host's port; set back, it lets go of it. An area made by the commands
// keeps its own always.
TEST_F(AreaCommands, AnAreaSetToDrawOffTheScreenDrawsInAWindowOfItsOwn) {
  ChartArea& form = Area(area);
  // A real window stands in for the host's form, so that the drawing port can be told apart from
  // the area's own window.
  Window* host = TbxNewWindow({.bounds = zq::Rect::FromSize({40, 60}, 300, 200), .title = "Form"});
  form.hostPort = host;
  form.contentRect = form.viewRect = {0, 0, 200, 300};
  EXPECT_EQ(form.offscreen, nullptr);
  chart.Command(kSetEditFlagsSelector, {ref, int16_t(1), int16_t(0)});
  ASSERT_NE(form.offscreen, nullptr);
  EXPECT_FALSE(form.offscreen->visible);
  // The window is also placed far outside the screen's coordinates, besides being invisible. It
  // measures 1000 by 1000, from -32000 to -31000, the size that the area made by command reports
  // as its host rectangle below.
  EXPECT_EQ(form.offscreen->ContentRect(), (zq::Rect{-32000, -32000, -31000, -31000}));
  EXPECT_TRUE(form.settings.offscreenDrawing);
  EXPECT_EQ(AreaDrawingPort(form), form.offscreen.get()) << "where its commands draw";

  chart.Command(kSetEditFlagsSelector, {ref, int16_t(0), int16_t(0)});
  EXPECT_EQ(form.offscreen, nullptr);
  EXPECT_FALSE(form.settings.offscreenDrawing);
  EXPECT_EQ(AreaDrawingPort(form), host);

  const ObjectId made = ObjectId(chart.Command(kNewAreaSelector, {}));
  ASSERT_NE(chart.Area(made), nullptr);
  EXPECT_NE(Area(made).offscreen, nullptr);
  EXPECT_EQ(Area(made).hostRect, (zq::Rect{0, 0, 1000, 1000})) << "its view is its window's";
  EXPECT_FALSE(Area(made).viewRect.IsEmpty());
  // The same flag that freed the form's window must keep this one: an area made by command has no
  // host port to fall back on.
  chart.Command(kSetEditFlagsSelector, {int32_t(made), int16_t(0), int16_t(0)});
  EXPECT_NE(Area(made).offscreen, nullptr) << "made by the commands";
  // The area outlives the window, since the fixture disposes it after the test body, so the
  // pointer is cleared before the window goes.
  form.hostPort = nullptr;
  TbxDisposeWindow(host);
}

// The second edit flag makes a compact area interactive; clear, it leaves the area as it is.
TEST_F(AreaCommands, TheEditFlagMakesACompactAreaInteractive) {
  ChartArea& form = Area(area);
  form.displayMode = AreaDisplayMode::kCompact;
  chart.Command(kSetEditFlagsSelector, {ref, int16_t(0), int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(form.displayMode, AreaDisplayMode::kCompact);
  // The first flag is 0 in both calls, so the second alone accounts for the change of mode.
  chart.Command(kSetEditFlagsSelector, {ref, int16_t(0), int16_t(1)});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(form.displayMode, AreaDisplayMode::kInteractive);
}

// A picture of one object, named by its id, is framed by that object alone; an id that names
// nothing gives no picture.
TEST_F(AreaCommands, APictureOfOneObjectIsFramedByIt) {
  Rect(area, 10, 10, 60, 40);
  const int32_t id = Rect(area, 100, 100, 140, 120);
  ASSERT_NE(id, 0);
  ChartCommandArguments one{{ref, id}};
  chart.Command(kObjectsPictureSelector, one);
  ASSERT_EQ(chart.LastError(), 0);
  ASSERT_TRUE(one.resultHandle);
  const std::optional<BlobPlace> place = FindDocumentTag(*one.resultHandle);
  ASSERT_TRUE(place);
  // The frame is read from the bytes before the blob. The rectangle is 140 - 100 = 40 wide and 120
  // - 100 = 20 high, and the pen adds one pixel to each. A frame that took in the first rectangle
  // too would be at least 130 wide.
  const zq::Rect frame = PictureFrame(ByteSpan(*one.resultHandle).first(place->offset));
  EXPECT_EQ(frame.Width(), 41) << "the second rectangle and its pen alone";
  EXPECT_EQ(frame.Height(), 21);
  ChartCommandArguments none{{ref, int32_t(9999)}};
  chart.Command(kObjectsPictureSelector, none);
  EXPECT_NE(chart.LastError(), 0);
  EXPECT_FALSE(none.resultHandle);
}

// Without a path the user chooses where the document goes: a cancel writes nothing and says so;
// a name writes the document there and binds the area to it. A merged print of no table is
// refused before anything is printed.
TEST_F(AreaCommands, ADocumentSavedWithoutAPathGoesWhereTheUserChooses) {
  test::TempFolder folder;
  // The file dialog starts on the default volume, so a name typed without a folder lands in the
  // temporary one. The earlier volume comes back when the test ends.
  const ScopedDefaultVolume defaultVolume{*TbxOpenVolume(folder.Path())};
  Rect(area, 10, 10, 60, 40);
  test::ScriptedUser user{{640, 480}};
  user.Key(kEscapeKey);
  chart.Command(kSaveChartDocumentSelector, {ref, std::string(), std::string(), int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdCancelled);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  // The line feed confirms the dialog. The name is typed without an extension, and the file
  // appears as Chosen.ZCT.
  user.Type("Chosen\n");
  chart.Command(kSaveChartDocumentSelector, {ref, std::string(), std::string(), int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_TRUE(user.IsDone());
  // Comparing with fresh contents of the area relies on the same area giving the same bytes each
  // time it is written.
  EXPECT_EQ(test::ReadWholeFile(folder.Path() / "Chosen.ZCT"), *WriteDocumentContents(Area(area)));
  EXPECT_TRUE(Area(area).hasDocumentFile);
  EXPECT_FALSE(Area(area).modified);

  Area(area).printRecord.emplace();
  // Table 0 would open the dialog, but -1 is refused outright. The record engaged just before
  // makes sure that the error is about the table.
  chart.Command(kPrintAreaMergedSelector, {ref, int16_t(-1), int16_t(0), int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdNoSuchTable);
  EXPECT_TRUE(chart.host.DialogsDone());
}

}  // namespace
}  // namespace zq
