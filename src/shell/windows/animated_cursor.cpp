/*
 * Plays a list of cursors in a loop. StartAnimatedCursor replaces the list, AdvanceAnimatedCursor
 * moves on once 15 ticks have passed, and StepAnimatedCursor puts the current frame on screen; all
 * of them work on gAnimation.
 */
#include "shell/windows/animated_cursor.h"

#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/ui/cursors.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr FourCC kAnimationType = "acur"_cc;
constexpr ResourceId kUsualAnimation = 0;
constexpr ResourceId kSpareAnimation = 2;
constexpr size_t kFrameSize = 4;
constexpr Ticks kTicksPerFrame = 15;

struct Animation {
  std::vector<const Cursor*> frames;
  size_t shown = 0;
  Ticks lastStep = 0;
} gAnimation;

}  // namespace

void StartAnimatedCursor(RawHandle animation) {
  if (!animation) animation = TbxGetResource(kAnimationType, kUsualAnimation);
  if (!animation) animation = TbxGetResource(kAnimationType, kSpareAnimation);
  // The index goes back to 0 as well, since an old one could lie past the end of a shorter list.
  gAnimation = {.lastStep = TbxPeekTickCount()};

  ByteReader in(animation.Span(), kNativeOrder);
  int left = in.I16();
  // A count larger than the resource holds stops at its last whole frame, and an id without a
  // cursor is left out.
  for (in.Skip(2); left > 0 && in.Remaining() >= kFrameSize; --left, in.Skip(2)) {
    if (const Cursor* frame = TbxGetCursor(in.I16())) gAnimation.frames.push_back(frame);
  }
}

void AdvanceAnimatedCursor() {
  const Ticks now = TbxPeekTickCount();
  if (gAnimation.frames.empty() || now - gAnimation.lastStep < kTicksPerFrame) return;
  // Set before the window check, so behind another process's window the frame stands still and the
  // next look comes 15 ticks later.
  gAnimation.lastStep = now;
  if (!IsFrontWindowOwnProcess()) return;
  gAnimation.shown = (gAnimation.shown + 1) % gAnimation.frames.size();
  StepAnimatedCursor();
}

void StepAnimatedCursor() {
  if (gAnimation.frames.empty() || !IsFrontWindowOwnProcess()) return;
  TbxShowCursor();
  TbxSetCursor(*gAnimation.frames[gAnimation.shown]);
}

}  // namespace zq
