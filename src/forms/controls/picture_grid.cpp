/*
 * Turns a format string into a picture grid, converts between cell numbers, rectangles and points,
 * and draws one cell. Parsing eats the string from the front, so the reads must follow the order
 * of the format. Drawing never cuts the picture up: it places the whole of it, enlarged so that
 * the wanted cell covers the target, and clips the rest away.
 */
#include "forms/controls/picture_grid.h"

#include "forms/controls/indicator_format.h"
#include "forms/drawing/pixel_effects.h"
#include "forms/library/picture_library.h"
#include "foundation/text/value_text.h"
#include "language/values/variables.h"
#include "platform/graphics/graphics.h"

namespace zq {
namespace {

constexpr int kSteppingBits = 31;
constexpr int kSpringsBackFlag = 32;
constexpr int kTransparentFlag = 64;
constexpr int kDisabledCellFlag = 128;

// Removes the item from the front of `format`, so each call reads the next one. The cast keeps the
// low 16 bits: 65537 becomes 1.
int16_t TakeNumber(std::string_view& format) {
  return static_cast<int16_t>(TextToLong(TakeFormatItem(format)));
}

// Returns a copy, so the grid owns its bytes whatever becomes of the resource or variable. A
// variable that holds anything but a picture gives empty bytes.
Bytes FindGridPicture(std::string_view reference) {
  const auto copy = [](ByteSpan bytes) { return Bytes(bytes.begin(), bytes.end()); };
  if (reference.empty()) return {};
  const auto number = static_cast<int16_t>(TextToLong(reference.substr(1)));
  if (reference[0] == ':') return copy(TbxGetPicture(number).Span());
  if (reference[0] == '?') return copy(GetStructurePicture(number).Span());

  const Str255 name = StripLeadingMarker(reference);
  const TypedValue value = name.View().starts_with(gRunTimePrefix)
                               ? FindVariable(name.View().substr(gRunTimePrefix.size()))
                               : FindVariableInProcess(name);
  return value.Is(ValueKind::kPicture) ? copy(value.AsBytes()) : Bytes();
}

struct Span {
  int start;
  int end;
};

// Part `index`, from 0. A single pixel too many is a closing border, which neighbours share.
Span PartOf(Span whole, int index, int count, int gap) {
  // With 10 pixels in 3 parts the remainder is 1, so 9 are shared out: part 0 is 0 to 4 and part 1
  // is 3 to 7, both covering pixel 3.
  const int border = (whole.end - whole.start) % count == 1 ? 1 : 0;
  const int end = whole.end - border;
  int start = whole.start;
  for (int before = 0; before < index; ++before) start += (end - start) / (count - before) + gap;
  return {start, start + (end - start) / (count - index) + border};
}

// Dividing what is left by the parts that are left spreads the remainder. For 0 to 10 in 3 parts
// the boundaries are 3 and 6, so place 3 gives 0 and 4 gives 1. The last part is never tested; it
// takes whatever remains.
int PartAt(Span whole, int count, int place) {
  int index = 0;
  for (int boundary = whole.start; index < count - 1; ++index) {
    boundary += (whole.end - boundary) / (count - index);
    if (place <= boundary) break;
  }
  return index;
}

// Where the whole picture must lie so that `cell` of it covers `target`.
Span Magnified(Span whole, Span cell, Span target) {
  // Multiplies in 64 bits before dividing. Whole 0 to 40, cell 10 to 20 and target 100 to 150 give
  // 50 to 250. The cell must not be empty, or this divides by zero.
  const auto scaled = [&](int64_t length) {
    constexpr int64_t kFarthest = 1 << 24;
    return static_cast<int>(std::clamp(
        length * (target.end - target.start) / (cell.end - cell.start), -kFarthest, kFarthest));
  };
  return {target.start - scaled(cell.start - whole.start),
          target.end + scaled(whole.end - cell.end)};
}

Span Across(const Rect& rect) { return {rect.left, rect.right}; }
Span Down(const Rect& rect) { return {rect.top, rect.bottom}; }
Rect RectOf(Span across, Span down) { return {down.start, across.start, down.end, across.end}; }

}  // namespace

PictureGrid ParsePictureGrid(std::string_view format, GridSpacing spacing) {
  PictureGrid grid;
  grid.columns = std::max<int>(TakeNumber(format), 0);
  grid.rows = std::max<int>(TakeNumber(format), 0);
  grid.picture = FindGridPicture(TakeFormatItem(format));
  // Braces evaluate from left to right, which keeps the two reads in order; function arguments
  // would not promise that.
  if (spacing == GridSpacing::kGiven) grid.spacing = {TakeNumber(format), TakeNumber(format)};
  const int flags = TakeNumber(format);
  // The low bits are one number, the others single flags: 34 is stepping 2 plus springing back.
  grid.stepping = PictureStepping(flags & kSteppingBits);
  grid.springsBack = flags & kSpringsBackFlag;
  grid.transparent = flags & kTransparentFlag;
  grid.lastCellIsDisabled = flags & kDisabledCellFlag;
  return grid;
}

std::optional<Rect> GetGridCellRect(const Rect& frame, int cell, int columns, int rows, Point gap) {
  // Also keeps the divisions below from meeting a zero count. Cell 5 of 3 columns has index 4:
  // column 1, row 1, both from 0.
  if (columns < 1 || rows < 1 || cell < 1 || cell > columns * rows) return std::nullopt;
  return RectOf(PartOf(Across(frame), (cell - 1) % columns, columns, gap.h),
                PartOf(Down(frame), (cell - 1) / columns, rows, gap.v));
}

int CellFromPoint(const Rect& rect, int columns, int rows, int outside, Point point) {
  if (columns < 1 || rows < 1 || !rect.Contains(point)) return outside;
  return 1 + PartAt(Down(rect), rows, point.v) * columns + PartAt(Across(rect), columns, point.h);
}

void DrawPictureGridCell(const PictureGrid& grid, const Rect& rect, int cell, bool dimmed) {
  const Rect frame = PictureFrame(grid.picture).MovedTo({});
  const std::optional<Rect> part = GetGridCellRect(frame, cell, grid.columns, grid.rows);
  // Guards the division in Magnified against a cell without width or height.
  if (!part || part->IsEmpty()) return;
  const ScopedClipWithin clip(rect);
  DrawPictureWithProcs(grid.picture,
                       RectOf(Magnified(Across(frame), Across(*part), Across(rect)),
                              Magnified(Down(frame), Down(*part), Down(rect))),
                       grid.transparent);
  if (!dimmed) return;
  const ScopedPen pen({.mode = TransferMode::kNotPatBic, .pattern = kGrayPattern});
  TbxPaintRect(rect);
}

}  // namespace zq
