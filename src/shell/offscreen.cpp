#include "shell/offscreen.h"

#include <memory>
#include <optional>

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

// The process that draws in the world, while it does.
struct OffscreenOwner {
  int process = kNoProcess;
  int level = 1;              // its begin calls that have not ended
  Rect rect;                  // what its outermost begin covers
  Port* port = nullptr;       // the real port, which the outermost end copies into
  Port* savedPort = nullptr;  // current before the outermost begin, and again after its end
};

// The one offscreen world, in one of two phases, and the function that moves it on:
//   free  -> owned  BeginOffscreenDrawing, when the mode in force has a world and it can be
//                   prepared over the port: the running process owns it at level 1
//   owned -> owned  a begin of the owner raises its level, and an end lowers it; the begins and
//                   ends of any other process draw straight into their windows
//   owned -> free   the owner's outermost end (LeaveOffscreenLevel), which puts the saved port
//                   back; or the next use after the owner has ended without it
//                   (ReclaimAbandonedWorld)
// A mode that is asked for comes into force only while the world is free, and the world outlives
// its owner only in the modes that keep it.
struct OffscreenDrawing {
  std::unique_ptr<GWorld> world;
  std::optional<OffscreenOwner> owner;  // the phase: free while empty
  int16_t mode = 0;                     // in force
  int16_t requestedMode = 0;
  int keepCount = 0;  // KeepOffscreenWorld calls not yet released
};
OffscreenDrawing gOffscreen;

bool IsOwner() { return gOffscreen.owner && gOffscreen.owner->process == CurrentProcessNumber(); }

bool KeepsWorld(int16_t mode) {
  return mode == kOffscreenKeepAlways ||
         (mode == kOffscreenKeepOnRequest && gOffscreen.keepCount > 0);
}

void AdoptRequestedMode() {
  gOffscreen.mode = gOffscreen.requestedMode;
  if (!KeepsWorld(gOffscreen.mode)) gOffscreen.world.reset();
}

void GiveUpWorld() {
  gOffscreen.owner.reset();
  if (!KeepsWorld(gOffscreen.mode)) gOffscreen.world.reset();
}

// A process that is ended from outside never reaches its end call.
void ReclaimAbandonedWorld() {
  if (!gOffscreen.owner || IsOwner()) return;
  const int process = gOffscreen.owner->process;
  const ProcessRecord* owner = ProcessByNumber(process);
  if (process != kNoProcess && (!owner || owner->ended())) GiveUpWorld();
}

Rect ReachablePart(const Rect& rect, const Port& port) {
  return rect.Intersection(port.portBits.bounds);
}

// A kept world is as large as the screen, and its coordinates are moved to where they are needed.
// Makes it current, and returns the port that was; nothing when the world cannot serve.
std::optional<Port*> PrepareOffscreenWorld(const Rect& rect, const Port& port) {
  const Rect area = ReachablePart(rect, port);
  // What is drawn elsewhere would not reach the port's recording or its own primitives.
  if (area.IsEmpty() || port.IsRecordingPicture() || port.procs) return std::nullopt;
  Rect size = area.MovedTo({});
  if (KeepsWorld(gOffscreen.mode)) size = size.Union(gScreenBits.bounds.MovedTo({}));
  if (!gOffscreen.world || !gOffscreen.world->portBits.bounds.MovedTo({}).Contains(size)) {
    gOffscreen.world = TbxNewGWorld(size);
    if (!gOffscreen.world) return std::nullopt;
  }

  GWorld& world = *gOffscreen.world;
  world.portBits.bounds = world.portBits.bounds.MovedTo(area.TopLeft());
  world.portRect = port.portRect;
  world.visRgn = area;
  world.clipRgn = rect;
  world.pen = {};
  world.backPattern = port.backPattern;
  world.text = port.text;
  world.colours = port.colours;
  Port* const saved = TbxGetPort();
  TbxSetPort(&world);
  TbxEraseRect(area);
  return saved;
}

void CopyToCurrentPort(const GWorld& world, const Rect& rect) {
  const ScopedColours blackOnWhite(PortColours{});
  TbxCopyBits(world.portBits, TbxGetPort()->portBits, rect, rect);
}

}  // namespace

int16_t SetOffscreenMode(int16_t mode) {
  const int16_t previous = std::exchange(gOffscreen.requestedMode, mode);
  if (!IsOffscreenWorldInUse()) AdoptRequestedMode();
  return previous;
}

void KeepOffscreenWorld() {
  ++gOffscreen.keepCount;
  SetOffscreenMode(kOffscreenKeepOnRequest);
}

void ReleaseOffscreenWorld(int16_t mode) {
  gOffscreen.keepCount = std::max(gOffscreen.keepCount - 1, 0);
  SetOffscreenMode(mode);
}

void BeginOffscreenDrawing(const Rect& rect, Port* port) {
  if (IsOffscreenWorldInUse()) {
    if (IsOwner()) ++gOffscreen.owner->level;
    return;
  }
  AdoptRequestedMode();
  if (gOffscreen.mode == kOffscreenNever || !IsLivePort(port)) return;
  if (const std::optional<Port*> saved = PrepareOffscreenWorld(rect, *port)) {
    gOffscreen.owner = {
        .process = CurrentProcessNumber(), .rect = rect, .port = port, .savedPort = *saved};
  }
}

void BeginOffscreenDrawingInPort(const Rect& rect) { BeginOffscreenDrawing(rect, TbxGetPort()); }

void BeginProcessOffscreenDrawing() {
  BeginOffscreenDrawing(gCurrentProcess->drawingRect, gCurrentWindow);
}

void EndOffscreenDrawing() {
  if (GetOffscreenLevel() == 1) CopyOffscreenToWindow(gOffscreen.owner->rect);
  LeaveOffscreenLevel();
}

void LeaveOffscreenLevel() {
  if (!IsOwner() || --gOffscreen.owner->level > 0) return;
  TbxSetPort(gOffscreen.owner->savedPort);
  GiveUpWorld();
}

void FlushOffscreenToWindow() {
  if (GetOffscreenLevel() != 1) return;
  CopyOffscreenToWindow(gCurrentProcess->drawingRect);
  TbxSetPort(gOffscreen.world.get());
}

void CopyOffscreenToWindow(const Rect& rect) {
  if (!IsOwner()) return;
  TbxSetPort(gOffscreen.owner->port);
  CopyToCurrentPort(*gOffscreen.world, rect.Intersection(gOffscreen.owner->rect));
}

int GetOffscreenLevel() { return IsOwner() ? gOffscreen.owner->level : 0; }

bool IsOffscreenWorldInUse() {
  ReclaimAbandonedWorld();
  return gOffscreen.owner.has_value();
}

Port* OffscreenPortFor(Port* port) {
  return IsOwner() && port == gOffscreen.world.get() ? gOffscreen.owner->port : port;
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
