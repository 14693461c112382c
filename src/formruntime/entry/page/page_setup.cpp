#include "formruntime/entry/page/page_setup.h"

#include <algorithm>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/page/buttons.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "formruntime/entry/page/start_values.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/records/table_forms.h"
#include "forms/form_loader.h"
#include "foundation/settings/cust_settings.h"
#include "platform/ui/controls.h"
#include "selection/records/selection.h"
#include "shell/process/process.h"
#include "storage/users/users.h"

namespace zq {
namespace {

// What the header and the footer of a subform must leave for its rows.
constexpr int kLeastRowsHeight = 5;

void AddTextScrollBar(EntryState& state, DataObjectRecord& object) {
  if (!object.HasScrollBar()) return;
  const std::optional<std::string> text = ScrollableTextOf(LevelOf(state), object);
  if (!text) return;
  const TextLines lines = MeasureTextLines(*text, object);
  object.scrollBar = NewObjectScrollBar(state, object, lines.first, lines.count);
}

// The fields of the subform's rows; null when it has none that the user may see. A user who may
// change none of them cannot enter it.
FieldArray* AdmitSubform(const EntryState& state, SubformRecord& subform) {
  if (subform.flags & kSubformEnterable) subform.flags &= ~kSubformDisplayOnly;
  if (subform.subtableRef >= 0) {
    return state.tableFields ? state.tableFields->Subtable(subform.subtableRef) : nullptr;
  }
  const int table = -subform.subtableRef;
  if (!FindTableState(table) || EntryProcess().tablesInEntry[table]) return nullptr;
  const TableAccess& access = gTableAccess.tables[table];
  if (!UserInGroup(access.readGroup)) return nullptr;
  if (!UserInGroup(access.modifyGroup) && !UserInGroup(access.addGroup)) {
    subform.flags &= ~kSubformEnterable;
  }
  return TableFields(table);
}

void FitZones(SubformArea& area, const FormListEntry& entry) {
  const int height = area.object->rect.Height();
  const auto fit = [](int wanted, int least, int most) {
    return std::max(least, std::min(wanted, most));
  };
  area.headerHeight = fit(entry.headerBottom, 0, height - kLeastRowsHeight);
  area.footerHeight =
      fit(entry.footerBottom - entry.rowBottom, 0, height - area.headerHeight - kLeastRowsHeight);
  area.rowHeight =
      fit(entry.rowBottom - entry.headerBottom, 1, height - area.headerHeight - area.footerHeight);
}

bool LoadSubformForm(SubformArea& area) {
  area.formIndex = FindTableFormByName(area.subtableFields, area.object->listFormName);
  if (area.formIndex == 0) area.formIndex = DefaultOutputForm(area.subtableFields);
  const std::optional<FormListEntry> entry = GetTableForm(area.subtableFields, area.formIndex);
  if (!entry || !UserInGroup(entry->accessGroup)) return false;

  // A table's form comes from the structure, even when a dialog shows it.
  const ScopedMember notInDialog(gCurrentProcess->marks, ProcessMark::kInDialogContext, false);
  auto form = LoadForm(entry->formId);
  if (!form) return false;
  area.form = *std::move(form);
  area.formId = entry->formId;
  area.formObjects = GetFormPageObjects(*area.form, 1);
  for (FormObjectRecord* object : area.formObjects) {
    if (SubformRecord* nested = object->AsSubform()) nested->subtableRef = 0;
  }
  area.formMethodCode = LoadMethodCode(entry->methodId);
  area.tableMethodCode = LoadMethodCode(area.subtableFields->methodId);
  FitZones(area, *entry);
  return true;
}

void AddSubformArea(EntryState& state, SubformRecord& subform) {
  SubformArea area{.object = &subform, .subtableFields = AdmitSubform(state, subform)};
  if (!area.subtableFields || !LoadSubformForm(area)) return;
  area.rowCount = area.scrollMaximum = CountSubformRows(state, area);
  if (!area.IsSubtable()) area.selectionStamp = CurrentSelection(area.RelatedTable()).changeCounter;
  area.scrollBar = NewObjectScrollBar(state, subform, 0, area.rowCount);
  state.subformAreas.push_back(std::move(area));
}

void TellAreasOfPageChange(EntryState& state, int newPage) {
  for (int page = 0; page <= state.formRecord->LastPage(); ++page) {
    if (page != state.currentPage && page != newPage) continue;
    for (FormObjectRecord* object : state.formRecord->OwnObjects(page)) {
      if (!IsAreaObject(object)) continue;
      SendAreaEvent(state, *object->AsVariable(), AreaEvent::kPageChange, newPage,
                    state.currentPage);
    }
  }
}

int PageOfAction(const EntryState& state, StandardAction action) {
  switch (action) {
    case StandardAction::kNextPage: return state.currentPage + 1;
    case StandardAction::kPreviousPage: return state.currentPage - 1;
    case StandardAction::kFirstPage: return 1;
    case StandardAction::kLastPage: return state.formRecord->LastPage();
    default: return 0;
  }
}

}  // namespace

void SetupFormPage(EntryState& state) {
  state.pageIsSetUp = true;
  if (state.showOptions.listMode() || state.showOptions.fieldValueMode()) return;
  const ScopedClip nothing(Rect{});
  for (FormObjectRecord* object : state.pageObjects) {
    if (const FieldObjectRecord* field = object->AsField(); field && field->tableNumber != 0) {
      state.relatedTables.push_back(field->tableNumber);
    }
    if (IsAreaObject(object)) state.areaObjects.push_back(object->AsVariable());
    if (DataObjectRecord* data = object->AsData()) AddTextScrollBar(state, *data);
    if (SubformRecord* subform = object->AsSubform()) AddSubformArea(state, *subform);
  }
}

void TearDownFormPage(EntryState& state) {
  const ScopedClip nothing(Rect{});
  DiscardTextEntry(state);
  DetachPageLists(state.pageObjects);
  for (Control* control : PageControls(state)) TbxDisposeControl(control);
  for (FormObjectRecord* object : state.pageObjects) {
    if (DataObjectRecord* data = object->AsData()) data->scrollBar = nullptr;
  }
  state.pageIsSetUp = state.rowMarkerShown = state.subformLevelRunning = false;
  state.enteredSubformArea = 0;
  state.currentObject = state.nextEntryObject = state.lastEnteredObject = nullptr;
  state.tipObject = state.lastClickObject = state.currentSubform = nullptr;
  state.pending.object.reset();
  state.drop = {};
  state.subformAreas.clear();
  state.areaObjects.clear();
  state.relatedTables.clear();
}

void BuildEntryKeySet(EntryState& state) {
  state.commandKeys.reset();
  for (const int key : std::initializer_list<int>{
           kEnterKey, kTabKey, kReturnKey, kEscapeKey, gCust.acceptKey.character,
           gCust.cancelKey.character, gCust.addRowKey.character}) {
    state.commandKeys.set(uint8_t(key));
  }
  for (const FormObjectRecord* object : state.pageObjects) {
    if (const auto* variable = object->AsVariable()) state.commandKeys.set(variable->key.character);
  }
}

void GotoFormPage(EntryState& state, int page) {
  EndObjectEntry(state, RowExit::kLeave);
  if (state.showOptions.listMode() || !state.formRecord->HasPage(page)) return;
  TbxClipRect({});
  TearDownFormPage(state);
  TellAreasOfPageChange(state, page);

  state.currentPage = page;
  state.pageObjects = GetFormPageObjects(*state.formRecord, page);
  state.drawOffset = state.placedOffset = state.laidOutOffset = {};
  state.recordModified = false;
  state.DropCancel();
  SetupPageObjects(state);
  SetupFormPage(state);
  BuildEntryKeySet(state);
  UpdateButtonAvailability(state);
  SetWindowScrollRanges(state);
  InvalidateEntryWindow(state);

  const ScopedMember hold(state.activity, EntryActivity::kUpdateHold);
  ActivateEntryObject(state);
  UseFormLevel(state);
}

void GoToPageByAction(EntryState& state, StandardAction action) {
  if (!gCurrentProcess->abortRequested() && !EndObjectEntry(state, RowExit::kLeave)) return;
  const int page = PageOfAction(state, action);
  if (page >= 1 && state.formRecord->HasPage(page)) GotoFormPage(state, page);
}

}  // namespace zq
