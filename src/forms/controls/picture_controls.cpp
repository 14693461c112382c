/*
 * Runs pop-up menus and buttons whose faces are cells of one picture, with the variable's number
 * selecting the cell. Cells count from 1; a pop-up's number is the cell itself, while a button's
 * is a frame counted from 0, so drawing adds 1. A pop-up click shows the whole picture as a menu
 * through PictureMenuDefProc. A button click steps through frames with NextFrame while the mouse
 * is held, and writes the variable only after the release.
 */
#include "forms/controls/picture_controls.h"

#include "forms/controls/numeric_state.h"
#include "forms/controls/picture_grid.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/pixel_effects.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "shell/offscreen.h"

namespace zq {
namespace {

// A pop-up menu's variable holds the cell, and a button's the cell less one.
GridSpacing SpacingOf(const VariableObjectRecord& object) {
  return object.Is(VariableObjectKind::kPicturePopup) ? GridSpacing::kGiven : GridSpacing::kAbsent;
}

int StateOf(const BoundVariable& variable) {
  return static_cast<int16_t>(ControlNumberOf(variable.value));
}

void DrawPictureGridObject(const VariableObjectRecord& object, const Rect& rect, int cellOfZero) {
  const BoundVariable variable = FindBoundVariable(object);
  const PictureGrid grid = ParsePictureGrid(object.text, SpacingOf(object));
  // A grid with its own cell for the disabled state shows that cell undimmed; other grids pass the
  // disabled flag along with the current cell.
  if (variable.disabled && grid.lastCellIsDisabled)
    return DrawPictureGridCell(grid, rect, grid.CellCount(), false);
  DrawPictureGridCell(grid, rect, StateOf(variable) + cellOfZero, variable.disabled);
}

// The whole picture as a menu whose items are its cells.
class PictureMenuDefProc : public MenuDefinition {
 public:
  // The grid is held by reference and must outlive the definition.
  PictureMenuDefProc(const PictureGrid& grid, int currentCell)
      : grid_(grid), currentCell_(currentCell) {}

  Point Size(const Menu&) override {
    // The spacing becomes a margin on all four sides: a picture of 100 by 60 with spacing 4 and 3
    // needs 108 by 66. Draw insets by the same amounts to find the picture again.
    const Rect frame = PictureFrame(grid_.picture).Inset(-grid_.spacing.h, -grid_.spacing.v);
    return {frame.Width(), frame.Height()};
  }

  int ItemAt(const Menu&, const Rect& rect, Point point) override {
    return CellFromPoint(rect, grid_.columns, grid_.rows, 0, point);
  }

  void Draw(const Menu&, const Rect& rect, int hilitedItem) override {
    const Rect picture = rect.Inset(grid_.spacing.h, grid_.spacing.v);
    const auto frameCell = [&](int cell, int growth, int penSize, const Pattern& pattern) {
      const ScopedPen pen({.size = {penSize, penSize}, .pattern = pattern});
      // A cell number without a rectangle in the grid gets no frame.
      if (const auto part = GetGridCellRect(picture, cell, grid_.columns, grid_.rows))
        TbxFrameRect(part->Inset(-growth));
    };
    const ScopedClipWithin clip(rect);
    TbxEraseRect(rect);
    DrawPictureWithProcs(grid_.picture, picture, grid_.transparent);
    frameCell(currentCell_, 1, 2, kGrayPattern);
    // The white ring reaches two pixels outside the cell, and the black line runs just beyond it.
    // Both come after the picture, which would otherwise cover them.
    frameCell(hilitedItem, 2, 3, kWhitePattern);
    frameCell(hilitedItem, 3, 1, kBlackPattern);
  }

 private:
  const PictureGrid& grid_;
  const int currentCell_;
};

int ChooseCell(const PictureGrid& grid, int currentCell, Point global) {
  constexpr int kFirstMenuId = 2578;
  // Takes the first id that no existing menu uses.
  int id = kFirstMenuId;
  while (TbxGetMenuHandle(id)) ++id;
  PictureMenuDefProc definition(grid, currentCell);
  Menu* menu = TbxNewMenu(id, {});
  // The definition lives on this function's stack, so the menu has to be disposed of before
  // returning.
  menu->definition = &definition;
  TbxInsertMenu(menu, kAsSubmenu);
  // The layer keeps the menu on the screen.
  const int cell = TbxPopUpMenuSelect(menu, global.v + 2, global.h + 2, 0).item;
  TbxDeleteMenu(id);
  TbxDisposeMenu(menu);
  return cell;
}

// The frame that a picture button moves to while the mouse is held inside it.
int NextFrame(const PictureGrid& grid, int start, int shown, int step) {
  // The cell for the disabled state is no frame: five cells with such a last one give frames 0 to
  // 3. At least one frame is assumed, which keeps the clamp's upper bound from falling below 0.
  const int frames = std::max(grid.CellCount() - grid.lastCellIsDisabled, 1);
  // Two frames toggle from the starting one, so holding the mouse longer does not flip them again.
  if (frames == 2) return start == 0;
  switch (grid.stepping) {
    case PictureStepping::kRepeatToEnd: return std::clamp(shown + step, 0, frames - 1);
    case PictureStepping::kRepeatAround:
      // With four frames, 3 steps forward to 0, and 0 steps back to 3.
      return shown + step >= frames ? 0 : shown + step < 0 ? frames - 1 : shown + step;
  }
  // Other steppings count from `start`, not from `shown`, so a held button moves by a single frame
  // only.
  return std::clamp(start + step, 0, frames - 1);
}

}  // namespace

void DrawPicturePopupValue(const VariableObjectRecord& object, const Rect& rect) {
  DrawPictureGridObject(object, rect, 0);
}

void DrawPictureButtonValue(const VariableObjectRecord& object, const Rect& rect) {
  DrawPictureGridObject(object, rect, 1);
}

void DrawPictureGridPreview(const VariableObjectRecord& object, const Rect& rect) {
  DrawPictureGridCell(ParsePictureGrid(object.text, SpacingOf(object)), rect, 1, false);
}

bool HandlePicturePopupClick(const VariableObjectRecord& object, const EventRecord& event) {
  const BoundVariable variable = FindBoundVariable(object);
  const PictureGrid grid = ParsePictureGrid(object.text, GridSpacing::kGiven);
  if (grid.picture.empty() || variable.disabled) return false;
  const int cell = ChooseCell(grid, StateOf(variable), event.where);
  // Choosing the current cell again stores and redraws nothing, yet still counts as a choice in
  // the result.
  if (cell != 0 && cell != StateOf(variable)) {
    StoreControlNumber(object, cell);
    TbxInvalRect(ToWindowRect(object.rect));
  }
  return cell != 0;
}

bool HandlePictureButtonClick(const VariableObjectRecord& object, const EventRecord& event,
                              int16_t formLookNumber) {
  constexpr Ticks kStepInterval = 8;
  const BoundVariable variable = FindBoundVariable(object);
  const PictureGrid grid = ParsePictureGrid(object.text, GridSpacing::kAbsent);
  if (grid.picture.empty() || variable.disabled) return false;

  const Rect rect = ToWindowRect(object.rect);
  const int start = StateOf(variable);
  const int step = event.Has(kShiftKey) ? -1 : 1;
  int shown = start;
  const auto show = [&](int frame) {
    // Records the new frame and draws only if it differs from the one on display.
    if (std::exchange(shown, frame) == frame) return;
    // The background and the cell are both drawn while this object lives, as the look frame has to
    // be painted before the cell that lies on it.
    const ScopedOffscreenDrawing offscreen(rect);
    DrawLookFrame(rect, LookProcForNumber(formLookNumber));
    DrawPictureGridCell(grid, rect, frame + 1, false);
  };

  // The press itself counts, however short it was.
  show(NextFrame(grid, start, shown, step));
  for (Ticks lastStep = TbxTickCount(); TbxStillDown();) {
    if (!rect.Contains(TbxGetMouse())) {
      // Outside the button the starting frame returns, so a release there ends with `shown` equal
      // to `start` and changes nothing.
      show(start);
    } else if (TbxTickCount() - lastStep >= kStepInterval) {
      show(NextFrame(grid, start, shown, step));
      lastStep = TbxTickCount();
    }
  }
  // This also covers a press that could not move, such as one on the last frame of a grid that
  // does not wrap.
  if (shown == start) return false;
  // This call sets `shown` to 0 as well, so the variable receives 0 and the click is reported by
  // the return value.
  if (grid.springsBack) show(0);
  StoreControlNumber(object, shown);
  return true;
}

}  // namespace zq
