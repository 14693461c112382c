#include "formruntime/entry/input/edit_menu.h"

#include "formruntime/dialogs/modal_registry.h"
#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/input/entry_text.h"
#include "formruntime/entry/methods/area_objects.h"
#include "foundation/text/text_compare.h"
#include "platform/ui/scrap.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr int kEditMenu = 262;
enum EditItem {
  kUndo = 1,
  kCut = 3,
  kCopy = 4,
  kPaste = 5,
  kClear = 6,
  kSelectAll = 7,
  kShowClipboard = 9
};

bool ClipboardHolds(FourCC type) { return TbxGetScrap(nullptr, type) > 0; }

bool AppliesTo(const EntryState& state, EditItem item) {
  if (state.window != TbxFrontWindow()) return true;
  if (item == kUndo) return state.entryStartText.has_value();
  if (!state.currentObject) return item == kSelectAll && state.showOptions.listMode();
  const TextEdit* edit = state.CurrentTextEdit();
  if (item == kPaste) return ClipboardHolds(edit ? "TEXT"_cc : "PICT"_cc);
  if (item == kCut || item == kCopy) return !edit || edit->selStart != edit->selEnd;
  return item == kSelectAll || edit;
}

// Pasted text passes the same filter as typed text.
void Paste(EntryState& state, TextEdit& edit) {
  const Bytes pasted = ReadScrap("TEXT"_cc).value_or(Bytes());
  std::string_view text = AsText(pasted);
  if (!edit.wraps) text = text.substr(0, text.find(kReturnKey));
  const OptionalEntryFormat& format = state.entryFormatTable;
  if (!format || (format->entries.empty() && format->lengthLimit == 0)) {
    TbxTEDelete(&edit);
    return TbxTEInsert(text, &edit);
  }
  for (const char character : text) {
    const bool full = format->lengthLimit > 0 && edit.Length() >= format->lengthLimit &&
                      edit.selStart == edit.selEnd;
    if (full || (uint8_t(character) >= ' ' && FilterEntryKey(character, edit, format))) break;
  }
}

void Undo(EntryState& state, TextEdit& edit) {
  if (!state.entryStartText) return;
  TbxTESetText(std::exchange(*state.entryStartText, edit.text), &edit);
  TbxTEUpdate(edit.viewRect, &edit);
}

void EditText(EntryState& state, TextEdit& edit, int item) {
  const bool masked = state.entryFormatTable && state.entryFormatTable->HasMask();
  if (item == kSelectAll) return TbxTESetSelect(0, edit.Length(), &edit);
  if (item == kCut || item == kCopy) TbxTECopy(&edit);
  if (state.showOptions.textIsProtected) return;

  const std::string before = edit.text;
  if (item == kUndo) Undo(state, edit);
  if (item == kPaste) Paste(state, edit);
  if (item == kCut || item == kClear) {
    masked ? void(FilterEntryKey(kDeleteKey, edit, state.entryFormatTable)) : TbxTEDelete(&edit);
  }
  if (edit.text != before) state.currentObject->AsData()->modified = true;
}

}  // namespace

void UpdateEditMenu(EntryState& state) {
  Menu* menu = TbxGetMenuHandle(kEditMenu);
  if (!menu) return;
  TbxEnableItem(menu, kShowClipboard);
  for (const EditItem item : {kUndo, kCut, kCopy, kPaste, kClear, kSelectAll}) {
    SetMenuItemEnabled(menu, item, AppliesTo(state, item));
  }
  if (IsAreaObject(state.currentObject)) {
    SendAreaEvent(state, *state.currentObject->AsVariable(), AreaEvent::kEditMenu, menu->reference);
  }
  if (gExternalWindowCount > 0) {
    KeyToExternalWindow({.what = int(AreaEvent::kEditMenu), .message = uint32_t(menu->reference)});
  }
}

MenuChoice MenuChoiceOfKey(char key) {
  switch (UpperCaseChar(key)) {
    case 'Z': return {kEditMenu, kUndo};
    case 'X': return {kEditMenu, kCut};
    case 'C': return {kEditMenu, kCopy};
    case 'V': return {kEditMenu, kPaste};
    case 'A': return {kEditMenu, kSelectAll};
    default: return TbxMenuKey(key);
  }
}

void HandleEntryMenuChoice(EntryState& state, MenuChoice choice) {
  if (gExternalWindowCount > 0 && MenuCommandToExternalWindow(choice)) return;
  TextEdit* edit = state.CurrentTextEdit();
  if (choice.menu != kEditMenu || !edit || !state.recordOptions.writeAllowed) return;
  const ScopedClip clip;
  ClipToCurrentObject(state);
  const ScopedEditColours colours(state);
  EditText(state, *edit, choice.item);
  SyncTextScrollBar(state);
}

}  // namespace zq
