/*
 * Saves chart documents to a temporary folder, reads them back and makes system calls fail on the
 * way, then checks the dialog shown after a failed automatic save. A failed save or read must
 * leave what was there before: the file on disk, or the objects in the area. The dialog tests
 * queue their answers in the host before ShowAutoSaveError is called, because it returns the
 * choice at once.
 */
#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chart/documents/document_files.h"
#include "chart/documents/save_question.h"
#include "support/chart/chart_test_host.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

TEST(ChartDocumentFile, AFailedSaveKeepsTheOldFile) {
  test::ChartTestHost host;
  const test::TempFolder folder;
  const std::string path = (folder / "Sales.ZCT").string();
  ChartArea area;
  area.objects.push_back(NewLineObject({}, {1024, 1024}));
  ASSERT_EQ(SaveDocumentToFile(area, VolumeRef::kDefault, path), kNoErr);
  const Bytes saved = test::ReadWholeFile(path);
  EXPECT_EQ(saved, *WriteDocumentContents(area));

  area.objects.push_back(NewShapeObjectRecord({0, 0, -1024, 1024}, 0));
  {
    // The fault lasts for this block and hits every write in it, so trying again cannot succeed.
    // The save after the block works normally.
    const test::ScopedFault full({.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = test::kForever});
    EXPECT_EQ(SaveDocumentToFile(area, VolumeRef::kDefault, path), kErrDiskFull);
  }
  EXPECT_EQ(test::ReadWholeFile(path), saved);
  EXPECT_FALSE(std::filesystem::exists(path + ".saving"));

  ASSERT_EQ(SaveDocumentToFile(area, VolumeRef::kDefault, path), kNoErr);
  ChartArea opened;
  ASSERT_EQ(ReadDocumentFile(opened, VolumeRef::kDefault, path), kNoErr);
  EXPECT_EQ(opened.objects.size(), 2u);
  // A failed open must not clear the area first: the two objects read before are still there.
  EXPECT_NE(ReadDocumentFile(opened, VolumeRef::kDefault, (folder / "Missing.ZCT").string()), kNoErr);
  EXPECT_EQ(opened.objects.size(), 2u);
  ChartArea unread;
  {
    const test::ScopedFault unreadable({.calls = {SystemCall::kRead}, .error = kErrIo});
    EXPECT_EQ(ReadDocumentFile(unread, VolumeRef::kDefault, path), kErrIo);
  }
  EXPECT_TRUE(unread.objects.empty()) << "a file that cannot be read gives nothing";
}

TEST(ChartDocumentFile, TheAutoSaveErrorOffersOnlyTheWaysNotYetFailed) {
  using Host = test::ChartTestHost;
  Host host;
  const ChartArea area;
  const std::vector<std::string> items{"vPict", "vData", "vFile", "vOk", "vCancel"};
  // The picture field failed: the data field is preset, the picture disabled; the user picks the file.
  host.ExpectDialog("ct_AutoSaveError", items,
                    {Host::Set("vData", 0), Host::Set("vFile", 1), Host::Ok()});
  EXPECT_EQ(ShowAutoSaveError(area, kSaveToPicture), kSaveToFile);
  EXPECT_FALSE(host.LastDialogItems().at("vPict").enabled);
  EXPECT_TRUE(host.LastDialogItems().at("vData").enabled);

  // With picture and data both failed, the file is the way left and is preset, so confirming
  // without a choice returns it.
  host.ExpectDialog("ct_AutoSaveError", items, {Host::Ok()});
  EXPECT_EQ(ShowAutoSaveError(area, kSaveToPicture | kSaveToData), kSaveToFile);
  // Cancelling gives 0, the same result as when there is no host to ask.
  host.ExpectDialog("ct_AutoSaveError", items, {Host::Cancel()});
  EXPECT_EQ(ShowAutoSaveError(area, 0), 0);
  EXPECT_TRUE(host.DialogsDone());
}

TEST(ChartDocumentFile, WithoutAHostTheAutoSaveErrorIsNotAsked) {
  EXPECT_EQ(ShowAutoSaveError(ChartArea{}, kSaveToPicture), 0);
}

}  // namespace
}  // namespace zq
