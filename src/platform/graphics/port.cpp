/*
 * Keeps the set of live ports and the pointer to the current one, and carries out the Tbx calls as
 * short reads and writes on that port. Both constructors end in the one that registers the port,
 * and the destructor takes it out again, so the set tells whether a pointer can still be used. The
 * Tbx calls reach their port through ThePort(), which falls back on a port without pixels, so they
 * need no null check.
 */
#include "platform/graphics/port.h"

#include <unordered_set>

#include "platform/graphics/port_guards.h"
#include "platform/graphics/port_recordings.h"

namespace zq {
namespace {

// Never destroyed: ports with static lifetime may outlast anything else here.
std::unordered_set<const Port*>& LivePorts() {
  static auto* ports = new std::unordered_set<const Port*>;
  return *ports;
}

Port* gThePort = nullptr;

// With no current port, what is set lands in this one fallback port and stays there for the next
// caller that has none.
Port& ThePort() {
  static Port* const portWithoutPixels = new Port;
  return gThePort ? *gThePort : *portWithoutPixels;
}

}  // namespace

Port::Port() : Port(BitMap{}) {}

Port::Port(const BitMap& bits)
    : portBits(bits),
      portRect(bits.bounds),
      visRgn(bits.bounds),
      recordings(std::make_unique<PortRecordings>()) {
  LivePorts().insert(this);
}

Port::~Port() {
  LivePorts().erase(this);
  // Otherwise the next Tbx call would go through a pointer to a destroyed port.
  if (gThePort == this) gThePort = nullptr;
}

void Port::PlaceAt(Point global) {
  // Only the bounds move. With portRect at (0, 0) and a place of h 100, v 50, the bounds start at
  // (-100, -50), and ToGlobal turns (0, 0) into (100, 50).
  portBits.bounds = portBits.bounds.MovedTo(portRect.TopLeft() - global);
}

void Port::SetOrigin(Point origin) {
  // All three move by the same distance, so the port stays on the same pixels and only their
  // numbers change.
  const Point delta = origin - portRect.TopLeft();
  portRect = portRect.Moved(delta);
  portBits.bounds = portBits.bounds.Moved(delta);
  visRgn = visRgn.Moved(delta);
}

bool Port::IsRecordingPicture() const { return recordings->picture.has_value(); }

bool IsLivePort(const Port* port) { return LivePorts().contains(port); }

Port* TbxGetPort() { return &ThePort(); }
// Null is never in the set, so it takes the same way as a port that is gone. ScopedPort relies on
// this when its saved port was destroyed meanwhile.
void TbxSetPort(Port* port) { gThePort = IsLivePort(port) ? port : nullptr; }
void TbxSetPortBits(const BitMap& bits) { ThePort().portBits = bits; }
void TbxSetOrigin(int h, int v) { ThePort().SetOrigin({h, v}); }
Point TbxLocalToGlobal(Point local) { return ThePort().ToGlobal(local); }
Point TbxGlobalToLocal(Point global) { return ThePort().ToLocal(global); }

Region TbxGetClip() { return ThePort().clipRgn; }
void TbxSetClip(Region clip) { ThePort().clipRgn = std::move(clip); }
void TbxClipRect(const Rect& rect) { ThePort().clipRgn = rect; }

// Members not named here return to their defaults: size 1 by 1, kPatCopy and black. A hidden pen
// stays hidden, as penVisibility is not part of PenState.
void TbxPenNormal() { ThePort().pen = {.location = TbxGetPen()}; }
void TbxPenSize(int width, int height) { ThePort().pen.size = {width, height}; }
void TbxPenMode(TransferMode mode) { ThePort().pen.mode = mode; }
void TbxPenPat(const Pattern& pattern) { ThePort().pen.pattern = pattern; }
void TbxBackPat(const Pattern& pattern) { ThePort().backPattern = pattern; }
Point TbxGetPen() { return ThePort().pen.location; }
PenState TbxGetPenState() { return ThePort().pen; }
void TbxSetPenState(const PenState& state) { ThePort().pen = state; }
void TbxHidePen() { --ThePort().penVisibility; }
void TbxShowPen() { ++ThePort().penVisibility; }

void TbxRGBForeColor(RGBColor colour) { ThePort().colours.fore = colour; }
void TbxRGBBackColor(RGBColor colour) { ThePort().colours.back = colour; }
void TbxForeColor(ClassicColour colour) { TbxRGBForeColor(ClassicColourToRGB(colour)); }
void TbxBackColor(ClassicColour colour) { TbxRGBBackColor(ClassicColourToRGB(colour)); }
RGBColor TbxGetForeColor() { return ThePort().colours.fore; }
RGBColor TbxGetBackColor() { return ThePort().colours.back; }

void TbxTextFont(int font) { ThePort().text.font = static_cast<int16_t>(font); }
void TbxTextSize(int size) { ThePort().text.size = static_cast<int16_t>(size); }
void TbxTextFace(int face) { ThePort().text.face = static_cast<uint8_t>(face); }
void TbxTextMode(TransferMode mode) { ThePort().text.mode = mode; }
void TbxSpaceExtra(int32_t fixedExtra) { ThePort().text.spaceExtra = fixedExtra; }
// Assigns the FontSpec part alone, so the text's mode and spaceExtra stay as they are.
void TbxSetFont(const FontSpec& spec) { static_cast<FontSpec&>(ThePort().text) = spec; }

}  // namespace zq
