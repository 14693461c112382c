#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

// Numbered dialogs: a window ('DLOG') with a list of items ('DITL'), counted from 1. Return presses
// the default button, Escape the cancel button, Tab moves the focus, the space bar presses what has
// it, and the up and down arrows move through the radio buttons.

namespace zq {

inline constexpr int kOkItem = 1;
inline constexpr int kCancelItem = 2;

enum class DialogItemType : uint8_t {
  kUser = 0,
  kButton = 4,
  kCheckBox = 5,
  kRadioButton = 6,
  kControl = 7,
  kStaticText = 8,
  kEditText = 16,
  kIcon = 32,
  kPicture = 64,
};

using UserItemProc = std::function<void(Window* dialog, int item)>;

struct DialogItem {
  DialogItemType type = DialogItemType::kUser;
  bool enabled = true;  // whether a click on it is reported
  Rect rect;
  Control* control = nullptr;  // of the four control types
  std::string text;            // of a text
  FontSpec font;               // of a static text
  bool secondary = false;      // a static text drawn in grey
  int16_t resourceId = 0;      // of an icon or picture
  UserItemProc draw;           // of a user item; may be empty
};

// The items of a 'DITL', whole or not at all: kErrResourceNotFound when it is missing,
// kErrBadResourceFile when a count or length passes its end.
Result<std::vector<DialogItem>> TbxReadDialogItemList(int id);

// Null when a resource is missing or malformed.
Window* TbxGetNewDialog(int id, WindowPlace place = WindowPlace::InFront());
// Makes a window a dialog. The controls of the items are made here, with their `text` as title.
// An item number of 0 means that there is no default, or no cancel, button.
void TbxAttachDialogItems(Window* window, std::vector<DialogItem> items, int defaultItem,
                          int cancelItem);
inline void TbxDisposeDialog(Window* dialog) { TbxCloseWindow(dialog); }

// An item that is not there reads as an empty user item, and is not set.
int TbxCountDialogItems(const Window* dialog);
DialogItem TbxGetDialogItem(const Window* dialog, int item);
void TbxSetDialogItem(Window* dialog, int item, DialogItem value);  // draws nothing
std::string TbxGetDialogItemText(const Window* dialog, int item);
void TbxSetDialogItemText(Window* dialog, int item, std::string_view text);
// What "^0" to "^3" stand for in static texts.
void TbxParamText(std::string_view text0, std::string_view text1 = {}, std::string_view text2 = {},
                  std::string_view text3 = {});
void TbxDrawDialog(Window* dialog);

// Sees every event first, null events too, and may change it. True ends the call with `item`.
using ModalFilter = std::function<bool(Window* dialog, EventRecord& event, int& item)>;
// Runs the front window until an enabled item is hit, and gives that; 0 if it is no dialog.
int TbxModalDialog(const ModalFilter& filter = {});

// For dialogs run from an event loop of the program's own.
bool TbxIsDialogEvent(const EventRecord& event);
struct DialogHit {
  Window* dialog = nullptr;
  int item = 0;  // 0: none was hit
};
DialogHit TbxDialogSelect(const EventRecord& event);

}  // namespace zq
