#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text/pstring.h"

namespace zq {

// The module's dialogs are forms of the host whose names begin with "ct_". The module opens one
// by name, lets the host run it one event step at a time and reads its items by name.

using HostDialogRef = int32_t;  // 0: not opened

// Placement of a dialog, as the host reads it.
struct HostDialogPlacement {
  int16_t mode = 1;
  int16_t position = 1;
};

HostDialogRef HostOpenDialog(std::string_view formName, HostDialogPlacement placement = {});
void HostCloseDialog(HostDialogRef dialog);

struct HostDialogStep {
  bool finished = false;
  bool cancelled = false;
  Str255 hit;  // the item that the step concerned
};
// With no host to run it, a dialog is finished and cancelled at its first step.
HostDialogStep HostDialogEventStep(HostDialogRef dialog);

void HostEnableDialogItem(HostDialogRef dialog, std::string_view item, bool enabled);
int32_t HostGetDialogItemValue(HostDialogRef dialog, std::string_view item);
void HostSetDialogItemValue(HostDialogRef dialog, std::string_view item, int32_t value);
double HostGetDialogItemReal(HostDialogRef dialog, std::string_view item);
void HostSetDialogItemReal(HostDialogRef dialog, std::string_view item, double value);
Str255 HostGetDialogItemText(HostDialogRef dialog, std::string_view item);
void HostSetDialogItemText(HostDialogRef dialog, std::string_view item, std::string_view text);
// The host's alerts: a text shown, and a text that the user confirms (true) or not.
void HostShowAlertText(std::string_view text);
bool HostConfirmText(std::string_view text);

// Whether a hit names an item; "prefix@" matches every name that begins with the prefix.
bool HostItemNameEquals(std::string_view hit, std::string_view item);

}  // namespace zq
