/*
 * Checks that DecodeCustSettings takes the listed members from fixed places in an 88-byte
 * resource, by decoding bytes that count upwards and comparing each member with the value its
 * offset must give.
 */
#include "foundation/settings/cust_settings.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Each byte holds its own offset, so every member shows which two or four bytes it was read from.
TEST(CustSettings, EachMemberIsReadFromItsOwnOffset) {
  Bytes resource(88);
  for (size_t at = 0; at < resource.size(); ++at) resource[at] = uint8_t(at);
  // The low byte comes first, so the word at 20 is made of 0x14 and 0x15 and must read 0x1514.
  const auto word = [](int at) { return int16_t((at + 1) << 8 | at); };
  const CustSettings cust = DecodeCustSettings(resource);

  const std::pair<int, int> words[] = {
      {cust.menusWhilePrinting, 0},
      {cust.trackMenusWhileBusy, 2},
      {cust.showsBusyCursor, 4},
      {cust.addRowKey.character, 6},
      {int16_t(cust.addRowKey.modifiers), 8},
      {cust.acceptKey.character, 10},
      {int16_t(cust.acceptKey.modifiers), 12},
      {cust.cancelKey.character, 14},
      {int16_t(cust.cancelKey.modifiers), 16},
      {cust.scriptNumberMode, 20},
      {cust.pageOffsetH, 22},
      {cust.pageOffsetV, 24},
      {cust.sortSetting, 54},
      {cust.minimumLineHeight, 60},
      {cust.usesShortDates, 62},
      {cust.keepsPictureBackground, 68},
      {cust.lineUnit, 72},
      {cust.lineMultiplier, 74},
      {cust.noiseDigits, 78},
      {cust.zoneSizeUnits, 82},
      {cust.memoryBlockCount, 84},
      {cust.memorySizeKb, 86},
  };
  for (const auto& [value, at] : words) EXPECT_EQ(value, word(at)) << "offset " << at;
  // Four bytes from offset 40, 0x28 to 0x2B, lowest first; the next member takes the four from 44.
  EXPECT_EQ(cust.userStackSize, 0x2B2A2928);
  EXPECT_EQ(cust.memoryAmount, 0x2F2E2D2C);
}

}  // namespace
}  // namespace zq
