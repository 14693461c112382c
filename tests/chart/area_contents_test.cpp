/*
 * Loads one area's contents over another's in two ways, from a whole document and from a blob, and
 * checks what becomes of the old text editing, objects and published items. The source is built
 * once; for each way a fresh target is filled, put into editing and overwritten. The fake host
 * records the selectors of the calls it gets, and the test compares their order.
 */
#include "chart/objects/area_contents.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chart/documents/chart_blob.h"
#include "chart/documents/chart_document.h"
#include "chart/module/new_area.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "support/chart/chart_test_host.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

std::vector<int16_t> ItemCalls(const test::ChartTestHost& host) {
  // Keeps the order of the calls and drops other selectors, so the comparison does not depend on
  // what else an area asks of its host.
  std::vector<int16_t> calls;
  std::ranges::copy_if(host.calls, std::back_inserter(calls),
                       [](int16_t call) { return call == -63 || call == -54 || call == -59; });
  return calls;
}

// An area that takes another document ends the editing of its text (which goes with the old
// objects), tells the host that its published items leave, and announces the ones that come.
TEST(AreaContents, ANewDocumentTakesThePlaceOfTheOld) {
  test::ChartTestHost host;
  const TestCanvas canvas(200, 200);
  ChartArea source;
  EXPECT_EQ(AddObjectToArea(source, NewShapeObjectRecord({20 * kPixel, 0, 0, 40 * kPixel}, 0)),
            kNoErr);
  source.publishedItems.push_back({5, "Coming", {1}});
  Bytes blob;
  ASSERT_EQ(WriteBlob(source, true, &source.objects, blob), kNoErr);

  for (const bool fromDocument : {false, true}) {
    ChartArea area;
    auto text = NewTextObjectRecord(OwnedTextRecord(NewStyledTextRecord({}, {})),
                                    {20 * kPixel, 0, 0, 100 * kPixel});
    SetTextRecordText("Typing", std::get<TextData>(text->data).text.get());
    // Taken before the move, which leaves text empty; the object itself stays where it is, now
    // owned by the area.
    DrawObject* edited = text.get();
    EXPECT_EQ(AddObjectToArea(area, std::move(text)), kNoErr);
    StartEditingTextObject(area, *edited);
    area.publishedItems.push_back({7, "Going", {1}});
    // Drops the calls made while the target was set up, so that those of the load are left.
    host.calls.clear();
    if (fromDocument) {
      Result<Bytes> document = WriteDocumentContents(source);
      ASSERT_TRUE(document);
      ASSERT_EQ(LoadChartDocument(area, *document), kNoErr);
      EXPECT_EQ(ItemCalls(host), (std::vector<int16_t>{-63, -54})) << "the old item leaves";
    } else {
      ASSERT_EQ(LoadAreaContentsFromBlob(area, false, blob), kNoErr);
      EXPECT_EQ(ItemCalls(host), (std::vector<int16_t>{-63, -54, -59}))
          << "the old item leaves, the new one is attached";
    }
    EXPECT_EQ(area.editedText, nullptr);
    ASSERT_EQ(area.objects.size(), 1u);
    ASSERT_EQ(area.publishedItems.size(), 1u);
    EXPECT_EQ(area.publishedItems[0].name.View(), "Coming");
  }
}

}  // namespace
}  // namespace zq
