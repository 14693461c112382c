#include "app/dialog_look.h"

#include "forms/looks/look.h"

namespace zq {
namespace {

// Reaches this far outside the rectangle that it frames.
constexpr int kWellWidth = 2;

LookKind KindOf(const Control& control) {
  if (control.opensMenu) return LookKind::kPopupBox;
  if (control.kind == ControlKind::kCheckBox) return LookKind::kCheckBox;
  if (control.kind == ControlKind::kRadioButton) return LookKind::kRadioButton;
  return LookKind::kPushButton;
}

void PaintControl(const Control& control) {
  const bool pressed = control.IsActive() && control.hilite != kNoPart;
  LookParamBlock block{.kind = KindOf(control),
                       .rect = control.rect,
                       .enabled = control.IsActive(),
                       .focused = control.hasFocus,
                       .isDefault = control.isDefault,
                       .text = control.title};
  // A push button shows itself pressed by its value; a check box or a radio button shows its own.
  block.value = int16_t(block.kind == LookKind::kPushButton ? pressed : control.value);
  gDialogLookProc->Draw(block);
}

void PaintWell(const Rect& inside) {
  LookParamBlock block{.kind = LookKind::kObjectFrame,
                       .variation = LookVariation::kSunken,
                       .rect = inside,
                       .enabled = true,
                       .subKind = kLookNoSubKind};
  gDialogLookProc->Draw(block);
}

}  // namespace

ControlPainters DialogLookPainters() {
  // The program's lists show their selection in black.
  return {.paintControl = PaintControl,
          .paintWell = PaintWell,
          .wellWidth = kWellWidth,
          .selection = kBlackPixel};
}

}  // namespace zq
