/*
 * Draws the page of an entry's form: a listed selection zone by zone, or else the page's objects,
 * then its subforms and the row marker. For each piece the clip is narrowed, the form offset and
 * the process's drawingRect are set, and the objects are drawn through an offscreen for that
 * rectangle. A subform row first makes its record current through ScopedRowRecord, lets the
 * display methods run, and is then drawn from the record they leave. The order within these steps
 * matters, since they share the port's clip and the process's drawing state.
 */
#include "formruntime/entry/display/page_drawing.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/list_layout.h"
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

// Makes a row's record the current one of its table or subtable for a scope, as above.
class ScopedRowRecord : Pinned {
 public:
  ScopedRowRecord(EntryState& state, SubformArea& area, int row)
      : state_(state), area_(area), rowBefore_(area.currentRow), recordBefore_(area.currentRecord) {
    // The area's former row and record are already saved by the initialisers above, before either
    // branch overwrites them.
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

  // Methods run for the row may have removed subrecords, so both remembered pointers are looked up
  // in the list first, and one that is gone becomes null.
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
    // The former record must be current again before CurrentRecordOf is asked for it below.
    selected_.reset();
    // The old pointer just tells whether there was a record; the buffer itself is fetched anew, as
    // it may have been replaced meanwhile.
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

// Runs the table's method and then the form's for the row now current. The table's needs methods
// to be enabled and the form's needs the form to want the display event; with neither, the
// snapshot and the sync are spared.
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
    // A subtable is passed as the negative of the entry's own table number, so table 5 gives -5; a
    // related table is passed as it is.
    const int table = area.IsSubtable() ? -state.tableNumber : area.RelatedTable();
    const auto run = [&](const MethodCode& method) {
      RunMethod(method, {area.subtableFields, area.currentRecord, table}, FormEvent::kDisplayRow);
      // A method can change which record is current, so it is read back after each run. The form's
      // method, and later the drawing, then work on what the table's method left.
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
  // The zone is cut out of the clip in force, so a part lying outside the row or frame is not
  // painted.
  TbxSetClip(TbxGetClip().Intersection(zone));
  if (TbxGetClip().IsEmpty()) return;
  SetFormOffset(origin);
  gCurrentProcess->drawingRect = zone;
  const ScopedOffscreenDrawing offscreen(zone);
  // Without a record no values are asked for, which is how the header, the footer and the empty
  // rows of a subform are drawn.
  DrawFormObjects(area.formObjects, {.fields = area.subtableFields,
                                     .record = record,
                                     .values = record != nullptr,
                                     .backgroundLook = area.form->lookNumber});
}

void DrawPageObjects(const EntryState& state, const Rect& visible) {
  const ScopedClip clip;
  // Controls are drawn later by DrawPageControls; taking them out of the clip keeps the objects
  // from painting over them.
  ExcludeControlRects(state);
  const ScopedOffscreenDrawing offscreen(visible);
  // In this mode the values come from fieldValues instead of the entry's record.
  if (state.showOptions.fieldValueMode()) {
    return PrintFormObjects(state.pageObjects, state.tableFields, state.fieldValues, true);
  }
  DrawFormObjects(state.pageObjects, {.fields = state.tableFields,
                                      .record = state.recordHandle,
                                      .backgroundLook = state.formRecord->lookNumber,
                                      .currentObject = state.currentObject});
}

// A selection listed in the table's output form: each part within its own zone of the window, so
// that rows scrolled up never cover the header.
void DrawListPage(EntryState& state) {
  const Rect visible = state.window->visRgn.Bounds().Intersection(state.contentRect);
  if (visible.IsEmpty()) return;
  const ScopedDrawingLevel drawing;
  for (const ListZone& zone : ListZones(state)) {
    const Rect shown = zone.rect.Intersection(visible);
    if (shown.IsEmpty()) continue;
    std::vector<FormObjectRecord*> objects;
    for (FormObjectRecord* object : state.pageObjects) {
      // Objects are sorted by the part they belong to, so a row's objects are drawn again for
      // every visible row, at that row's origin.
      if (ListPartOf(state, *object) == zone.part) objects.push_back(object);
    }
    // Declared before the clip and the offscreen, so it ends after them and the row's record stays
    // current until the drawing is finished. Header and footer are drawn without a record.
    std::optional<ScopedSelectedRecord> current;
    if (zone.part == ListPart::kRow) current.emplace(state.tableNumber, zone.position);
    const ScopedClip clip(shown);
    ExcludeControlRects(state);
    SetFormOffset(zone.origin);
    gCurrentProcess->drawingRect = shown;
    const ScopedOffscreenDrawing offscreen(shown);
    DrawFormObjects(objects, {.fields = state.tableFields,
                              .record = current ? CurrentRecordOf(state.tableNumber) : nullptr,
                              .backgroundLook = state.formRecord->lookNumber});
  }
}

}  // namespace

void DrawFormPage(EntryState& state) {
  // A listed selection ends here; subforms and the row marker belong to the other kind of page.
  if (ShowsListRows(state)) return DrawListPage(state);
  const Rect visible = state.window->visRgn.Bounds().Intersection(state.FormArea());
  if (visible.IsEmpty()) return;
  const ScopedDrawingLevel drawing;
  SetFormOffset(-state.drawOffset);
  gCurrentProcess->drawingRect = visible;
  DrawPageObjects(state, visible);
  for (SubformArea& area : state.subformAreas) {
    // Subforms outside the visible part are skipped, which also spares loading their rows and
    // running their methods.
    if (state.ToWindow(area.object->rect).Intersects(visible)) DrawIncludedSubform(state, area);
  }
  if (state.rowMarkerShown) DrawSubformRowMarker(state);
}

void DrawIncludedSubform(EntryState& state, SubformArea& area) {
  const ScopedMember hold(state.activity, EntryActivity::kUpdateHold);
  const Rect frame = state.ToWindow(area.object->rect);
  const ScopedClip clip(frame.Intersection(state.contentRect));
  // The related table is already in entry in this process, so the frame is erased and its records
  // are not touched.
  if (!area.IsSubtable() && EntryProcess().tablesInEntry[area.RelatedTable()]) {
    return TbxEraseRect(frame);
  }

  const Rect rows = area.RowsRect(frame);
  DrawZone(area, {frame.top, frame.left, rows.top, frame.right}, frame.TopLeft());
  // The origin brings the form's point just below its header and one row to rows.bottom: with rows
  // ending at 180, a header of 20 and rows of 15, it is 145, and 145 + 35 = 180.
  DrawZone(area, {rows.bottom, frame.left, frame.bottom, frame.right},
           {frame.left, rows.bottom - area.rowHeight - area.headerHeight});
  // The loop ends where no band is left in the frame, not at the last record, so the space under
  // the records is drawn as empty rows.
  for (int row = area.firstRow; !area.RowBand(frame, row).IsEmpty(); ++row) {
    DrawSubformRow(state, area, row);
  }
}

void DrawSubformRow(EntryState& state, SubformArea& area, int row) {
  const Rect frame = state.ToWindow(area.object->rect);
  const Rect band = area.RowBand(frame, row).Intersection(state.contentRect);
  // Checked before a record is loaded, so a row that does not show costs neither a load nor a
  // method run.
  if (!state.window->visRgn.Intersects(band)) return;
  const ScopedClip clip(band);
  const Point origin = area.RowOrigin(frame, row);
  if (row >= CountSubformRows(state, area)) return DrawZone(area, band, origin);

  const ScopedRowRecord current(state, area, row);
  if (area.currentRecord) {
    ClearEntryModifiedMarks(state, area.currentRecord);
    RunRowDisplayMethods(state, area);
  }
  // The clip is set again because the methods above may have changed it.
  TbxClipRect(band);
  DrawZone(area, band, origin, area.currentRecord);
  // selectedRow counts from 1 and row from 0, so row 2 is marked when selectedRow is 3. The mark
  // inverts the finished drawing and therefore comes last.
  if (area.selectedRow == row + 1 && (area.object->flags & kSubformDisplayOnly))
    TbxInvertRect(band);
}

void DrawSubformRowMarker(EntryState& state) {
  if (!state.currentSubform) return;
  const Point corner = state.ToWindow(state.currentSubform->rect).TopLeft();
  // The marker stands to the left of the subform: a corner at 100 gives a square from 84 to 100.
  // Clipping to the content drops it where there is no room.
  const Rect square =
      Rect::FromSize(corner - Point{kRowMarkerSize, 0}, kRowMarkerSize, kRowMarkerSize);
  const ScopedClip clip(square.Intersection(state.contentRect));
  const Rect arrow = square.Inset(4, 3);
  // Drawn by inverting, so a second call at the same place takes the marker away again.
  TbxInvertPoly({{arrow.TopLeft(), {arrow.right, arrow.Centre().v}, {arrow.left, arrow.bottom}}});
}

// Leaves the narrowed clip in force; both callers hold a ScopedClip, which puts the old one back.
void ExcludeControlRects(const EntryState& state) {
  Region clip = TbxGetClip();
  for (const auto& control : state.window->controls) {
    if (control->visible) clip = clip.Difference(control->rect);
  }
  TbxSetClip(std::move(clip));
}

}  // namespace zq
