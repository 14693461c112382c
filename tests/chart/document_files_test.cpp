#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chart/documents/document_files.h"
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
  ASSERT_EQ(SaveChartDocumentFile(area, path), kNoErr);
  const Bytes saved = test::ReadWholeFile(path);
  EXPECT_EQ(saved, *WriteChartDocument(area));

  area.objects.push_back(NewShapeObjectRecord({0, 0, -1024, 1024}, 0));
  {
    const test::ScopedFault full({.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = test::kForever});
    EXPECT_EQ(SaveChartDocumentFile(area, path), kErrDiskFull);
  }
  EXPECT_EQ(test::ReadWholeFile(path), saved);
  EXPECT_FALSE(std::filesystem::exists(path + ".saving"));

  ASSERT_EQ(SaveChartDocumentFile(area, path), kNoErr);
  ChartArea opened;
  ASSERT_EQ(OpenChartDocumentFile(opened, path), kNoErr);
  EXPECT_EQ(opened.objects.size(), 2u);
  EXPECT_NE(OpenChartDocumentFile(opened, (folder / "Missing.ZCT").string()), kNoErr);
  EXPECT_EQ(opened.objects.size(), 2u);
}

}  // namespace
}  // namespace zq
