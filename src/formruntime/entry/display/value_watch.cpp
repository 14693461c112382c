/*
 * Finds out which fields and variables were assigned while a watch was open, and repaints the
 * objects that show them. BeginValueWatch pushes the current record and the table stamps and
 * clears the variables' change bits for the new depth; DrawObjectValue compares with that top
 * entry through ChangedValues and then pops it. Fields are judged by stamps and modified flags,
 * variables by change masks. The stack belongs to the current process, and gViewCount has to
 * follow its size, because the masks are computed from it.
 */
#include "formruntime/entry/display/value_watch.h"

#include <algorithm>
#include <map>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_redraw.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/entry_text.h"
#include "formruntime/entry/input/scroll_groups.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "formruntime/entry/records/current_records.h"
#include "forms/lists/list_object.h"
#include "forms/lists/tab_control.h"
#include "language/values/variables.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "shell/offscreen.h"
#include "shell/process/field_changes.h"
#include "shell/process/process.h"
#include "shell/process/process_hooks.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

constexpr int kTrackedLevels = 32;
// Frames, focus rings and the default button's ring lie outside an object's rectangle.
constexpr int kRedrawMargin = 8;
// Of a pop-up menu that shows no value.
constexpr std::string_view kValuelessPopupFormat = "!";

const PerProcessGlobal kLevelIsPerProcess(gViewCount, PerProcessGlobal::kZeroed);

// The records that were current when a watch began.
struct WatchedRecords {
  const RecordBuffer* record = nullptr;
  std::map<int, int32_t> stamps;  // by table
};

struct ValueWatch {
  std::vector<WatchedRecords> levels;
};

std::vector<WatchedRecords>& OpenWatches() { return gCurrentProcess->State<ValueWatch>().levels; }

// Has to run after a push or a pop. gViewCount takes the true depth, while gChangeLevel stops at
// 31 to remain usable as a bit number: with 40 watches open they are 40 and 31.
void PublishLevel() {
  gViewCount = int16_t(OpenWatches().size());
  gChangeLevel = std::min<int>(gViewCount, kTrackedLevels - 1);
}

// The bits of this level and of all deeper ones.
uint32_t LevelMask() { return gViewCount < kTrackedLevels ? kAllChangeBits >> gViewCount : 0; }

// An area named Items gives Items0. Its rows can change without an assignment to Items itself, so
// both names are watched and tested.
Str31 RowCountName(const VariableObjectRecord& area) {
  Str31 name = area.varName;
  return name += '0';
}

// Leaves the bits of the outer levels alone, so that an enclosing watch still sees what was
// assigned before this one began. At level 2, bits 29 to 0 are cleared and bit 30, which belongs
// to level 1, stays.
void WatchVariable(std::string_view name) {
  if (VariableEntry* entry = FindVariableEntry(name)) {
    entry->changeMask &= ~LevelMask();
    entry->flags &= ~kVariableStateChanged;
  }
}

// Redraws the objects of one level whose values have changed. Those of the form itself are only
// invalidated, so that one update draws them all; those of a subform's row are drawn at once.
class ChangedValues {
 public:
  ChangedValues(EntryState& state, const EntryLevel& level)
      : state_(state), level_(level), isForm_(level.objects.data() == state.pageObjects.data()) {}

  void Redraw() {
    for (FormObjectRecord* object : level_.objects) {
      if (FieldObjectRecord* field = object->AsField()) RedrawField(*field);
      if (VariableObjectRecord* variable = object->AsVariable()) RedrawVariable(*variable);
    }
    // Several objects may show one variable, so its mark goes only when all have seen it.
    for (FormObjectRecord* object : level_.objects) ForgetInterprocessChange(*object);
  }

  bool IsForm() const { return isForm_; }

 private:
  // Goes from coarse to fine. Without a usable watch, or with a stamp that is missing or
  // different, the field counts as changed; so does one of the level's own table (number 0) when
  // the record buffer is another one. After that the field's own modified flag decides, and with
  // no record the answer is no.
  bool HasFieldChanged(const FieldObjectRecord& object, const BoundField& field) const {
    if (OpenWatches().empty() || gViewCount >= kTrackedLevels) return true;
    const WatchedRecords& before = OpenWatches().back();
    const auto stamp = before.stamps.find(field.table);
    if (stamp == before.stamps.end() || stamp->second != RecordStampOf(field.table)) return true;
    if (object.tableNumber == 0 && field.record != before.record) return true;
    return field.record && field.record->modifiedFields[object.fieldNumber];
  }

  void RedrawField(FieldObjectRecord& object) {
    const BoundField field = LocateBoundField(level_, object);
    if (!field.descriptor || field.descriptor->type == FieldType::kSubtable) return;
    if (object.needsRedraw || HasFieldChanged(object, field)) {
      Repaint(object, [&] { DrawFieldObjectValue(object, level_.fields, level_.record); });
      UpdateTextScrollBar(level_, object);
      // Repaint does not draw an object that is being edited, so its open text has to be given the
      // new value here.
      if (IsEntered(object)) SetFieldEntryText(state_, object);
    }
    // Also done for a field that has not changed, since an assignment elsewhere can have made it
    // impossible to enter.
    MoveFocusIfLost(object);
  }

  void RedrawVariable(VariableObjectRecord& object) {
    if (IsAreaObject(&object)) return;
    if (object.Is(Kind::kPopupMenu) && object.text == kValuelessPopupFormat) return;
    const bool isArea = object.Is(Kind::kScrollableArea);
    const bool assigned = HasVariableChanged(object.varName, object.interprocess) ||
                          (isArea && HasVariableChanged(RowCountName(object)));
    if (!assigned && !object.needsRedraw) return;

    // The scroll group, tab control or list is brought up to date before Repaint, which in a
    // subform's row draws at once.
    if (isArea) SyncScrollGroup(level_.objects, object);
    if (object.Is(Kind::kTabControl)) UpdateArrayListObject(object);
    if (object.Is(Kind::kHierarchicalList, Kind::kHierarchicalPopup)) RefreshList(object);
    Repaint(object, [&] { DrawVariableObjectValue(object, state_.currentObject); });
    UpdateTextScrollBar(level_, object);
    // An object that was merely marked for redrawing keeps the text being typed; it is replaced
    // when the variable was assigned.
    if (assigned && IsEntered(object)) SetVariableEntryText(state_, object);
    // A radio button keeps the focus that it has, even when it is no longer the one that is on.
    if (!object.Is(Kind::kRadioButton) || object.hidden || IsDisabled(object))
      MoveFocusIfLost(object);
  }

  // Rebuilds the rows in place when the resolved list is the one on show and still fits the
  // object's rectangle, so that an edit in progress stays open. Otherwise the list is bound anew,
  // but just on the form itself.
  void RefreshList(VariableObjectRecord& object) {
    const ObjectId shown = object.attachedList;
    ListObject* list = ResolveObjectList(object);
    if (list && list->id == shown && list->objectRect == ToWindowRect(object.rect)) {
      const ScopedMember keep(list->marks, ListMark::kKeepEditOpen, list->editRecord != nullptr);
      RebuildListRows(*list);
    } else if (isForm_) {
      BindObjectList(state_, object);
    }
  }

  template <class Draw>
  void Repaint(DataObjectRecord& object, Draw draw) {
    const Rect rect = ToWindowRect(object.rect);
    // The mark is cleared in a row as well, though the scroll bar is placed for the form alone.
    if (std::exchange(object.needsRedraw, false) && isForm_) PlaceObjectScrollBar(state_, object);
    if (isForm_) return TbxInvalRect(rect.Inset(-kRedrawMargin).Intersection(state_.FormArea()));
    if (IsEntered(object)) return;

    // Narrows the drawing to this object until the function returns. A row that is scrolled out of
    // view leaves an empty rectangle, and nothing is drawn.
    const ScopedValue within(gCurrentProcess->drawingRect,
                             gCurrentProcess->drawingRect.Intersection(rect));
    if (gCurrentProcess->drawingRect.IsEmpty()) return;
    const ScopedOffscreenDrawing offscreen(gCurrentProcess->drawingRect);
    draw();
  }

  bool IsEntered(const FormObjectRecord& object) const {
    return &object == state_.currentObject && state_.activeTextEdit;
  }

  static bool IsDisabled(const VariableObjectRecord& object) {
    const VariableEntry* entry = FindVariableEntry(object.varName, VariableRefOf(object).scope);
    return entry && (entry->flags & kVariableDisabled);
  }

  // Leaves a request instead of moving the focus, and does not replace one that is already
  // pending. In a subform's row the search starts from the subform's object, not from the column.
  // If nothing follows, it starts again from the first enterable object.
  void MoveFocusIfLost(const FormObjectRecord& object) {
    const SubformArea* row = state_.CurrentArea();
    if (&object != state_.currentObject || state_.pending.WantsFocusMove() ||
        CanEnterField(state_, &object, FocusRoute::kDirect, row)) {
      return;
    }
    const FormObjectRecord* from = row ? row->object : &object;
    FormObjectRecord* next = NextEnterableObject(state_, from, EntryDirection::kForward);
    state_.pending.object = next ? next : FirstEnterableObject(state_, true);
  }

  static void ForgetInterprocessChange(const FormObjectRecord& object) {
    const VariableObjectRecord* variable = object.AsVariable();
    if (!variable || !variable->interprocess || gCurrentProcessNumber >= kTrackedLevels) return;
    if (VariableEntry* entry = FindVariableEntry(variable->varName, VariableScope::kInterprocess)) {
      entry->changeMask &= ~(1u << gCurrentProcessNumber);
    }
  }

  EntryState& state_;
  const EntryLevel level_;
  const bool isForm_;
};

}  // namespace

void BeginValueWatch(const EntryLevel& level) {
  OpenWatches().push_back({level.record});
  // Must come before the loop: WatchVariable takes its mask from gViewCount. With the old depth of
  // 1 it would clear bit 30, and the enclosing watch would miss its own changes.
  PublishLevel();
  for (const FormObjectRecord* object : level.objects) {
    if (const FieldObjectRecord* field = object->AsField()) {
      const int table = field->tableNumber != 0 ? field->tableNumber : level.table;
      OpenWatches().back().stamps[table] = RecordStampOf(table);
    } else if (const VariableObjectRecord* variable = object->AsVariable()) {
      if (!variable->interprocess) WatchVariable(variable->varName);
      if (variable->Is(Kind::kScrollableArea)) WatchVariable(RowCountName(*variable));
    }
  }
}

void DrawObjectValue(EntryState& state, const EntryLevel& level) {
  ChangedValues changed(state, level);
  {
    const ScopedClipWithin clip(gCurrentProcess->drawingRect);
    changed.Redraw();
  }
  // The watch stays open until the redraw is done, since the comparison reads its stamps and its
  // level.
  AbandonValueWatch();
  if (changed.IsForm() && state.entryRunning() && !state.showOptions.listMode() &&
      !EntryProcess().noWindows) {
    UpdateEntryWindow(state);
  }
}

// Change bits are not touched, so one that was set at the inner level still counts for the outer
// watch, whose mask covers the deeper bits too.
void AbandonValueWatch() {
  if (!OpenWatches().empty()) OpenWatches().pop_back();
  PublishLevel();
}

bool HasVariableChanged(std::string_view name, bool interprocess) {
  const VariableEntry* entry = FindVariableEntry(
      name, interprocess ? VariableScope::kInterprocess : VariableScope::kProcess);
  if (!entry) return false;
  // An interprocess variable has a bit for each process, not for each level.
  const int number = interprocess ? gCurrentProcessNumber : gViewCount;
  if (number >= kTrackedLevels) return true;
  return (entry->changeMask & (interprocess ? 1u << number : LevelMask())) != 0;
}

// Clears what it reports, so a second call with no new change returns false. The bits of outer
// levels remain for their own callers.
bool TakeFieldChanges() {
  uint32_t& levels = ChangedFieldLevels();
  const bool changed = (levels & LevelMask()) != 0;
  levels &= ~LevelMask();
  return changed;
}

}  // namespace zq
