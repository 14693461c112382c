/*
 * Keeps the program's cursor, an override and a hide count in gCursor, and sends the outcome to
 * the frame's backend when one of them changes what should show. An override hides the program's
 * cursor without losing it, and the hide count applies to both. TbxGetCursor supplies cursors but
 * does not set them.
 */
#include "platform/ui/cursors.h"

#include <map>

#include "platform/backends/backend.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/ui/internal/layer.h"

namespace zq {
namespace {

constexpr Cursor kDesktopCursors[] = {{CursorShape::kArrow},
                                      {CursorShape::kIBeam},
                                      {CursorShape::kCross},
                                      {CursorShape::kPlus},
                                      {CursorShape::kWatch}};

struct CursorState {
  Cursor program;
  std::optional<CursorShape> overridden;
  int hideCount = 0;
};
CursorState gCursor;

void ShowCursorOnDesktop() {
  Backend* backend = layer::FrameBackend();
  if (!backend) return;
  backend->SetCursor(gCursor.overridden ? Cursor{*gCursor.overridden} : gCursor.program,
                     gCursor.hideCount == 0);
}

// 'CURS': 16 rows of image and 16 of mask, two bytes each with the highest bit of the first
// leftmost, then the hot spot (v, h), which the loading of a big-endian file has turned already.
std::optional<Cursor> DecodeCursor(ByteSpan bytes) {
  ByteReader reader(bytes, kNativeOrder);
  Cursor cursor{CursorShape::kOwnImage};
  for (auto* rows : {&cursor.image, &cursor.mask}) {
    // On a little-endian machine the bytes 0x80 0x01 are read as 0x0180 and swapped to 0x8001,
    // which puts the first byte's highest bit leftmost.
    for (uint16_t& row : *rows) row = SwapBytes(reader.U16());
  }
  cursor.hotSpot.v = reader.I16();
  cursor.hotSpot.h = reader.I16();
  // Keeps a stray hot spot within the 16 by 16 image.
  cursor.hotSpot = Rect{0, 0, 16, 16}.Pin(cursor.hotSpot);
  return reader.Ok() ? std::optional(cursor) : std::nullopt;
}

}  // namespace

namespace layer {

void SetCursor(const Cursor& cursor) {
  if (std::exchange(gCursor.program, cursor) != cursor) ShowCursorOnDesktop();
}

const Cursor& ProgramCursor() { return gCursor.program; }

void OverrideCursor(std::optional<CursorShape> shape) {
  if (std::exchange(gCursor.overridden, shape) != shape) ShowCursorOnDesktop();
}

// Resets the state alone; the backend is not told.
void ResetCursor() { gCursor = {}; }

}  // namespace layer

const Cursor* TbxGetCursor(int id) {
  if (id >= 0 && id < int(std::size(kDesktopCursors))) return &kDesktopCursors[id];
  static std::map<int, Cursor> loaded;
  const std::optional<Cursor> cursor = DecodeCursor(TbxGetResource("CURS"_cc, id).Span());
  // Entries of a std::map do not move, so pointers given out earlier stay valid as others are
  // loaded. Loading an id again overwrites its entry in place.
  return cursor ? &(loaded[id] = *cursor) : nullptr;
}

void TbxInitCursor() {
  // An override stays in force through this.
  gCursor.program = kArrowCursor;
  gCursor.hideCount = 0;
  ShowCursorOnDesktop();
}

void TbxHideCursor() {
  if (gCursor.hideCount++ == 0) ShowCursorOnDesktop();
}

void TbxShowCursor() {
  // A call too many is ignored, so the count cannot fall below 0 and cancel a later hide.
  if (gCursor.hideCount > 0 && --gCursor.hideCount == 0) ShowCursorOnDesktop();
}

}  // namespace zq
