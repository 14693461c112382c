#include "shell/offscreen.h"

#include "platform/graphics/copy_bits.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/windows.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

// Below this many pixels a picture appears at once anyway.
constexpr int64_t kSmallestBufferedPicture = 64 * 64;

std::unique_ptr<GWorld> gOffscreenWorld;
std::optional<int> gOffscreenOwner;  // a process number
int gOffscreenLevel = 0;
int16_t gOffscreenMode = 0;
int16_t gOffscreenRequestedMode = 0;
int gOffscreenKeepCount = 0;
Rect gOffscreenRect;
Port* gOffscreenPort = nullptr;
Port* gSavedPort = nullptr;

bool IsOwner() { return gOffscreenOwner == CurrentProcessNumber(); }

bool KeepsWorld(int16_t mode) {
  return mode == kOffscreenKeepAlways ||
         (mode == kOffscreenKeepOnRequest && gOffscreenKeepCount > 0);
}

void AdoptRequestedMode() {
  gOffscreenMode = gOffscreenRequestedMode;
  if (!KeepsWorld(gOffscreenMode)) gOffscreenWorld.reset();
}

void GiveUpWorld() {
  gOffscreenOwner.reset();
  gOffscreenLevel = 0;
  if (!KeepsWorld(gOffscreenMode)) gOffscreenWorld.reset();
}

// A process that is ended from outside never reaches its end call.
void ReclaimAbandonedWorld() {
  if (!gOffscreenOwner || IsOwner()) return;
  const ProcessRecord* owner = ProcessByNumber(*gOffscreenOwner);
  if (*gOffscreenOwner != kNoProcess && (!owner || owner->ended())) GiveUpWorld();
}

Rect ReachablePart(const Rect& rect, const Port& port) {
  return rect.Intersection(port.portBits.bounds);
}

// A kept world is as large as the screen, and its coordinates are moved to where they are needed.
bool PrepareOffscreenWorld(const Rect& rect, const Port& port) {
  const Rect area = ReachablePart(rect, port);
  // What is drawn elsewhere would not reach the port's recording or its own primitives.
  if (area.IsEmpty() || port.IsRecordingPicture() || port.procs) return false;
  Rect size = area.MovedTo({});
  if (KeepsWorld(gOffscreenMode)) size = size.Union(gScreenBits.bounds.MovedTo({}));
  if (!gOffscreenWorld || !gOffscreenWorld->portBits.bounds.MovedTo({}).Contains(size)) {
    gOffscreenWorld = TbxNewGWorld(size);
    if (!gOffscreenWorld) return false;
  }

  GWorld& world = *gOffscreenWorld;
  world.portBits.bounds = world.portBits.bounds.MovedTo(area.TopLeft());
  world.portRect = port.portRect;
  world.visRgn = area;
  world.clipRgn = rect;
  world.pen = {};
  world.backPattern = port.backPattern;
  world.text = port.text;
  world.colours = port.colours;
  gSavedPort = TbxGetPort();
  TbxSetPort(&world);
  TbxEraseRect(area);
  return true;
}

void CopyToCurrentPort(const GWorld& world, const Rect& rect) {
  const ScopedColours blackOnWhite(PortColours{});
  TbxCopyBits(world.portBits, TbxGetPort()->portBits, rect, rect);
}

}  // namespace

int16_t SetOffscreenMode(int16_t mode) {
  const int16_t previous = std::exchange(gOffscreenRequestedMode, mode);
  if (!IsOffscreenWorldInUse()) AdoptRequestedMode();
  return previous;
}

void KeepOffscreenWorld() {
  ++gOffscreenKeepCount;
  SetOffscreenMode(kOffscreenKeepOnRequest);
}

void ReleaseOffscreenWorld(int16_t mode) {
  gOffscreenKeepCount = std::max(gOffscreenKeepCount - 1, 0);
  SetOffscreenMode(mode);
}

void BeginOffscreenDrawing(const Rect& rect, Port* port) {
  if (IsOffscreenWorldInUse()) {
    if (IsOwner()) ++gOffscreenLevel;
    return;
  }
  AdoptRequestedMode();
  if (gOffscreenMode == kOffscreenNever || !IsLivePort(port) || !PrepareOffscreenWorld(rect, *port))
    return;
  gOffscreenOwner = CurrentProcessNumber();
  gOffscreenLevel = 1;
  gOffscreenRect = rect;
  gOffscreenPort = port;
}

void BeginOffscreenDrawingInPort(const Rect& rect) { BeginOffscreenDrawing(rect, TbxGetPort()); }

void BeginProcessOffscreenDrawing() {
  BeginOffscreenDrawing(gCurrentProcess->drawingRect, gCurrentWindow);
}

void EndOffscreenDrawing() {
  if (GetOffscreenLevel() == 1) CopyOffscreenToWindow(gOffscreenRect);
  LeaveOffscreenLevel();
}

void LeaveOffscreenLevel() {
  if (!IsOwner() || --gOffscreenLevel > 0) return;
  TbxSetPort(gSavedPort);
  GiveUpWorld();
}

void FlushOffscreenToWindow() {
  if (GetOffscreenLevel() != 1) return;
  CopyOffscreenToWindow(gCurrentProcess->drawingRect);
  TbxSetPort(gOffscreenWorld.get());
}

void CopyOffscreenToWindow(const Rect& rect) {
  if (!IsOwner()) return;
  TbxSetPort(gOffscreenPort);
  CopyToCurrentPort(*gOffscreenWorld, rect.Intersection(gOffscreenRect));
}

int GetOffscreenLevel() { return IsOwner() ? gOffscreenLevel : 0; }

bool IsOffscreenWorldInUse() {
  ReclaimAbandonedWorld();
  return gOffscreenOwner.has_value();
}

Port* OffscreenPortFor(Port* port) {
  return IsOwner() && port == gOffscreenWorld.get() ? gOffscreenPort : port;
}

void DrawPictureOffscreen(PicHandle picture, const Rect& rect) {
  const Port& port = *TbxGetPort();
  const Rect area = ReachablePart(rect, port).Intersection(port.visRgn.Bounds());
  const bool isSmall = int64_t{area.Width()} * area.Height() < kSmallestBufferedPicture;
  const auto world = isSmall || port.IsRecordingPicture() ? nullptr : TbxNewGWorld(area);
  if (!world) return TbxDrawPicture(picture, rect);
  {
    const ScopedPort offscreen(world.get());
    TbxRGBBackColor(port.colours.back);
    TbxEraseRect(area);
    TbxDrawPicture(picture, rect);
  }
  CopyToCurrentPort(*world, area);
}

}  // namespace zq
