#include "chart/view/picture_replay.h"

#include "chart/view/coordinates.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/font.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/region.h"
#include "platform/graphics/text_drawing.h"

namespace zq {
namespace {

constexpr int kLabelTextSize = 9;
constexpr int kLabelInset = 5;

// Takes one element over from the port that the picture is played into to the port that was
// current: the replay port's pen, font and colour are put on the original port, where the
// standard primitive draws it. Texts, bits and comments pass kFill or kPaint only to choose the
// pattern they keep; a fill is painted with the replay port's fill pattern.
template <typename Draw>
void ReplayInOriginalPort(ChartArea& area, Port* original, Port* replay, DrawVerb verb,
                          Draw draw) {
  const PenState pen = replay->pen;
  const TextState text = replay->text;
  const RGBColor fore = replay->colours.fore;
  const Pattern fill = GetPortFillPattern(area);
  TbxSetPort(original);
  TbxSetPenState(pen);
  TbxTextFont(text.font);
  TbxTextSize(text.size);
  TbxTextFace(text.face);
  TbxTextMode(text.mode);
  TbxRGBForeColor(fore);
  if (verb == DrawVerb::kFill) {
    TbxPenPat(fill);
    verb = DrawVerb::kPaint;
  }
  draw(verb);
  TbxSetPort(replay);
}

// The procedures of the port that the picture is played into: each element goes over to the
// port that was current, drawn there with the standard primitive.
class ReplayProcs final : public DrawProcs {
 public:
  ReplayProcs(ChartArea& area, Port* original, Port* replay)
      : area_(area), original_(original), replay_(replay) {}

  void TextProc(std::string_view text, const TextScale& scale) override {
    Replay(DrawVerb::kFill, [&](DrawVerb) { TbxStdText(text, scale); });
  }
  void LineProc(Point to) override {
    Replay(DrawVerb::kFrame, [&](DrawVerb) { TbxStdLine(to); });
  }
  void RectProc(DrawVerb verb, const Rect& rect) override {
    Replay(verb, [&](DrawVerb v) { TbxStdRRect(v, rect, {0, 0}); });
  }
  void RoundRectProc(DrawVerb verb, const Rect& rect, Point oval) override {
    Replay(verb, [&](DrawVerb v) { TbxStdRRect(v, rect, oval); });
  }
  void OvalProc(DrawVerb verb, const Rect& rect) override {
    Replay(verb, [&](DrawVerb v) { TbxStdOval(v, rect); });
  }
  void ArcProc(DrawVerb verb, const Rect& rect, int startAngle, int arcAngle) override {
    Replay(verb, [&](DrawVerb v) { TbxStdArc(v, rect, startAngle, arcAngle); });
  }
  void PolyProc(DrawVerb verb, const Polygon& polygon) override {
    Replay(verb, [&](DrawVerb v) { TbxStdPoly(v, polygon); });
  }
  void RegionProc(DrawVerb verb, const Region& region) override {
    Replay(verb, [&](DrawVerb v) { TbxStdRgn(v, region); });
  }
  // Bit images are dropped: the mask lets nothing through.
  void BitsProc(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
                TransferMode mode, const Region*) override {
    const Region nothing;
    Replay(DrawVerb::kFill,
           [&](DrawVerb) { TbxStdBits(source, sourceRect, destinationRect, mode, &nothing); });
  }
  void CommentProc(int16_t kind, ByteSpan data) override {
    Replay(DrawVerb::kPaint, [&](DrawVerb) { TbxStdComment(kind, data); });
  }

 private:
  template <typename Draw>
  void Replay(DrawVerb verb, Draw draw) {
    ReplayInOriginalPort(area_, original_, replay_, verb, draw);
  }

  ChartArea& area_;
  Port* original_;
  Port* replay_;
};

}  // namespace

Pattern GetPortFillPattern(const ChartArea&) {
  const Port* port = TbxGetPort();
  return port ? port->fillPattern : kBlackPattern;
}

void DrawPictureThroughProcs(ChartArea& area, ByteSpan picture, const Rect& rect) {
  Port* original = TbxGetPort();
  if (!original) return;
  const ScopedDrawingState kept;  // the element's pen, font and colour stay with the replay
  Port replay;
  ReplayProcs procs(area, original, &replay);
  {
    const ScopedPort current(&replay);
    replay.procs = &procs;
    TbxDrawPicture(picture, rect);
    replay.procs = nullptr;
  }
}

void DrawLabelInRect(const ChartArea& area, std::string_view text, const Rect& rect) {
  const ScopedClip clip;
  const ScopedTextState font;
  if (area.drawing.recordingComments)
    TbxClipRect(rect);
  else
    TbxSetClip(TbxGetClip().Intersection(rect));
  TbxTextFont(kApplicationFont);
  TbxTextSize(kLabelTextSize);
  TbxTextFace(kFacePlain);
  TbxMoveTo(rect.left + kLabelInset, rect.top + TbxGetFontInfo().ascent);
  TbxDrawText(text);
}

void DrawNamedPlaceholder(ChartArea& area, const Rect& rect, const DrawObject& object) {
  if (!object.link || object.link->name.empty()) return;
  {
    const ScopedPen pen;
    TbxPenNormal();
    TbxFrameRect(rect);
  }
  DrawLabelInRect(area, object.link->name.View(), rect);
}

void DrawPictureUnscaled(ChartArea& area, bool throughProcs, bool centred, const Rect& rect,
                         ByteSpan picture) {
  const ScopedClip clip;
  if (area.drawing.recordingComments)
    TbxClipRect(rect);
  else
    TbxSetClip(TbxGetClip().Intersection(rect));
  const Rect natural = DocToScreenRect(area, ScreenToDocRectAt100(area, PictureFrame(picture)));
  const int w = natural.Width(), h = natural.Height();
  Point at = rect.TopLeft();
  if (centred) at += Point{(rect.right - w - rect.left) >> 1, (rect.bottom - h - rect.top) >> 1};
  const Rect destination = Rect::FromSize(at, w, h);
  if (throughProcs)
    DrawPictureThroughProcs(area, picture, destination);
  else
    TbxDrawPicture(picture, destination);
}

}  // namespace zq
