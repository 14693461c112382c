/*
 * Drives the gateway between the chart and its host, with a ChartTestHost that serves tables,
 * links, print records and dialogs out of its own fields and notes the selector of each call. One
 * test creates no such host and gets the inert answers instead. Most calls return 0 for success
 * and hand their result back through a reference, so a test looks at both. Handles that come back
 * from formatting belong to the caller, and the tests dispose of them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "chart/host/host_dialogs.h"
#include "chart/host/host_gateway.h"
#include "chart/host/host_services.h"
#include "platform/memory/memory.h"
#include "support/chart/chart_test_host.h"

namespace zq::test {
namespace {

TEST(HostGateway, SendsPositiveSelectorsNegated) {
  ChartTestHost host;
  RawHandle handle;
  // The host has no tables yet, so the answers do not matter here; only the selectors it noted are
  // compared.
  IgnoreError(Error(HostGetFieldHandle(1, 1, handle)));
  HostFieldValue value;
  IgnoreError(Error(HostGetFieldValue(1, 1, value)));
  // Service 17 goes out as -17. Asking for a field's handle and for its value are the same
  // service, so it appears twice.
  EXPECT_EQ(host.calls, (std::vector<int16_t>{-17, -17}));
  EXPECT_EQ(HostSelector(HostService(0)), 0);
}

TEST(HostGateway, TheInertHostAnswersNothingAndTakesNothingOver) {
  EXPECT_TRUE(HostIsInert());
  EXPECT_EQ(InitHostInfo().version, 0);
  EXPECT_EQ(HostGetCallerId(), 0);
  EXPECT_FALSE(HostGetPrintRecord());
  RawHandle handle;
  EXPECT_EQ(HostGetFieldHandle(1, 1, handle), 0);
  EXPECT_FALSE(handle);
  // The copy of a statement would leak here, under the sanitizer, if it were not freed.
  EXPECT_EQ(HostExecuteText("Chart(1)"), 0);
  // A dialog cannot be opened, and a step of it ends it as cancelled.
  EXPECT_EQ(HostOpenDialog("ct_SaveChanges"), 0);
  // No open call returned 7. A caller that loops until the step is finished still ends at once.
  const HostDialogStep step = HostDialogEventStep(7);
  EXPECT_TRUE(step.finished);
  EXPECT_TRUE(step.cancelled);
}

TEST(HostGateway, ReadsRecordsAndFieldsOfTheHost) {
  ChartTestHost host;
  // Tables and fields are numbered from 1, so "Label" is field 2 of table 1. Its trailing false is
  // what comes back as the invisible attribute below.
  host.tables.push_back({"Sales", {{"Amount", HostFieldType::kReal, {{HostFieldType::kReal, 1.5},
                                                                     {HostFieldType::kReal, 2.5}}},
                                   {"Label", HostFieldType::kAlpha, {}, false}},
                         2});
  int16_t count = 0;
  EXPECT_EQ(HostCountFields(1, count), 0);
  EXPECT_EQ(count, 2);
  HostFieldInfo info;
  EXPECT_EQ(HostGetFieldInfo(1, 2, info), 0);
  EXPECT_EQ(info.name.View(), "Label");
  EXPECT_EQ(info.attributes, kHostFieldInvisible);
  // There is no field 9, and the type itself carries the failure as -1, since this call has no
  // separate error result.
  EXPECT_EQ(HostGetFieldType(1, 9), -1);

  std::vector<double> amounts;
  // Both calls return 0 as long as they reach a record; the error after the second one ends the
  // loop with two amounts.
  for (int16_t error = HostFirstRecord(1); !error; error = HostNextRecord(1)) {
    HostFieldValue value;
    ASSERT_EQ(HostGetFieldValue(1, 1, value), 0);
    amounts.push_back(std::get<double>(value.value));
  }
  EXPECT_EQ(amounts, (std::vector<double>{1.5, 2.5}));
}

TEST(HostGateway, FormatsValuesThroughTheHostAndTextsItself) {
  ChartTestHost host;
  // Copies the characters out before it frees the handle, so a formatted result can be passed to
  // it only once.
  const auto text = [](RawHandle handle) {
    std::string characters(reinterpret_cast<const char*>(handle.Data()), handle.Size());
    TbxDisposeHandle(handle);
    return characters;
  };
  RawHandle formatted;
  ASSERT_EQ(HostFormatValue({HostFieldType::kReal, 12.5}, 0, 0, std::nullopt, formatted), 0);
  EXPECT_EQ(text(formatted), "12.5");
  ASSERT_EQ(HostFormatValue({HostFieldType::kAlpha, Str255("East")}, 0, 0, std::nullopt, formatted), 0);
  EXPECT_EQ(text(formatted), "East");
  // The one call counted is the one for 12.5; "East" added none.
  EXPECT_EQ(host.Count(-47), 1) << "an alpha value without a format needs no host";
  EXPECT_EQ(HostFormatValue({HostFieldType(5)}, 0, 0, std::nullopt, formatted), -1);
  // The lambda took its handle by value, so this variable still named the disposed "East" until
  // the failing call emptied it.
  EXPECT_FALSE(formatted);
  // A text value held in a handle is its own text as well, without the host.
  constexpr std::string_view kCities = "Paris and Rome";
  const RawHandle cities =
      TbxNewHandleFrom(ByteSpan(reinterpret_cast<const uint8_t*>(kCities.data()), kCities.size()));
  ASSERT_EQ(HostFormatValue({HostFieldType::kText, cities}, 0, 0, std::nullopt, formatted), 0);
  EXPECT_EQ(text(formatted), kCities);
  EXPECT_EQ(host.Count(-47), 1);
  // The formatted text was a handle of its own, already freed by the lambda, so the source is
  // still the test's to free.
  TbxDisposeHandle(cities);
}

// The host's link list gives the data kind and the name chosen; a name that comes back empty is
// error 1, and the link is left as it was.
TEST(HostGateway, ALinkChosenWithoutANameIsAnError) {
  ChartTestHost host;
  const uint32_t kinds[] = {kLinkPictureKind, kLinkChartTextKind};
  // Starts with a kind and a name that differ from the later choice, so a partly written link
  // would show.
  LinkRecord link{.kind = 7, .name = PString<31>("Before")};
  EXPECT_EQ(HostChooseLink(kinds, 1, link), 1);
  EXPECT_EQ(link.kind, 7u);
  EXPECT_EQ(link.name.View(), "Before");
  host.chosenLink = LinkRecord{.kind = kLinkChartTextKind, .name = PString<31>("Sales")};
  EXPECT_EQ(HostChooseLink(kinds, 1, link), 0);
  EXPECT_EQ(link.kind, kLinkChartTextKind);
  EXPECT_EQ(link.name.View(), "Sales");
}

// The host's print record is copied, its 120 bytes; a handle shorter than a record gives none.
TEST(HostGateway, APrintRecordShorterThanARecordIsNotTaken) {
  ChartTestHost host;
  std::array<uint8_t, 120> record{};
  // Marks the first and the last byte, so a copy that is shifted or cut short compares unequal.
  record[0] = 3;
  record[119] = 9;
  host.printRecord = record;
  EXPECT_EQ(HostGetPrintRecord(), record);
  RawHandle shortRecord;
  // Runs once the host has answered and swaps in a handle of 60 bytes, half a record. The handle
  // is kept outside the lambda because the test has to free it after the call.
  host.afterCall = [&](int16_t selector, HostCallBlock& block) {
    if (selector != -130) return;
    shortRecord = TbxNewHandleFrom(ByteSpan(record.data(), record.size() / 2));
    block.handle = shortRecord;
  };
  EXPECT_FALSE(HostGetPrintRecord());
  TbxDisposeHandle(shortRecord);
}

TEST(HostGateway, RunsDialogsFromTheScript) {
  ChartTestHost host;
  // Gives the dialog's name, its items and then one action for each event step, so the three steps
  // below meet the text, the hit and the OK in this order.
  host.ExpectDialog("ct_Legend", {"vTitle", "vPos1", "vPos2", "vOk"},
                    {ChartTestHost::SetText("vTitle", "Sales"), ChartTestHost::Hit("vPos2"),
                     ChartTestHost::Ok()});
  const HostDialogRef dialog = HostOpenDialog("ct_Legend");
  ASSERT_NE(dialog, 0);
  HostDialogStep step = HostDialogEventStep(dialog);
  EXPECT_FALSE(step.finished);
  EXPECT_EQ(HostGetDialogItemText(dialog, "vTitle").View(), "Sales");
  step = HostDialogEventStep(dialog);
  // The "@" stands for any ending: "vPos@" takes in "vPos2" but not "vOk".
  EXPECT_TRUE(HostItemNameEquals(step.hit, "vPos@"));
  EXPECT_FALSE(HostItemNameEquals(step.hit, "vOk"));
  step = HostDialogEventStep(dialog);
  EXPECT_TRUE(step.finished);
  EXPECT_FALSE(step.cancelled);
  HostCloseDialog(dialog);
  EXPECT_TRUE(host.DialogsDone());
}

}  // namespace
}  // namespace zq::test
