/*
 * Changes the look, state and content of form objects in an open dialog, found by variable name or
 * object name. Most setters pass a small function to one shared walk over the pages, which makes
 * the dialog's window and variables current for as long as it runs. A change then either marks the
 * object for redrawing or invalidates its rectangle; some setters do neither. Enabling by name
 * works on the dialog's variables instead, and list editing works on the dialog's current object.
 */
#include "formruntime/dialogs/named_objects.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/page/buttons.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/page/text_references.h"
#include "forms/lists/list_object.h"
#include "forms/looks/look.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

constexpr Point kHidingDistance{10000, 10000};
// Frames and the default button's ring lie outside an object's rectangle.
constexpr int kFrameMargin = 8;
constexpr int32_t kWhiteColour = 0xFFFFFF;

// Calls `change` for each match, from the last page to the first, with the dialog's window and
// variables current.
template <class Change>
void ForEachNamed(DialogRecord& dialog, std::string_view name, NameKind kind, Change change) {
  // For a dialog that is not open each setter built on this walk silently does nothing.
  if (!dialog.isOpen) return;
  const ScopedDialogContext context(&dialog);
  const ScopedEntryWindow window(dialog);
  const ScopedDrawingLevel drawing;
  // Must follow `drawing`, which saves the old form offset when it is made and puts it back at the
  // end.
  SetFormOffset(-dialog.drawOffset);
  for (int page = dialog.formRecord->LastPage(); page >= 0; --page) {
    for (FormObjectRecord* object : dialog.formRecord->OwnObjects(page)) {
      const VariableObjectRecord* variable = object->AsVariable();
      // By object name any kind of object can match, so `change` may get one without a variable.
      // By variable name AsVariable() is never null.
      if (kind == NameKind::kObject ? NameEquals(object->name, name)
                                    : variable && NameEquals(variable->varName, name)) {
        change(*object);
      }
    }
  }
}

template <class Change>
void ForEachVariableObject(DialogRecord& dialog, std::string_view name, Change change) {
  // The dereference relies on the walk passing only objects with a variable when it goes by
  // variable name.
  ForEachNamed(dialog, name, NameKind::kVariable,
               [&](FormObjectRecord& object) { change(*object.AsVariable()); });
}

void Invalidate(const FormObjectRecord& object) {
  // The negative inset enlarges the rectangle: a side from 10 to 50 becomes 2 to 58.
  TbxInvalRect(ToWindowRect(object.rect).Inset(-kFrameMargin));
}

// A display-only object can be made enterable only if it has entry rules.
bool HasEntryRules(const VariableObjectRecord& object) {
  return object.Is(Kind::kEnterable, Kind::kDialogEnterable) ||
         (object.Is(Kind::kDisplayOnly) && object.displayRecord);
}

void SetEnterable(VariableObjectRecord& object, bool enterable) {
  // The display record matters when the object turns display-only: with it HasEntryRules still
  // holds, so the object can be made enterable again. A kDialogEnterable object that is switched
  // off and on comes back as kEnterable.
  object.EnsureDisplayRecord().enterable = enterable;
  object.subKind = enterable ? Kind::kEnterable : Kind::kDisplayOnly;
  object.backColor = enterable ? kWhiteColour : kLookBackColour;
  object.needsRedraw = true;
}

void RequestRedraw(DialogRecord& dialog, VariableObjectRecord& object) {
  object.needsRedraw = true;
  // While an update is open only the object's own mark is set, not the dialog's flag. The |= keeps
  // a flag that was set earlier.
  dialog.objectsChanged |= dialog.openUpdates == 0;
}

void ShowObjects(DialogRecord& dialog, std::string_view name, NameKind kind, bool visible) {
  ForEachNamed(dialog, name, kind, [&](FormObjectRecord& object) {
    SetObjectVisible(object, visible);
    // SetObjectVisible leaves the mark alone when nothing changes, so an object already in the
    // wanted state normally causes no pass. Objects without a variable rely on the invalidated
    // rectangles alone.
    if (object.needsRedraw && object.AsVariable()) RequestRedraw(dialog, *object.AsVariable());
  });
}

EntryLimit LimitFrom(const TypedValue& value) {
  if (value.IsNumber()) return {EntryLimit::kReal, value.AsReal()};
  if (value.Is(ValueKind::kTime)) return {EntryLimit::kTime, value.AsReal()};
  // A value that is neither number, time nor date gives a default limit, which
  // SetNamedObjectsRange still stores in place of the old one.
  if (!value.Is(ValueKind::kDate)) return {};
  const DateRecord date = value.AsDate();
  return {EntryLimit::kDate, 0, date.day, date.month, date.year};
}

}  // namespace

void EnableNamedObject(DialogRecord& dialog, std::string_view name, bool enabled) {
  const ScopedDialogContext context(&dialog);
  // The variables must have been created by now. This function does not ask whether the dialog is
  // open, since it touches no form object.
  const VariableTable& variables = *dialog.createdVariables;
  for (int index = 1; index <= variables.Count(); ++index) {
    const Str31& variable = variables.At(index).name;
    // The order matters: only a name that matches is changed, and it is marked only if
    // SetVariableDisabled returns true.
    if (NameEquals(variable, name) && SetVariableDisabled(variable, false, !enabled)) {
      MarkDialogVariableChanged(dialog, variable);
    }
  }
}

void SetNamedObjectsEnterable(DialogRecord& dialog, std::string_view name, bool enterable) {
  ForEachVariableObject(dialog, name, [&](VariableObjectRecord& object) {
    if (!HasEntryRules(object)) return;
    SetEnterable(object, enterable);
    RequestRedraw(dialog, object);
  });
}

void DisablePageObjects(DialogRecord& dialog, int page, bool disable) {
  if (!dialog.isOpen) return;
  const ScopedDialogContext context(&dialog);
  const ScopedEntryWindow window(dialog);
  for (FormObjectRecord* each : dialog.formRecord->OwnObjects(page)) {
    VariableObjectRecord* object = each->AsVariable();
    if (!object) continue;
    // Three ways to disable: an object with entry rules turns display-only, a hierarchical list is
    // deactivated, and for the rest the variable is disabled by name, not the single object.
    if (HasEntryRules(*object)) {
      SetEnterable(*object, !disable);
    } else if (!object->Is(Kind::kHierarchicalList)) {
      SetVariableDisabled(object->varName, object->interprocess, disable);
    } else if (ListObject* list = FindList(GetDialogLong(dialog, object->varName))) {
      disable ? DeactivateList(*list) : ActivateList(*list);
    }
    RequestRedraw(dialog, *object);
  }
}

void ShowNamedObjects(DialogRecord& dialog, std::string_view name, bool visible) {
  ShowObjects(dialog, name, NameKind::kVariable, visible);
}

void ShowObjectsByObjectName(DialogRecord& dialog, std::string_view objectName, bool visible) {
  ShowObjects(dialog, objectName, NameKind::kObject, visible);
}

void SetObjectVisible(FormObjectRecord& object, bool visible) {
  // Already in the wanted state: hidden = false with visible = true differ, so there is nothing to
  // do.
  if (object.hidden != visible) return;
  // Invalidated before and after the move, so that both the old and the new place are covered.
  Invalidate(object);
  // The sign of the right edge tells whether the object is at its hiding place, which prevents a
  // second shift. A right edge of 300 goes to -9700 when hidden and back to 300 when shown.
  if (visible && object.rect.right < 0) object.rect = object.rect.Moved(kHidingDistance);
  if (!visible && object.rect.right > 0) object.rect = object.rect.Moved(-kHidingDistance);
  Invalidate(object);
  object.hidden = !visible;
  object.needsRedraw = true;
}

void SetNamedObjectsRange(DialogRecord& dialog, std::string_view name, const TypedValue& value,
                          RangeBound bound) {
  ForEachVariableObject(dialog, name, [&](VariableObjectRecord& object) {
    // An object that is display-only at the moment is skipped, so set the range while it is
    // enterable.
    if (!object.Is(Kind::kEnterable)) return;
    DisplayFormatRecord& rules = object.EnsureDisplayRecord();
    (bound == RangeBound::kMinimum ? rules.minimum : rules.maximum) = LimitFrom(value);
  });
}

void SetNamedObjectsFormat(DialogRecord& dialog, std::string_view name, std::string_view format) {
  ForEachVariableObject(dialog, name, [&](VariableObjectRecord& object) {
    if (!object.Is(Kind::kEnterable)) return;
    object.EnsureDisplayRecord().entryFilter = format;
    RequestRedraw(dialog, object);
  });
}

void SetNamedObjectsFont(DialogRecord& dialog, std::string_view name, const NamedObjectFont& font) {
  ForEachVariableObject(dialog, name, [&](VariableObjectRecord& object) {
    // Replaces the whole style; no value means "leave as it is". To change one part, start from
    // GetNamedObjectFont.
    object.style = {font.font, font.size, font.face, ObjectJustification(font.justification)};
    RequestRedraw(dialog, object);
  });
}

std::optional<NamedObjectFont> GetNamedObjectFont(DialogRecord& dialog, std::string_view name) {
  std::optional<NamedObjectFont> font;
  ForEachVariableObject(dialog, name, [&](const VariableObjectRecord& object) {
    const ObjectTextStyle& style = object.style;
    // Each match overwrites the one before. As the walk ends with page 0, the last match on the
    // lowest page that has one is returned. None gives nullopt.
    font = {style.face, style.font, style.size, int(style.justification)};
  });
  return font;
}

void SetNamedObjectsTitle(DialogRecord& dialog, std::string_view name, NameKind kind,
                          std::string_view title) {
  ForEachNamed(dialog, name, kind, [&](FormObjectRecord& object) {
    // A search by object name also brings objects that are not variables, hence both tests.
    if (object.AsVariable()) object.AsVariable()->text = title;
    if (object.AsText()) object.AsText()->text = title;
    Invalidate(object);
  });
}

void SetNamedButtonTitle(DialogRecord& dialog, std::string_view name, std::string_view title) {
  ForEachVariableObject(dialog, name, [&](VariableObjectRecord& object) { object.text = title; });
}

void RefreshNamedTextObject(DialogRecord& dialog, std::string_view objectName) {
  ForEachNamed(dialog, objectName, NameKind::kObject, [&](FormObjectRecord& object) {
    TextRecord* text = object.AsText();
    if (!text || !text->textTemplate) return;
    // Starts from the template because `text` holds the result of an expansion, not the
    // references.
    text->text = ExpandTextReferences(*text->textTemplate, dialog.tableFields, nullptr);
    Invalidate(object);
  });
}

void SetNamedObjectsOption(DialogRecord& dialog, std::string_view name, uint8_t option) {
  ForEachVariableObject(dialog, name, [&](VariableObjectRecord& object) {
    object.controlOptions = option;
    Invalidate(object);
  });
}

void SetNamedObjectsLong(DialogRecord& dialog, std::string_view name, int32_t value) {
  ForEachVariableObject(dialog, name,
                        [&](VariableObjectRecord& object) { object.userLong = value; });
}

void BeginDialogListEdit(DialogRecord& dialog, std::string_view name) {
  // Has to come first: the rest works on whatever object is current afterwards, and stops if that
  // is not a hierarchical list.
  GotoDialogObject(dialog, name);
  if (!dialog.currentObject || !dialog.currentObject->Is(Kind::kHierarchicalList)) return;
  const ScopedDialogContext context(&dialog);
  const ScopedEntryWindow window(dialog);
  if (ListObject* list = ResolveObjectList(*dialog.currentObject->AsVariable())) {
    BeginListItemEdit(*list);
    // Set only once a list has been found and its edit begun, as the counterpart of the reset in
    // EndDialogListEdit.
    dialog.listEditActive = true;
  }
}

void EndDialogListEdit(DialogRecord& dialog, ListObject& list) {
  if (!dialog.isOpen) return;
  const ScopedDialogContext context(&dialog);
  const ScopedEntryWindow window(dialog);
  VariableObjectRecord* current =
      dialog.currentObject ? dialog.currentObject->AsVariable() : nullptr;
  // Else keys would still go to an edit that is gone, and Return would not accept the dialog.
  if (current && ResolveObjectList(*current) == &list) dialog.listEditActive = false;
  // Runs even when another object is current; only the dialog's flag depends on that.
  EndListItemEdit(list);
}

}  // namespace zq
