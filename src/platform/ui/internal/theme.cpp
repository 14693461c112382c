/*
 * Paints flat fills, smooth-edged shapes and one-line labels in the current port. Flat areas go
 * through toolbox calls and leave the port's foreground colour changed, while curves and slanted
 * lines go to FillSmooth, which blends pixels straight into the port's bitmap. A shape reaches it
 * as a function of depth, so rounded corners and strokes share one loop. Labels are measured and
 * drawn in the port's font, so a caller sets face and size after making the canvas and before
 * drawing the label.
 */
#include "platform/ui/internal/theme.h"

#include <cmath>

#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"

namespace zq::theme {
namespace {

// `depth` tells how far inside the shape a pixel's centre lies; it is negative outside.
template <class Depth>
void FillSmooth(const Rect& bounds, Pixel colour, Depth depth) {
  const Port& port = *TbxGetPort();
  const BitMap& bits = port.portBits;
  if (port.penVisibility < 0) return;
  // Pixels are written one by one into the bitmap, so the port's visible region and clip have to
  // be applied here.
  const Region area =
      port.visRgn.Intersection(bounds.Intersection(bits.bounds)).Intersection(port.clipRgn);
  for (const Rect& rect : area.Rects()) {
    for (int v = rect.top; v < rect.bottom; ++v) {
      for (int h = rect.left; h < rect.right; ++h) {
        // A centre right on the edge has depth 0 and covers half: 0.5 gives an alpha of 128. From
        // depth 0.5 inwards the pixel takes the full 256.
        const float cover = std::min(depth(Vertex{float(h) + 0.5f, float(v) + 0.5f}) + 0.5f, 1.0f);
        if (cover > 0)
          bits.SetPixel({h, v}, Blend(bits.GetPixel({h, v}), colour, int(cover * 256)));
      }
    }
  }
  if (!area.IsEmpty()) bits.NoteChange(area.Bounds());
}

float DistanceToSegment(Vertex point, Vertex from, Vertex to) {
  const Vertex along{to.h - from.h, to.v - from.v};
  const Vertex offset{point.h - from.h, point.v - from.v};
  const float squared = along.h * along.h + along.v * along.v;
  // Projects the point on the segment and pins it to the ends. For a segment from 0 to 4 and a
  // point at 6, the share 1.5 becomes 1 and the distance 2. The two ends must differ, since their
  // squared distance is the divisor.
  const float share = std::clamp((offset.h * along.h + offset.v * along.v) / squared, 0.0f, 1.0f);
  return std::hypot(offset.h - share * along.h, offset.v - share * along.v);
}

}  // namespace

ScopedCanvas::ScopedCanvas(Port* port) : port_(port) {
  TbxPenNormal();
  port->text = {};
}

void Fill(const Region& area, Pixel colour) {
  TbxRGBForeColor(RGBColor::FromPixel(colour));
  TbxPaintRgn(area);
}

void Outline(const Rect& rect, Pixel colour) {
  TbxRGBForeColor(RGBColor::FromPixel(colour));
  TbxFrameRect(rect);
}

void FillRounded(const Rect& rect, int radius, Pixel colour) {
  if (rect.IsEmpty()) return;
  // Two corners share each side, so a 20 by 10 rectangle asked for radius 8 gets 5. The two fills
  // below then make a cross that leaves out just the four corner squares.
  radius = std::min({radius, rect.Width() / 2, rect.Height() / 2});
  Fill(rect.Inset(radius, 0), colour);
  Fill(rect.Inset(0, radius), colour);
  const Rect core = rect.Inset(radius);
  for (const auto& [outerH, innerH] : {std::pair{rect.left, core.left}, {rect.right, core.right}}) {
    for (const auto& [outerV, innerV] :
         {std::pair{rect.top, core.top}, {rect.bottom, core.bottom}}) {
      const Point centre{innerH, innerV};
      FillSmooth(Rect::FromCorners({outerH, outerV}, centre), colour, [&](Vertex point) {
        return float(radius) - std::hypot(point.h - float(centre.h), point.v - float(centre.v));
      });
    }
  }
}

void FillRounded(const Rect& rect, int radius, Pixel inside, Pixel outline) {
  FillRounded(rect, radius, outline);
  // One pixel in and one less in radius keeps the corner centres where they were, so the outline
  // stays evenly wide around the bend.
  if (inside != outline) FillRounded(rect.Inset(1), radius - 1, inside);
}

void Stroke(Point origin, std::initializer_list<Vertex> vertices, float width, Pixel colour) {
  Rect bounds;
  for (const Vertex& vertex : vertices) {
    const Point pixel = origin + Point{int(vertex.h), int(vertex.v)};
    // The margin holds half the width, the soft edge and what int() cuts off: at width 1.7 it is 3
    // pixels.
    bounds = bounds.Union(Rect::FromSize(pixel, 1, 1).Inset(-2 - int(width)));
  }
  FillSmooth(bounds, colour, [&](Vertex point) {
    const Vertex local{point.h - float(origin.h), point.v - float(origin.v)};
    float nearest = INFINITY;
    for (const Vertex* from = vertices.begin(); from + 1 < vertices.end(); ++from) {
      // Taking the nearest segment blends each pixel once, so joints come out round and no darker
      // than the rest.
      nearest = std::min(nearest, DistanceToSegment(local, from[0], from[1]));
    }
    return width / 2 - nearest;
  });
}

void DrawCheckMark(Point centre, Pixel colour) {
  Stroke(centre, {{-3.5f, 0.2f}, {-1.1f, 2.7f}, {3.6f, -2.8f}}, 1.7f, colour);
}

void DrawChevron(Point centre, Point direction, Pixel colour) {
  constexpr float kDepth = 1.75f;
  constexpr float kHalfWidth = 3.5f;
  const Vertex ahead{float(direction.h) * kDepth, float(direction.v) * kDepth};
  // Swapping h and v gives a perpendicular for steps along an axis, but not for diagonal ones.
  const Vertex side{float(direction.v) * kHalfWidth, float(direction.h) * kHalfWidth};
  Stroke(centre,
         {{side.h - ahead.h, side.v - ahead.v}, ahead, {-side.h - ahead.h, -side.v - ahead.v}},
         1.4f, colour);
}

void DrawLabel(std::string_view text, const Rect& rect, Pixel colour, Align align) {
  const std::string fitted = TbxTruncString(rect.Width(), text);
  const int slack = rect.Width() - TbxTextWidth(fitted);
  const int indent = align == Align::kLeft ? 0 : align == Align::kCentre ? slack / 2 : slack;
  const FontInfo font = TbxGetFontInfo();
  TbxRGBForeColor(RGBColor::FromPixel(colour));
  // Sets the baseline: with height 20, ascent 12 and descent 4 it lies 14 below the top, leaving 2
  // pixels above and below the text.
  TbxMoveTo(rect.left + indent, rect.top + (rect.Height() + font.ascent - font.descent) / 2);
  TbxDrawText(fitted);
}

}  // namespace zq::theme
