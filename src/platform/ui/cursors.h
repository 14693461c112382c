#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/geometry.h"

namespace zq {

// The ids of the cursors that the desktop supplies.
inline constexpr int kArrowCursorId = 0;
inline constexpr int kIBeamCursorId = 1;
inline constexpr int kCrossCursorId = 2;
inline constexpr int kPlusCursorId = 3;
inline constexpr int kWatchCursorId = 4;

enum class CursorShape : uint8_t {
  kArrow,
  kIBeam,
  kCross,
  kPlus,
  kWatch,
  kSizeHorizontal,
  kSizeVertical,
  kSizeFalling,  // from top left to bottom right
  kSizeRising,
  kOwnImage,
};

// The default is the arrow. An image of its own is 16 rows of 16 bits, the highest bit leftmost.
struct Cursor {
  bool operator==(const Cursor&) const = default;

  CursorShape shape = CursorShape::kArrow;
  std::array<uint16_t, 16> image{};
  std::array<uint16_t, 16> mask{};
  Point hotSpot;
};

inline constexpr Cursor kArrowCursor{};

// A cursor of the desktop, else a 'CURS' resource, else null. It lasts as long as the program.
const Cursor* TbxGetCursor(int id);
void TbxSetCursor(const Cursor& cursor);
void TbxInitCursor();  // a visible arrow
// These two nest.
// Nothing here calls this: nothing hides the cursor; the animated cursor only shows it again.
void TbxHideCursor();
void TbxShowCursor();

}  // namespace zq
