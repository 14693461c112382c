#pragma once

#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/region.h"
#include "platform/system/scoped.h"

// A port is a place to draw with all the state of drawing. The Tbx routines act on the current one.

namespace zq {

class DrawProcs;
struct PortRecordings;

// The pen hangs below and to the right of its location.
struct PenState {
  Point location;
  Point size{1, 1};
  TransferMode mode = TransferMode::kPatCopy;
  Pattern pattern = kBlackPattern;
};

struct TextState : FontSpec {
  TransferMode mode = TransferMode::kSrcOr;
  int32_t spaceExtra = 0;  // added to each space, 16.16
};

struct PortColours {
  RGBColor back = kWhiteRGB;
  RGBColor fore = kBlackRGB;
};

// All coordinates are the port's own ("local"), `portBits.bounds` included: that is what ties them
// to the pixels. Drawing reaches what lies in the bounds, `visRgn` and `clipRgn` at once.
class Port : Pinned {
 public:
  // A port without pixels, for measuring and recording.
  Port();
  // A port over the whole of a bitmap that outlives it. Making a port does not make it current.
  explicit Port(const BitMap& bits);
  virtual ~Port();

  // Puts the top left corner of `portRect` on a pixel, counted from the bitmap's first. The place
  // may lie far outside the bitmap. `visRgn` is the caller's to set.
  void PlaceAt(Point global);
  // Gives the top left corner of `portRect` new coordinates. Pen and clip keep their numbers.
  void SetOrigin(Point origin);
  Point ToGlobal(Point local) const { return local - portBits.bounds.TopLeft(); }
  Point ToLocal(Point global) const { return global + portBits.bounds.TopLeft(); }
  Rect ToGlobal(const Rect& local) const { return local.Moved(-portBits.bounds.TopLeft()); }
  Rect ToLocal(const Rect& global) const { return global.Moved(portBits.bounds.TopLeft()); }
  Region ToGlobal(const Region& local) const { return local.Moved(-portBits.bounds.TopLeft()); }
  Region ToLocal(const Region& global) const { return global.Moved(portBits.bounds.TopLeft()); }

  bool IsRecordingPicture() const;

  BitMap portBits;
  Rect portRect;
  Region visRgn;
  Region clipRgn = kWideOpenRect;
  PenState pen;
  int penVisibility = 0;  // below zero nothing is painted
  Pattern backPattern = kWhitePattern;
  Pattern fillPattern = kBlackPattern;  // of the latest Fill call
  TextState text;
  PortColours colours;
  DrawProcs* procs = nullptr;  // null: the standard primitives
  const std::unique_ptr<PortRecordings> recordings;
};

// The pixels of the frame, in global coordinates. The window manager keeps it up to date.
inline BitMap gScreenBits;

// There is always a current port: null, or a port that is gone, selects one without pixels.
Port* TbxGetPort();
void TbxSetPort(Port* port);
// Nothing here calls this: off-screen drawing here has a port of its own with its pixels.
void TbxSetPortBits(const BitMap& bits);
void TbxSetOrigin(int h, int v);
Point TbxLocalToGlobal(Point local);
Point TbxGlobalToLocal(Point global);

Region TbxGetClip();
void TbxSetClip(Region clip);
void TbxClipRect(const Rect& rect);

void TbxPenNormal();  // size, mode and pattern
void TbxPenSize(int width, int height);
void TbxPenMode(TransferMode mode);
void TbxPenPat(const Pattern& pattern);
void TbxBackPat(const Pattern& pattern);
Point TbxGetPen();
PenState TbxGetPenState();
void TbxSetPenState(const PenState& state);
void TbxHidePen();  // these two nest
void TbxShowPen();

void TbxRGBForeColor(RGBColor colour);
void TbxRGBBackColor(RGBColor colour);
void TbxForeColor(ClassicColour colour);
void TbxBackColor(ClassicColour colour);
RGBColor TbxGetForeColor();
RGBColor TbxGetBackColor();

void TbxTextFont(int font);
void TbxTextSize(int size);
void TbxTextFace(int face);
void TbxTextMode(TransferMode mode);
// Nothing here calls this: nothing here justifies text by widening its spaces.
void TbxSpaceExtra(int32_t fixedExtra);
void TbxSetFont(const FontSpec& spec);

}  // namespace zq
