#include "formruntime/entry/display/page_drawing.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/event_masks.h"
#include "formruntime/entry/methods/object_methods.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/record_sync.h"
#include "forms/drawing/form_drawing.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "shell/offscreen.h"
#include "shell/process/process.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"

namespace zq {
namespace {

constexpr int kRowMarkerSize = 16;

// Makes the record at a place of the table's selection its current one for a scope. The record
// that was current is put aside as it is, so drawing neither saves nor loses what has been entered.
class ScopedSelectedRecord : Pinned {
 public:
  ScopedSelectedRecord(int table, int row)
      : table_(table), positionBefore_(std::exchange(CurrentSelection(table).position, row)) {
    const int32_t number = GetSelectedRecord(row, table);
    if (!CurrentRecordOf(table) || TableState(table).currentRecordNumber != number) {
      aside_ = SaveCurrentRecordState(table);
      // Others point at the record, so it is the copy that the load frees.
      std::swap(aside_->record, TableState(table).currentRecordBuffer);
      IgnoreError(LoadCurrentRecord(number, table));  // reported; the row stays empty
    }
  }

  ~ScopedSelectedRecord() {
    if (aside_) RestoreCurrentRecordState(table_, *std::move(aside_));
    CurrentSelection(table_).position = positionBefore_;
  }

 private:
  const int table_;
  const int32_t positionBefore_;
  std::optional<CurrentRecordState> aside_;
};

// Makes a row's record the current one of its table or subtable for a scope, as above.
class ScopedRowRecord : Pinned {
 public:
  ScopedRowRecord(EntryState& state, SubformArea& area, int row)
      : state_(state), area_(area), rowBefore_(area.currentRow), recordBefore_(area.currentRecord) {
    area.IsSubtable() ? SelectSubrecord(row) : LoadRelatedRecord(row);
  }

  ~ScopedRowRecord() {
    area_.currentRow = rowBefore_;
    area_.IsSubtable() ? RestoreSubrecord() : RestoreRelatedRecord();
  }

 private:
  void SelectSubrecord(int row) {
    subrecordBefore_ = CurrentSubrecord(state_.tableFields, area_.SubtableField());
    area_.currentRecord = NthSubrecord(state_, *area_.object, row);
    SetCurrentSubrecord(state_.tableFields, area_.SubtableField(), area_.currentRecord);
  }

  void RestoreSubrecord() {
    const auto ifPresent = [this](RecordBuffer* subrecord) {
      return IsSubrecordInList(state_, *area_.object, subrecord) ? subrecord : nullptr;
    };
    area_.currentRecord = ifPresent(recordBefore_);
    SetCurrentSubrecord(state_.tableFields, area_.SubtableField(), ifPresent(subrecordBefore_));
  }

  void LoadRelatedRecord(int row) {
    const int table = area_.RelatedTable();
    selected_.emplace(table, row);
    area_.currentRow = row;
    area_.currentRecord = CurrentRecordOf(table);
  }

  void RestoreRelatedRecord() {
    const int table = area_.RelatedTable();
    selected_.reset();
    area_.currentRecord = recordBefore_ ? CurrentRecordOf(table) : nullptr;
    area_.recordStamp = RecordStampOf(table);
  }

  EntryState& state_;
  SubformArea& area_;
  const int rowBefore_;
  RecordBuffer* const recordBefore_;
  RecordBuffer* subrecordBefore_ = nullptr;
  std::optional<ScopedSelectedRecord> selected_;
};

void RunRowDisplayMethods(EntryState& state, SubformArea& area) {
  const bool tableMethod = gTableAccess.tableMethodsEnabled && area.tableMethodCode.methodId != 0;
  const bool formMethod =
      area.formMethodCode.methodId != 0 && FormWantsEvent(area.form.get(), FormEvent::kDisplayRow);
  if (!tableMethod && !formMethod) return;

  gLanguageError = kNoErr;
  SnapshotRecordState(state, MethodRun::kNested);
  {
    const ScopedEntryWindow window(state);
    const ScopedMember inFormEvent(state.activity, EntryActivity::kInFormEvent);
    const ScopedMember inRowEvent(state.activity, EntryActivity::kInRowEvent);
    const ScopedRelation relation(area.SubtableField());
    const int table = area.IsSubtable() ? -state.tableNumber : area.RelatedTable();
    const auto run = [&](const MethodCode& method) {
      RunMethod(method, {area.subtableFields, area.currentRecord, table}, FormEvent::kDisplayRow);
      area.currentRecord = area.IsSubtable()
                               ? CurrentSubrecord(state.tableFields, area.SubtableField())
                               : CurrentRecordOf(table);
    };
    if (tableMethod) run(area.tableMethodCode);
    if (formMethod) run(area.formMethodCode);
  }
  SyncEntryWithRecord(state, MethodRun::kNested);
}

// The part of the subform's form that lies in `zone` when the form's corner is at `origin`.
void DrawZone(const SubformArea& area, const Rect& zone, Point origin,
              const RecordBuffer* record = nullptr) {
  const ScopedDrawingLevel drawing;
  TbxSetClip(TbxGetClip().Intersection(zone));
  if (TbxGetClip().IsEmpty()) return;
  SetFormOffset(origin);
  gCurrentProcess->drawingRect = zone;
  const ScopedOffscreenDrawing offscreen(zone);
  DrawFormObjects(area.formObjects, {.fields = area.subtableFields,
                                     .record = record,
                                     .values = record != nullptr,
                                     .backgroundLook = area.form->lookNumber});
}

void DrawPageObjects(const EntryState& state, const Rect& visible) {
  const ScopedClip clip;
  ExcludeControlRects(state);
  const ScopedOffscreenDrawing offscreen(visible);
  if (state.fieldValueMode) {
    return PrintFormObjects(state.pageObjects, state.tableFields, state.fieldValues, true);
  }
  DrawFormObjects(state.pageObjects, {.fields = state.tableFields,
                                      .record = state.recordHandle,
                                      .backgroundLook = state.formRecord->lookNumber,
                                      .currentObject = state.currentObject});
}

// A selection listed in the table's output form: the header once, then the objects of the detail
// band once for each selected record from the first that the list is scrolled to, from the band's
// place down, then the footer after the last row. Each part is drawn within its own zone of the
// window, so that rows scrolled up never cover the header.
void DrawListPage(EntryState& state) {
  const Rect visible = state.window->visRgn.Bounds().Intersection(state.contentRect);
  if (visible.IsEmpty()) return;
  const int bandTop = state.listBandTop;
  const int rowHeight = state.listBandBottom - state.listBandTop;
  std::vector<FormObjectRecord*> header, row, footer;
  for (FormObjectRecord* object : state.pageObjects) {
    if (object->rect.bottom <= bandTop) {
      header.push_back(object);
    } else if (object->rect.top >= state.listBandBottom) {
      footer.push_back(object);
    } else {
      row.push_back(object);
    }
  }
  const ScopedDrawingLevel drawing;
  const auto draw = [&](FormObjectSpan objects, int shift, int top, int bottom,
                        const RecordBuffer* record) {
    const Rect zone = Rect{top, visible.left, bottom, visible.right}.Intersection(visible);
    if (zone.IsEmpty()) return;
    const ScopedClip clip(zone);
    ExcludeControlRects(state);
    SetFormOffset({-state.drawOffset.h, shift});
    gCurrentProcess->drawingRect = zone;
    const ScopedOffscreenDrawing offscreen(zone);
    DrawFormObjects(objects, {.fields = state.tableFields,
                              .record = record,
                              .backgroundLook = state.formRecord->lookNumber});
  };

  draw(header, 0, visible.top, bandTop, nullptr);
  const int table = state.tableNumber;
  const int count = SelectionCount(table);
  const int first = state.listFirstRow;
  int rows = 0;  // shown
  for (; first + rows < count && bandTop + rows * rowHeight < visible.bottom; ++rows) {
    const ScopedSelectedRecord current(table, first + rows);
    const int top = bandTop + rows * rowHeight;
    draw(row, rows * rowHeight, top, top + rowHeight, CurrentRecordOf(table));
  }
  const int shown = std::max(rows, 1);
  draw(footer, (shown - 1) * rowHeight, bandTop + shown * rowHeight, visible.bottom, nullptr);
}

}  // namespace

void DrawFormPage(EntryState& state) {
  if (state.listMode && state.listBandBottom > state.listBandTop) return DrawListPage(state);
  const Rect visible = state.window->visRgn.Bounds().Intersection(state.FormArea());
  if (visible.IsEmpty()) return;
  const ScopedDrawingLevel drawing;
  SetFormOffset(-state.drawOffset);
  gCurrentProcess->drawingRect = visible;
  DrawPageObjects(state, visible);
  for (SubformArea& area : state.subformAreas) {
    if (state.ToWindow(area.object->rect).Intersects(visible)) DrawIncludedSubform(state, area);
  }
  if (state.rowMarkerShown) DrawSubformRowMarker(state);
}

void DrawIncludedSubform(EntryState& state, SubformArea& area) {
  const ScopedMember hold(state.activity, EntryActivity::kUpdateHold);
  const Rect frame = state.ToWindow(area.object->rect);
  const ScopedClip clip(frame.Intersection(state.contentRect));
  if (!area.IsSubtable() && EntryProcess().tablesInEntry[area.RelatedTable()]) {
    return TbxEraseRect(frame);
  }

  const Rect rows = area.RowsRect(frame);
  DrawZone(area, {frame.top, frame.left, rows.top, frame.right}, frame.TopLeft());
  DrawZone(area, {rows.bottom, frame.left, frame.bottom, frame.right},
           {frame.left, rows.bottom - area.rowHeight - area.headerHeight});
  for (int row = area.firstRow; !area.RowBand(frame, row).IsEmpty(); ++row) {
    DrawSubformRow(state, area, row);
  }
}

void DrawSubformRow(EntryState& state, SubformArea& area, int row) {
  const Rect frame = state.ToWindow(area.object->rect);
  const Rect band = area.RowBand(frame, row).Intersection(state.contentRect);
  if (!state.window->visRgn.Intersects(band)) return;
  const ScopedClip clip(band);
  const Point origin = area.RowOrigin(frame, row);
  if (row >= CountSubformRows(state, area)) return DrawZone(area, band, origin);

  const ScopedRowRecord current(state, area, row);
  if (area.currentRecord) {
    ClearEntryModifiedMarks(state, area.currentRecord);
    RunRowDisplayMethods(state, area);
  }
  TbxClipRect(band);
  DrawZone(area, band, origin, area.currentRecord);
  if (area.selectedRow == row + 1 && (area.object->flags & kSubformDisplayOnly))
    TbxInvertRect(band);
}

void DrawSubformRowMarker(EntryState& state) {
  if (!state.currentSubform) return;
  const Point corner = state.ToWindow(state.currentSubform->rect).TopLeft();
  const Rect square =
      Rect::FromSize(corner - Point{kRowMarkerSize, 0}, kRowMarkerSize, kRowMarkerSize);
  const ScopedClip clip(square.Intersection(state.contentRect));
  const Rect arrow = square.Inset(4, 3);
  TbxInvertPoly({{arrow.TopLeft(), {arrow.right, arrow.Centre().v}, {arrow.left, arrow.bottom}}});
}

void ExcludeControlRects(const EntryState& state) {
  Region clip = TbxGetClip();
  for (const auto& control : state.window->controls) {
    if (control->visible) clip = clip.Difference(control->rect);
  }
  TbxSetClip(std::move(clip));
}

}  // namespace zq
