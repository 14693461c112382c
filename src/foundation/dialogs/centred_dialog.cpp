/*
 * Picks a resource id by the frame's size, makes the dialog from it, and moves it before showing
 * and selecting it.
 */
#include "foundation/dialogs/centred_dialog.h"

#include "platform/resources/resources.h"
#include "platform/ui/frame.h"

namespace zq {
namespace {

struct Variant {
  int idOffset;
  Point leastFrame;
};
// Tried in this order, so the larger variant wins when both fit and exist.
constexpr Variant kVariants[] = {{6000, {800, 600}}, {5000, {640, 480}}};
constexpr int kFirstVariantId = 5000;

constexpr int kRoomAbove = 64;

int VariantFor(int id, const Rect& frame) {
  for (const auto& [offset, least] : kVariants) {
    const bool fits = frame.right >= least.h && frame.bottom >= least.v;
    const bool allowed = offset != kFirstVariantId || id < kFirstVariantId;
    if (fits && allowed && TbxGetResource("DLOG"_cc, ResourceId(id + offset))) return id + offset;
  }
  return id;
}

}  // namespace

Window* NewDialogCentered(ResourceId id, WindowPlace place) {
  // Taken and reset before anything can fail, so the flag reaches one call and no later dialog.
  const bool staysHidden = std::exchange(gNextDialogStaysHidden, false);
  const Rect frame = GetFrameClientRect();
  Window* dialog = TbxGetNewDialog(VariantFor(id, frame), place);
  if (!dialog) return nullptr;

  const Rect size = dialog->portRect;
  const int left = (frame.Width() - size.Width()) / 2;
  // A frame bottom of 600 and a height of 480 give 40, which is raised to 64 below.
  const int top = (frame.bottom - size.Height()) / 3;
  TbxMoveWindow(dialog, std::max(left, 0), std::max(top, kRoomAbove));
  if (!staysHidden) TbxShowWindow(dialog);
  TbxSelectWindow(dialog);
  return dialog;
}

}  // namespace zq
