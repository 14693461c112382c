/*
 * Checks the name a document ends up with when a name and a type are given: on opening, a file
 * that exists under the bare name is taken as it is, otherwise the type's extension is added or
 * replaces the one given.
 */
#include "language/values/document_choosers.h"

#include <gtest/gtest.h>

#include "language/values/variables.h"

namespace zq {
namespace {

TEST(DocumentChoosers, AGivenNameGetsTheExtensionOfItsType) {
  const ScopedDefaultVolume scratch(VolumeRef::kTemporary);
  // This file is the reason why "plain" keeps its bare name on opening.
  ASSERT_EQ(TbxCreate("plain", VolumeRef::kDefault), kNoErr);
  EXPECT_EQ(ChooseExistingDocument("plain", "ABCD"_cc).name, "plain");
  EXPECT_EQ(ChooseExistingDocument("other.x", "ABCD"_cc).name, "other.ABC");
  EXPECT_EQ(ChooseExistingDocument("other", 0).name, "other.TXT");
  EXPECT_EQ(ChooseDocumentToCreateByName("plain", 0).name, "plain");
  EXPECT_EQ(ChooseDocumentToCreateByName("plain", "ABCD"_cc).name, "plain.ABC");
  EXPECT_EQ(FindVariableInProcess("DOCUMENT").AsText(), "plain.ABC");
  // A type that the program knows gets its own extension.
  EXPECT_EQ(ChooseDocumentToCreateByName("report", "REPT"_cc).name, "report.RPT");
}

}  // namespace
}  // namespace zq
