// A picture shown on its object's background keeps its offset and its transfer mode in the trailer
// of its own data, so that both travel with the value. Dragging the picture moves it; a double
// click offers the eight modes as samples to choose from.

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/input/value_tracking.h"
#include "forms/bound_variable.h"
#include "forms/drawing/value_display.h"
#include "forms/drawing/value_painters.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "storage/records/record_buffer.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

// How far the mouse must move before the button's release no longer counts as a click.
constexpr int kDragSlop = 3;

constexpr StringItem kChooserTitle{15, 4};
constexpr Point kChooserCorner{100, 60};
constexpr int kToolBarAllowance = 30;
constexpr int kChooserWidth = 300;
constexpr int kChooserHeight = 140;
constexpr int kColumns = 4;
constexpr int kRows = 2;
constexpr int kColumnStep = 75;
constexpr int kRowStep = 60;
// Five less than the column step, which leaves a gap between the samples where a click chooses
// nothing.
constexpr int kCellWidth = 70;
// That of a modal window, which the process keeps in front of its others.
constexpr int kChooserWindowKind = 9;

// Where the picture of a field or a variable object lives, and how a changed one goes back.
class PictureValue {
 public:
  // Takes a copy of the picture's bytes. With no record, or a value that is not a picture, the
  // copy stays empty and Exists() is false.
  PictureValue(EntryState& state, DataObjectRecord& object) : state_(state), object_(object) {
    if (const FieldObjectRecord* field = object.AsField()) {
      field_ = LocateBoundField(LevelOf(state, state.CurrentArea()), *field);
      if (field_.descriptor && field_.record &&
          field_.descriptor->type == FieldType::kPicture) {
        const std::string stored =
            GetFieldValue(field_.fields, field_.record, field->fieldNumber).bytes;
        bytes_.assign(stored.begin(), stored.end());
      }
    } else if (const VariableObjectRecord* variable = object.AsVariable()) {
      const TypedValue value = FindBoundVariable(*variable).value;
      if (value.Is(ValueKind::kPicture)) bytes_.assign(value.AsBytes().begin(), value.AsBytes().end());
    }
  }

  // Only a picture with room for its header and its trailer can be placed.
  bool Exists() const { return bytes_.size() >= kPictureHeaderSize + kPictureTrailerSize; }
  PictureTrailer Trailer() const { return ReadHandleTrailer(bytes_); }
  // Changes the copy and writes the whole picture back at once. Draw() reads the field or variable
  // and not the copy, so without the store it would show the old place and mode.
  void SetTrailer(const PictureTrailer& trailer) {
    SetPictureTrailer(bytes_, trailer);
    Store();
  }

  void Draw() const {
    if (const FieldObjectRecord* field = object_.AsField()) {
      DrawFieldObjectValue(*field, field_.fields, field_.record, state_.currentObject);
    } else if (VariableObjectRecord* variable = object_.AsVariable()) {
      DrawVariableObjectValue(*variable, state_.currentObject);
    }
  }

  // The object and its record count as changed.
  void MarkChanged() const {
    object_.modified = true;
    // For a field of a numbered table the record is marked as well as the object.
    if (field_.record && field_.table > 0) {
      if (TableDescriptor* table = FindTableState(field_.table)) table->recordModified = true;
    }
  }

 private:
  void Store() const {
    if (const FieldObjectRecord* field = object_.AsField()) {
      if (field_.record) {
        SetFieldValue(field_.fields, *field_.record, field->fieldNumber,
                      FieldValue::Picture({reinterpret_cast<const char*>(bytes_.data()),
                                           bytes_.size()}));
      }
    } else if (const VariableObjectRecord* variable = object_.AsVariable()) {
      SetBoundVariable(*variable, TypedValue::Picture(bytes_));
    }
  }

  EntryState& state_;
  DataObjectRecord& object_;
  BoundField field_;
  Bytes bytes_;
};

// The common end of a drag and of a mode choice: the trailer is stored before the object's
// rectangle is invalidated, so the repaint finds the new place and mode.
void StorePictureTransferMode(PictureValue& picture, Point place, TransferMode mode,
                              const Rect& placed) {
  picture.SetTrailer({place, mode});
  TbxInvalRect(placed);
  picture.MarkChanged();
}

// False when the button came up before the mouse moved far enough to drag.
bool WaitForDrag(Point start) {
  // Movement along one axis is enough. From a start at h 100, v 50, a mouse at h 103 begins a
  // drag, while one at h 102, v 52 still counts as a click.
  while (TbxStillDown()) {
    const Point mouse = TbxGetMouse();
    if (std::abs(mouse.h - start.h) >= kDragSlop || std::abs(mouse.v - start.v) >= kDragSlop)
      return true;
  }
  return false;
}

void DragPicture(EntryState& state, PictureValue& picture, const Rect& placed, Point start) {
  // Keeps the moving picture inside its object and the window's content area.
  const ScopedClip clip(Region(placed.Intersection(state.contentRect)));
  PictureTrailer trailer = picture.Trailer();
  // The picture's own mode is set aside because the stored trailer holds the exclusive-or mode for
  // as long as the drag lasts; the final store puts it back.
  const TransferMode mode = trailer.mode;
  // Drawn twice at one place in this mode, the picture is gone again.
  trailer.mode = TransferMode::kSrcXor;
  picture.SetTrailer(trailer);
  // Counting from the click, and not from where the drag was noticed, carries the first few pixels
  // of movement into the first step.
  Point last = start;
  while (TbxStillDown()) {
    const Point mouse = TbxGetMouse();
    if (mouse == last) continue;
    picture.Draw();
    // The offset grows by the mouse's step: from 10, 10, a move of 3 across and -1 down gives 13
    // across and 9 down. The draw before this takes the picture off its old place and the draw
    // after shows it at the new one.
    trailer.place = trailer.place + (mouse - last);
    picture.SetTrailer(trailer);
    picture.Draw();
    last = mouse;
  }
  StorePictureTransferMode(picture, trailer.place, mode, placed);
}

void DrawChooserCell(int index, TransferMode current) {
  // Index 5 lies in column 1 of row 1, so its cell starts at left 75, top 60.
  const int left = index % kColumns * kColumnStep;
  const int top = index / kColumns * kRowStep;
  const Rect cell = Rect::FromSize({left, top}, kCellWidth, kRowStep);
  TbxForeColor(index == int(current) ? ClassicColour::kBlue : ClassicColour::kBlack);
  TbxPenPat(kBlackPattern);
  TbxPenMode(TransferMode::kPatCopy);
  TbxFrameRect(cell);
  TbxFillRect({top + 5, left + 10, top + 50, left + 60}, kDarkGrayPattern);
  // The stored modes count from 0 and the pattern modes from kPatCopy, so adding the index gives
  // the pattern mode that matches. The ovals reach below the gray block, which shows the mode over
  // both the block and the bare background.
  TbxPenMode(TransferMode(int(TransferMode::kPatCopy) + index));
  const Rect oval{top + 30, left + 15, top + 55, left + 40};
  TbxPaintOval(oval);
  TbxPenPat(kLightGrayPattern);
  TbxPaintOval(oval.Moved({30, 0}));
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
}

void DrawChooser(Window* chooser, TransferMode current) {
  const ScopedPort port(chooser);
  // Beginning the update clears the window's update region; without it the same update event would
  // keep coming back.
  TbxBeginUpdate(chooser);
  TbxEraseRect(chooser->portRect);
  for (int index = 0; index < kColumns * kRows; ++index) DrawChooserCell(index, current);
  TbxEndUpdate(chooser);
}

}  // namespace

// Finds the sample under a point in the chooser. At h 160, v 70 the column is 2 and the row 1,
// which gives mode 6; at h 72 the point is in the gap after the first column and gives none.
std::optional<TransferMode> TransferModeAt(Point local) {
  // Negative values must go first, since division rounds toward zero and would put h -10 in column
  // 0.
  if (local.h < 0 || local.v < 0 || local.v >= kRows * kRowStep) return std::nullopt;
  const int column = local.h / kColumnStep;
  if (column >= kColumns || local.h % kColumnStep >= kCellWidth) return std::nullopt;
  return TransferMode(local.v / kRowStep * kColumns + column);
}

// Runs its own event loop until a sample is chosen or the close box is used. `mode` is written
// only when the result is true.
bool ChooseTransferMode(EntryState& state, TransferMode& mode) {
  Point corner = kChooserCorner;
  if (gToolBarWindow) corner.v += kToolBarAllowance;
  Window* chooser = NewProgramWindow({.bounds = Rect::FromSize(corner, kChooserWidth, kChooserHeight),
                                      .title = GetIndexedString(kChooserTitle).ToString(),
                                      .definition = kRoundedWindow,
                                      .place = WindowPlace::InFront(),
                                      .hasCloseBox = true});
  if (!chooser) return false;
  chooser->windowKind = kChooserWindowKind;
  TbxBringToFront(chooser);
  std::optional<TransferMode> chosen;
  for (bool done = false; !done;) {
    CheckTimeSlice();
    EventRecord event;
    if (!GetProcessEvent(kEveryEvent, event)) continue;
    if (event.what == kUpdateEvent && event.window == chooser) {
      DrawChooser(chooser, mode);
    } else if (event.what == kMouseDown) {
      const WindowHit hit = TbxFindWindow(event.where);
      // Clicks outside the chooser are dropped here, which makes it act as a modal window.
      if (hit.window != chooser) continue;
      if (hit.part == WindowPart::kGoAway) done = TbxTrackGoAway(chooser, event.where);
      // After the close box this goes back to the loop's test, which ends with nothing chosen.
      if (hit.part != WindowPart::kContent) continue;
      chosen = TransferModeAt(chooser->ToLocal(event.where));
      done = chosen.has_value();
    }
  }
  TbxCloseWindow(chooser);
  if (state.window) {
    TbxSelectWindow(state.window);
    TbxSetPort(state.window);
  }
  // Picking the present mode counts as no change, so the caller does not mark the record as
  // modified.
  if (!chosen || *chosen == mode) return false;
  mode = *chosen;
  return true;
}

void AdjustPictureOnBackground(EntryState& state, DataObjectRecord& object, Point start) {
  const ScopedEntryWindow window(state);
  const Rect placed = ToWindowRect(object.rect);
  PictureValue picture(state, object);
  // With no picture to place, the click only has the object repainted.
  if (!picture.Exists() || PictureDisplayOf(object.text) != PictureDisplay::kPlaced) {
    TbxInvalRect(placed);
    return;
  }
  const Ticks now = TbxTickCount();
  // A click within the double-click time of the last one opens the chooser. The time is then
  // zeroed, so that a third quick click does not count as another double click.
  if (now - state.lastPictureClickTime <= TbxGetDblTime()) {
    state.lastPictureClickTime = 0;
    PictureTrailer trailer = picture.Trailer();
    if (ChooseTransferMode(state, trailer.mode))
      StorePictureTransferMode(picture, trailer.place, trailer.mode, placed);
    return;
  }
  state.lastPictureClickTime = now;
  if (WaitForDrag(start)) DragPicture(state, picture, placed, start);
}

}  // namespace zq
