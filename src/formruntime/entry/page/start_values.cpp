#include "formruntime/entry/page/start_values.h"

#include <algorithm>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/input/scroll_groups.h"
#include "formruntime/entry/page/buttons.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "forms/bound_variable.h"
#include "forms/lists/list_object.h"
#include "forms/lists/tab_control.h"
#include "language/values/arrays.h"
#include "language/values/variables.h"
#include "platform/ui/controls.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

bool HoldsNumber(const VariableObjectRecord& object) {
  using enum VariableObjectKind;
  return object.Is(kButton, kDefaultButton, kInvisibleButton, kHighlightButton, kBevelButton,
                   kRadioButton, kCheckBox, kPictureToggle, kThermometer, kRuler, kDial);
}

bool ShowsItemTexts(const VariableObjectRecord& object) {
  using enum VariableObjectKind;
  return object.Is(kPopupMenu, kScrollableArea, kTabControl, kDropDownList, kDropDownMenu,
                   kComboBox);
}

// Enables the variable too, and does not count as a change.
void StoreStartValue(const VariableObjectRecord& object, TypedValue value) {
  VariableEntry* entry = FindVariableEntry(object.varName, VariableRefOf(object).scope);
  if (!entry) return SetBoundVariable(object, std::move(value));
  const uint32_t changes = entry->changeMask;
  StoreVariableValue(*entry, std::move(value));
  entry->changeMask = changes;
  entry->flags &= ~kVariableDisabled;
}

enum class Existing : bool { kReset, kKeep };

void StartNumber(const VariableObjectRecord& object, Existing existing) {
  TypedValue value = FindBoundVariable(object).value;
  if (existing == Existing::kKeep && value.IsNumber()) return;
  StoreLongInValue(0, value);
  StoreStartValue(object, std::move(value));
}

void StartScrollableArea(VariableObjectRecord& object, Existing existing) {
  TypedValue value = FindBoundVariable(object).value;
  if (existing == Existing::kKeep && (value.IsArray() || value.IsNumber())) return;
  object.firstRow = 0;
  if (ValueArray* array = value.AsArray()) {
    array->current = 0;
  } else {
    value = TypedValue::Real(0);
  }
  SetBoundVariable(object, std::move(value));
}

void FillTextArrayFromItems(const VariableObjectRecord& object, Existing existing) {
  const std::vector<Str255> items = object.ItemTexts();
  const TypedValue old = FindBoundVariable(object).value;
  if (items.empty() || (existing == Existing::kKeep && !old.IsUndefined())) return;
  TypedValue array = NewTextArray();
  for (const Str255& item : items) AppendTextElement(array, item);
  const int selected = old.Is(ValueKind::kTextArray) ? old.AsArray()->current : 1;
  array.AsArray()->current = int16_t(selected <= std::ssize(items) ? selected : 0);
  SetBoundVariable(object, std::move(array));
}

// An object that leads to the pages shows which one is current.
void SelectCurrentPage(const VariableObjectRecord& object, int page) {
  TypedValue value = FindBoundVariable(object).value;
  if (ValueArray* array = value.AsArray()) {
    array->current = int16_t(std::min(page, array->Count()));
    SetBoundVariable(object, std::move(value));
  } else if (ListObject* list = FindList(ValueAsLong(value))) {
    list->selectedRow = page;
  }
}

void SetupVariableObject(EntryState& state, VariableObjectRecord& object, Existing existing) {
  if (HoldsNumber(object) || object.Is(Kind::kPictureButton)) StartNumber(object, existing);
  if (object.action == StandardAction::kGoToPage) SelectCurrentPage(object, state.currentPage);
  if (!object.Is(Kind::kChartArea, Kind::kPluginArea)) object.hasFocus = false;
  switch (object.subKind) {
    case Kind::kScrollableArea:
      StartScrollableArea(object, existing);
      if (object.scrollHead) object.scrollBar = NewObjectScrollBar(state, object, 0, 0);
      break;
    case Kind::kTabControl: UpdateArrayListObject(object); break;
    case Kind::kHierarchicalList:
    case Kind::kHierarchicalPopup: BindObjectList(state, object); break;
    default: break;
  }
}

bool LiesInListBand(const EntryState& state, const FormObjectRecord& object) {
  return object.rect.top > state.listBandTop && object.rect.bottom < state.listBandBottom;
}

}  // namespace

void InitFormObjectValues(EntryState& state) {
  const Existing existing = state.IsDialog() ? Existing::kKeep : Existing::kReset;
  for (FormObjectRecord* each : state.formRecord->AllObjects()) {
    if (DataObjectRecord* data = each->AsData()) data->textScroll = 0;
    VariableObjectRecord* object = each->AsVariable();
    if (!object) continue;
    if (HoldsNumber(*object) || object->Is(Kind::kBevelToggle, Kind::kBevelRadio)) {
      StartNumber(*object, existing);
    }
    if (ShowsItemTexts(*object)) FillTextArrayFromItems(*object, existing);
    if (object->Is(Kind::kTabControl, Kind::kHierarchicalList, Kind::kHierarchicalPopup)) {
      FillListFromChoiceList(state, *object);
    }
    if (object->Is(Kind::kScrollableArea)) StartScrollableArea(*object, existing);
  }
}

void SetupPageObjects(EntryState& state) {
  const ScopedDrawingLevel drawing;
  SetFormOffset(-state.drawOffset);
  TbxClipRect({});
  // A table's form starts the values of a page afresh unless the page before it had a button.
  const Existing existing = state.scrollsHorizontally ? Existing::kReset : Existing::kKeep;
  bool hasButton = false;
  for (FormObjectRecord* object : state.pageObjects) {
    if (!object->AsVariable() || (state.showOptions.listMode() && !LiesInListBand(state, *object)))
      continue;
    hasButton |= IsActionButton(*object);
    SetupVariableObject(state, *object->AsVariable(), existing);
  }
  for (FormObjectRecord* object : state.pageObjects) {
    if (object->Is(Kind::kScrollableArea))
      UpdateAreaScrollBarOfObject(state.pageObjects, *object->AsVariable());
  }
  state.scrollsHorizontally = !hasButton && !state.IsDialog();
}

VariableObjectRecord* FindPluginAreaAt(FormObjectSpan objects, Point point) {
  const auto found = std::find_if(objects.rbegin(), objects.rend(), [&](const auto* object) {
    return object->Is(Kind::kChartArea) && object->rect.Contains(point);
  });
  return found == objects.rend() ? nullptr : (*found)->AsVariable();
}

}  // namespace zq
