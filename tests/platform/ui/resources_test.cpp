// What the layer makes of stored menus, dialogs, cursors and sounds.

#include <gmock/gmock.h>

#include "platform/files/paths.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/resources/resource_file.h"
#include "platform/resources/resources.h"
#include "platform/system/modules.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/sound.h"
#include "support/hex.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using test::Hex;

// The members are built before the constructor body runs, so the folder exists when it becomes the
// default volume and receives the one resource file that Put fills. The destructor body closes
// that file before the folder member is destroyed.
class UiResourcesTest : public testing::Test {
 protected:
  UiResourcesTest() {
    EXPECT_EQ(TbxSetVol(*TbxOpenVolume(folder.Path())), kNoErr);
    EXPECT_EQ(TbxCreateResFile("test.rsr"), kNoErr);
    EXPECT_NE(TbxOpenResFile("test.rsr"), kNoResFile);
  }
  ~UiResourcesTest() override { IgnoreError(TbxCloseAllResFiles()); }

  // Stores under the one id 128, again and again in some tests, which count on the newest bytes
  // being the ones found. A failed ASSERT leaves only this helper and not the test that called it.
  void Put(FourCC type, ByteSpan bytes, std::string_view name = {}) {
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(bytes), type, kId, name), kNoErr);
  }

  static constexpr ResourceId kId = 128;
  test::TempFolder folder;
  test::ScriptedUser user{{320, 240}};
};

TEST_F(UiResourcesTest, MenuIsReadWholeOrNotAtAll) {
  // Numbers are little-endian. The flags fbffffff are 0xFFFFFFFB, with only bit 2 clear, so item 1
  // is enabled and item 2 is not. After each item's text come four bytes: Open has 'O' in the
  // second as its command key, Save has 0x12 in the third as its check mark. A single 0 ends the
  // list.
  const Bytes stored =
      Hex("8000 0000000000000000 fbffffff 04'File' 04'Open' 00'O'0000 04'Save' 00001201 00");
  // The prefixes run from no bytes at all to a menu that lacks only its closing 0, and each must
  // give null rather than a menu with fewer items.
  for (size_t size = 0; size < stored.size(); ++size) {
    Put("MENU"_cc, std::span(stored).first(size));
    EXPECT_EQ(TbxGetMenu(kId), nullptr) << size;
  }
  Put("MENU"_cc, stored);
  const Menu* menu = TbxGetMenu(kId);
  ASSERT_EQ(TbxCountMItems(menu), 2);
  EXPECT_EQ(menu->title, "File");
  EXPECT_EQ(TbxGetItemCmd(menu, 1), 'O');
  EXPECT_EQ(TbxGetItemMark(menu, 2), kCheckMarkChar);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
  EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
}

TEST_F(UiResourcesTest, DialogHasItsItemsAndItsOwnDefaultAndCancelButtons) {
  // The rectangle is 64, 64, 164, 260, the 8000 near the end is 128, the id of the item list, and
  // the last two numbers make item 2 the default button and item 3 the cancel button.
  Put("DLOG"_cc, Hex("4000 4000 a400 0401 0500 0100 0000 00000000 8000 02'Hi' 00 0200 0300"));
  // The leading 0200 is the count less one, so three items follow. The 01000000 in front of the
  // first one gives it its bold face; the buttons have zeros there. Text of odd length, as in
  // 'Yes', is followed by a padding byte.
  const Bytes items =
      Hex("0200 01000000 0400 0400 1400 c000 88 02'^0'"
          "     00000000 3000 0400 4c00 5000 04 03'Yes' 00"
          "     00000000 3000 6000 4c00 b000 04 02'No'");
  for (size_t size = 0; size < items.size(); ++size) {
    Put("DITL"_cc, std::span(items).first(size));
    EXPECT_EQ(TbxGetNewDialog(kId), nullptr) << size;
  }
  Put("DITL"_cc, items);
  const Window* dialog = TbxGetNewDialog(kId);
  ASSERT_EQ(TbxCountDialogItems(dialog), 3);
  EXPECT_EQ(dialog->title, "Hi");
  EXPECT_EQ(dialog->ContentRect(), (Rect{64, 64, 164, 260}));
  EXPECT_EQ(TbxGetDialogItem(dialog, 1).font.face, kFaceBold);
  // Item 1 is text whose type byte 88 has the disabled bit 0x80 set, so the click on it does not
  // end the first TbxModalDialog; Return does, with 2, and Escape ends the second with 3.
  user.ClickItem(1).Key(kReturnKey).Key(kEscapeKey);
  EXPECT_EQ(TbxModalDialog(), 2);
  EXPECT_EQ(TbxModalDialog(), 3);
}

TEST_F(UiResourcesTest, OnlyAPlainSampledSoundIsPlayed) {
  // The fields before the sound header take 20 bytes, which is the offset 14000000 given in the
  // command. The header announces 2 samples at 22050 (0x5622), and the head ends just before them,
  // so on its own it is a sound cut short.
  const Bytes head = Hex(
      "0100 0100 0500 80000000 0100 5180 0000 14000000 0000 0000 0000 0200 2256 0000"
      "0000 0000 0000 0000 3c00");
  Bytes sound = head;
  sound.insert(sound.end(), {0x70, 0x90});
  Bytes otherCommand = sound;
  // Byte 12 is the low byte of the command, so 0x8051 becomes 0x8050 while the samples stay whole.
  otherCommand[12] = 0x50;
  for (const Bytes& stored : {head, otherCommand, sound}) {
    Put("snd "_cc, stored, "Chime");
    PlaySoundResource("Chime", false);
  }
  ASSERT_EQ(user.Desktop().sounds.size(), 1u);
  EXPECT_EQ(user.Desktop().sounds[0].rate, 22050);
  EXPECT_EQ(user.Desktop().sounds[0].samples, (Bytes{0x70, 0x90}));

  // No resource bears this name, so it is taken as a file of the default folder and handed to the
  // desktop as a full path.
  PlaySoundResource("bell.wav", false);
  EXPECT_THAT(user.Desktop().soundFiles, testing::ElementsAre(folder / "bell.wav"));
}

// A cursor is 16 rows of image and 16 of mask, each two bytes with the highest bit leftmost,
// then its hot spot (v, h) in the file's order, kept within the 16 by 16 pixels of the image.
TEST_F(UiResourcesTest, ACursorHasItsRowsAndItsHotSpotWithinItsImage) {
  // Row 0 of the image is 8001, 30 empty rows follow, and c003 is the last row of the mask, so a
  // reader that miscounts the rows shows it at either end.
  std::string rows = "8001";
  for (int row = 1; row < 31; ++row) rows += " 0000";
  rows += " c003";
  const auto stored = [&](int16_t v, int16_t h) {
    ByteWriter writer(kNativeOrder);
    writer.Append(Hex(rows));
    writer.I16(v);
    writer.I16(h);
    return writer.Finish();
  };
  // The file has v before h, while Point lists h first: a stored (4, 3) is kept as {3, 4}. Out of
  // range, 16 and 300 become 15 and -1 becomes 0.
  struct Case {
    int16_t v, h;
    Point kept;
  } const cases[] = {{4, 3, {3, 4}},    {15, 15, {15, 15}}, {16, 16, {15, 15}},
                     {16, 2, {2, 15}}, {-1, 300, {15, 0}}};
  ResourceId id = kId;
  for (const Case& c : cases) {
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(stored(c.v, c.h)), "CURS"_cc, ++id), kNoErr);
    const Cursor* cursor = TbxGetCursor(id);
    ASSERT_NE(cursor, nullptr) << c.v << ", " << c.h;
    EXPECT_EQ(cursor->shape, CursorShape::kOwnImage);
    EXPECT_EQ(cursor->image[0], 0x8001);
    EXPECT_EQ(cursor->mask[15], 0xC003);
    EXPECT_EQ(cursor->hotSpot, c.kept) << c.v << ", " << c.h;
  }
  const Bytes cut = stored(0, 0);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(std::span(cut).first(cut.size() - 1)), "CURS"_cc, ++id),
            kNoErr);
  EXPECT_EQ(TbxGetCursor(id), nullptr) << "a byte short";
}

// The rows are bytes, the highest bit of the first leftmost, in a file of either order; the hot
// spot's two numbers are in the order of the file that holds the cursor.
TEST_F(UiResourcesTest, ACursorOfEitherByteOrderHasTheSameRowsAndHotSpot) {
  Bytes rows;
  std::array<uint16_t, 16> image, mask;
  for (int row = 0; row < 16; ++row) {
    // The two bytes of a row differ, so a swap would show: row 0 is 0x8000 | 1 << 2 = 0x8004, and
    // swapped it would read 0x0480. The mask is the complement, so taking one plane for the other
    // shows too.
    image[row] = uint16_t(0x8000 >> row | (row + 1) << 2);
    mask[row] = uint16_t(~image[row]);
  }
  for (const auto& plane : {image, mask}) {
    for (const uint16_t bits : plane) rows.insert(rows.end(), {uint8_t(bits >> 8), uint8_t(bits)});
  }
  struct Case {
    ByteOrder order;
    const char* hotSpot;
    Point kept;
  } const cases[] = {{kNativeOrder, "0400 0300", {3, 4}},
                     {kNativeOrder, "1000 0200", {2, 15}},
                     {ByteOrder::kBig, "0004 0003", {3, 4}},
                     {ByteOrder::kBig, "0010 0002", {2, 15}}};
  ResourceId id = kId;
  for (const Case& c : cases) {
    // Each case has a file and an id of its own, since the files of earlier cases stay open until
    // the fixture closes them and must not answer for this one.
    const std::string name = "cursors" + std::to_string(++id) + ".rsr";
    ASSERT_EQ(TbxCreate(name, VolumeRef::kDefault), kNoErr);
    {
      OwnedFile opened(*TbxFSOpen(name, VolumeRef::kDefault, FilePermission::kReadWrite));
      ASSERT_EQ(ResourceFile::Format(opened.Get(), c.order), kNoErr);
      // Written as they stand, so that only the reading is tested.
      const auto file =
          *ResourceFile::Open(std::move(opened), [](auto, auto, auto) { return true; });
      Bytes stored = rows;
      const Bytes hotSpot = Hex(c.hotSpot);
      stored.insert(stored.end(), hotSpot.begin(), hotSpot.end());
      ASSERT_TRUE(file->Put("CURS"_cc, id, TbxNewHandleFrom(stored)));
      // The file is closed here before TbxOpenResFile opens it by name, so the cursor is read from
      // what was stored.
      ASSERT_EQ(file->Close(), kNoErr);
    }
    ASSERT_NE(TbxOpenResFile(name), kNoResFile);
    const Cursor* cursor = TbxGetCursor(id);
    ASSERT_NE(cursor, nullptr) << c.hotSpot;
    EXPECT_EQ(cursor->image, image) << c.hotSpot;
    EXPECT_EQ(cursor->mask, mask) << c.hotSpot;
    EXPECT_EQ(cursor->hotSpot, c.kept) << c.hotSpot;
  }
}

// The name has no slash, and the system's loader would find this C maths library in its own
// directories; null shows that a bare name does not reach them.
TEST(ModulesTest, NoSearchPathEverPicksALibrary) { EXPECT_EQ(LoadModule("libm.so.6"), nullptr); }

}  // namespace
}  // namespace zq
