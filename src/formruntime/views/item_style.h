#pragma once

#include <optional>

#include "platform/memory/bytes.h"

// The text style of a view's items: one 'Item' resource with the empty name, the same for every
// item. Stored as 22 bytes:
//
//   0 font (-1: the default)   2 size (-1: the default)   4 face   5 unused
//   6 longA   8 wordA   10 justification   12 longB   14 longC   16 wordB   18 wordC   20 userWord
//
// The long fields are stored as 16-bit signed numbers and widened.

namespace zq::views {

struct ItemStyle {
  int16_t font = 0;
  int16_t textSize = 0;
  int16_t wordA = -1;
  int32_t longA = 0;
  uint8_t face = 0;
  int16_t justification = 0;
  int32_t longB = 0;
  int32_t longC = 0;
  bool wordAPositive = false;
  int16_t wordB = -1;
  int16_t wordC = -1;
  int16_t userWord = 0;
};

inline constexpr size_t kItemStyleSize = 22;

// With the default font and size of the moment.
ItemStyle DefaultItemStyle();
// Nothing when the record is short.
std::optional<ItemStyle> DecodeItemStyle(ByteSpan bytes, ByteOrder order);
// The view's style resource, or the defaults without one.
std::optional<ItemStyle> LoadItemStyle();

}  // namespace zq::views
