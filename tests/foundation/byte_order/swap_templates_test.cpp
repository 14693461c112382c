/*
 * Tests the text language that describes structures for byte swapping, and the loading of such a
 * text from a file. The first two tests install a text directly and convert data with it or check
 * that a bad one is refused. The last follows a text file into the preferences and back out
 * through a later load, so its steps depend on their order.
 */
#include "foundation/byte_order/swap_templates.h"

#include <gmock/gmock.h>

#include "platform/files/paths.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using test::Hex;

class SwapTemplates : public testing::Test {
 protected:
  // As at start-up: what is added to the tool's own file goes to the preferences.
  void OpenPreferences() {
    const ScopedDefaultVolume here(volume);
    const ScopedResFile keep;
    // The last test calls this a second time, when the file already exists, so a failure to create
    // it does not matter.
    IgnoreError(TbxCreateResFile("preferences"));
    preferences = TbxOpenResFile("preferences");
    TbxSetApplicationResOverlay(preferences);
  }
  void PutFile(std::string_view text) { test::WriteWholeFile(TextFile(), AsBytes(text)); }
  std::filesystem::path TextFile() const { return folder / "ByteSwap.TXT"; }

  test::TempFolder folder;
  // Opened from the folder's path, so folder has to be declared first.
  VolumeRef volume = *TbxOpenVolume(folder.Path());
  test::ToolResources resources;
  ResFileRef preferences = kNoResFile;
};

// Mixes both line endings and names a field and a template that do not exist; those repeats add
// nothing. In the first sample below the count 2 gives two Pairs, ff pads the string to an even
// offset, and kind 1 picks the Longs.
constexpr std::string_view kText =
    "Pair 5\r\n Words [2]\r\nEnd\r\n"
    "Mixed 6\n Words count\n Longs kind\n PString\n AlignWord\n RepeatByField count Pair\n"
    " Switch kind\n  Case 1\n   Longs\n  EndCase\n  Case 2\n   Extended\n   Words\n  EndCase\n"
    " EndSwitch\n RepeatByField missing Pair\n RepeatCount 1 Missing\nEnd\n";

TEST_F(SwapTemplates, CountsAndSwitchesWorkInBothDirections) {
  ASSERT_EQ(InstallByteSwapTemplates(kText), kNoErr);
  for (const auto& [big, native] : std::vector<std::pair<const char*, const char*>>{
           {"0002 00000001 02 'ab' ff 0102 0304 0506 0708 0a0b0c0d",
            "0200 01000000 02 'ab' ff 0201 0403 0605 0807 0d0c0b0a"},
           {"0000 00000002 01 'a' 3fff8000000000000000 0102",
            "0000 02000000 01 'a' 3fff8000000000000000 0201"},
           {"0000 00000003 01 'a'", "0000 03000000 01 'a'"}}) {
    // The two bytes added lie past the structure: they are neither counted nor changed.
    Bytes data = Hex(std::string(big) + "eeff");
    EXPECT_EQ(SwapStructToNative(6, data).ValueOr(0), data.size() - 2);
    EXPECT_EQ(data, Hex(std::string(native) + "eeff"));
    // On the way back count and kind are stored in native order, so 0200 has to be read as 2.
    EXPECT_EQ(SwapStructToMacByName("Mixed", data).ValueOr(0), data.size() - 2);
    EXPECT_EQ(data, Hex(std::string(big) + "eeff"));
  }

  Bytes data = Hex("0102 0304");
  EXPECT_EQ(*SwapStructToNative(5, data, kNativeOrder), 0u);
  // An unknown template is no error but converts 0 bytes.
  EXPECT_EQ(*SwapStructToNative(99, data), 0u);
  EXPECT_EQ(data, Hex("0102 0304"));
  // 32767 Pairs with two bytes left, a count of ffff with nothing left, and a string of 255
  // characters with none.
  for (const char* hostile :
       {"7fff 00000000 0000 0102", "ffff 00000000 0000", "0000 00000000 ff"}) {
    data = Hex(hostile);
    EXPECT_EQ(SwapStructToNative(6, data).GetError(), kErrSwapOverrun) << hostile;
  }
}

TEST_F(SwapTemplates, AMalformedTextChangesNothing) {
  ASSERT_EQ(InstallByteSwapTemplates(kText), kNoErr);
  std::string deep, wide = "Wide 1\n", chained = "T0 1\nEnd\n";
  for (int i = 1; i <= 100; ++i) {
    deep = "Deep 1\n" + deep + "End\n";
    wide += "Words\n";
    // Each template repeats the one before twice, so T100 would come to 2^100 uses of T0.
    chained += "T" + std::to_string(i) + " 1\nRepeatCount 2 T" + std::to_string(i - 1) + "\nEnd\n";
  }
  for (const std::string& text : {{}, std::string("Cut 1\nWords\n"), deep, wide + "End", chained}) {
    EXPECT_EQ(InstallByteSwapTemplates(text), kErrBadParameter) << text;
    // The refused templates have the number 1, so its absence shows that no part of them was
    // installed.
    EXPECT_TRUE(FindSwapTemplate(6) && !FindSwapTemplate(1));
  }
}

TEST_F(SwapTemplates, TheTextFileIsStoredAndOnlyThenDeleted) {
  OpenPreferences();
  PutFile("Cut 6\nWords\n");
  EXPECT_EQ(LoadByteSwapTemplates(volume), kErrBadParameter);
  EXPECT_TRUE(exists(TextFile()) && FindSwapTemplate(44));

  PutFile(kText);
  {
    // The fault lasts to the end of this block; the file has to survive it, as its text is not
    // stored yet.
    const test::ScopedFault fault({{SystemCall::kWrite}, kErrDiskFull});
    EXPECT_EQ(LoadByteSwapTemplates(volume), kErrDiskFull);
    EXPECT_TRUE(exists(TextFile()));
  }
  EXPECT_EQ(LoadByteSwapTemplates(volume), kNoErr);
  EXPECT_FALSE(exists(TextFile()));
  EXPECT_NE(AsText(test::ReadWholeFile(folder / "preferences")).find(kText), kText.npos);

  // Replaces the templates in memory, so that finding 6 again proves it was read from the reopened
  // preferences.
  ASSERT_EQ(InstallByteSwapTemplates("Other 1\nEnd"), kNoErr);
  ASSERT_EQ(TbxCloseResFile(preferences), kNoErr);
  OpenPreferences();
  EXPECT_EQ(LoadByteSwapTemplates(volume), kNoErr);
  EXPECT_TRUE(FindSwapTemplate(6) && !FindSwapTemplate(44));
  EXPECT_EQ(TbxGetResInfo(TbxGetResource("Swap"_cc, 256)).name, "ByteSwap.TXT");
}

}  // namespace
}  // namespace zq
