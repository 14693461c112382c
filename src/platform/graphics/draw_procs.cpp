/*
 * Carries out the standard drawing calls on the current port. Each call first adds itself to the
 * port's open picture, if there is one, then works out the region it covers and has it painted
 * within the paintable part. Lines and framed shapes, arcs excepted, also feed an open region, and
 * lines an open polygon. The port's recordings must be set, as they are read without a test.
 */
#include "platform/graphics/draw_procs.h"

#include "platform/graphics/port_recordings.h"
#include "platform/graphics/raster/blit.h"
#include "platform/graphics/raster/text_painter.h"

namespace zq {
namespace {

// The verb alone picks pattern and mode: frame and paint use the pen's, while erase, invert and
// fill ignore the pen.
void Paint(const Port& port, DrawVerb verb, const Region& area) {
  const auto blit = [&](const Pattern& pattern, TransferMode mode) {
    BlitPattern(port.portBits, PaintablePart(port, area), pattern, Transfer(mode, port.colours));
  };
  switch (verb) {
    case DrawVerb::kFrame:
    case DrawVerb::kPaint: return blit(port.pen.pattern, port.pen.mode);
    case DrawVerb::kErase: return blit(port.backPattern, TransferMode::kPatCopy);
    case DrawVerb::kInvert: return blit(kBlackPattern, TransferMode::kPatXor);
    case DrawVerb::kFill: return blit(port.fillPattern, TransferMode::kPatCopy);
  }
}

Point SizeOf(const Rect& rect) { return {rect.Width(), rect.Height()}; }

Region RoundShape(const Port& port, DrawVerb verb, const Rect& rect, Point oval) {
  const Rect window = PaintableBounds(port);
  // A shape wholly outside the window is not worth building.
  if (!window.Intersects(rect)) return {};
  const Region shape = verb == DrawVerb::kFrame
                           ? RoundRectFrameRegion(rect, oval, port.pen.size, window)
                           : RoundRectRegion(rect, oval, window);
  return shape.Intersection(window);
}

void DrawRoundShape(Port& port, DrawVerb verb, const Rect& rect, Point oval) {
  // Recorded against kWideOpenRect rather than the window, so that the region keeps parts that are
  // not on show. By Xor, a rectangle framed inside another leaves a ring.
  if (auto& region = port.recordings->region; region && verb == DrawVerb::kFrame) {
    region->shapes = region->shapes.Xor(RoundRectRegion(rect, oval, kWideOpenRect));
  }
  Paint(port, verb, RoundShape(port, verb, rect, oval));
}

void DrawEdge(Port& port, Edge edge) {
  if (auto& region = port.recordings->region) region->edges.push_back(edge);
  Paint(port, DrawVerb::kFrame, LineRegion(edge, port.pen.size, PaintableBounds(port)));
}

}  // namespace

DrawProcs& CurrentDrawProcs() {
  static DrawProcs standard;
  // A port without procedures of its own gets the one shared standard set.
  DrawProcs* own = TbxGetPort()->procs;
  return own ? *own : standard;
}

void TbxStdText(std::string_view text, const TextScale& scale) {
  Port& port = *TbxGetPort();
  if (auto& picture = port.recordings->picture) picture->AddText(text, scale);
  // The pen moves on by what PaintText returns, so that the next text follows this one.
  port.pen.location.h += PaintText(port, text, scale);
}

void TbxStdLine(Point to) {
  Port& port = *TbxGetPort();
  const Point from = port.pen.location;
  if (auto& picture = port.recordings->picture) picture->AddLine(from, to);
  if (auto& polygon = port.recordings->polygon) {
    // The first line gives both its ends and each later one only its end, so three lines make four
    // points.
    if (polygon->points.empty()) polygon->points.push_back(from);
    polygon->points.push_back(to);
  }
  DrawEdge(port, {from, to});
  port.pen.location = to;
}

void TbxStdRect(DrawVerb verb, const Rect& rect) {
  Port& port = *TbxGetPort();
  if (auto& picture = port.recordings->picture) picture->AddRect(verb, rect);
  // An empty oval stands for square corners.
  DrawRoundShape(port, verb, rect, {});
}

void TbxStdRRect(DrawVerb verb, const Rect& rect, Point oval) {
  Port& port = *TbxGetPort();
  if (auto& picture = port.recordings->picture) picture->AddRoundRect(verb, rect, oval);
  DrawRoundShape(port, verb, rect, oval);
}

void TbxStdOval(DrawVerb verb, const Rect& rect) {
  Port& port = *TbxGetPort();
  if (auto& picture = port.recordings->picture) picture->AddOval(verb, rect);
  // An oval as large as the rectangle leaves no straight sides, so the round rectangle is an
  // ellipse.
  DrawRoundShape(port, verb, rect, SizeOf(rect));
}

void TbxStdArc(DrawVerb verb, const Rect& rect, int startAngle, int arcAngle) {
  Port& port = *TbxGetPort();
  if (auto& picture = port.recordings->picture) picture->AddArc(verb, rect, startAngle, arcAngle);
  // The whole oval, or its outline when framing, is built first and then cut to the wedge. An open
  // region is not told of arcs.
  const Region oval = RoundShape(port, verb, rect, SizeOf(rect));
  Paint(port, verb, WedgePart(oval, rect, startAngle, arcAngle));
}

void TbxStdPoly(DrawVerb verb, const Polygon& polygon) {
  Port& port = *TbxGetPort();
  if (auto& picture = port.recordings->picture) picture->AddPolygon(verb, polygon);
  if (verb != DrawVerb::kFrame) {
    return Paint(port, verb, PolygonRegion(polygon, PaintableBounds(port)));
  }
  // Joins neighbouring points only: the last is not linked to the first unless the polygon repeats
  // it. The edges go to an open region, but the pen stays where it is and an open polygon gains
  // nothing.
  for (size_t i = 1; i < polygon.points.size(); ++i) {
    DrawEdge(port, {polygon.points[i - 1], polygon.points[i]});
  }
}

void TbxStdRgn(DrawVerb verb, const Region& area) {
  Port& port = *TbxGetPort();
  if (auto& picture = port.recordings->picture) picture->AddRegion(verb, area);
  if (verb != DrawVerb::kFrame) return Paint(port, verb, area);
  if (auto& region = port.recordings->region) region->shapes = region->shapes.Xor(area);
  const Point pen = port.pen.size;
  // What is left after taking away the area shrunk by the pen's size is a band just inside its
  // edge. A pen with no width or height paints nothing, though the area has been recorded.
  if (pen.h > 0 && pen.v > 0) Paint(port, verb, area.Difference(area.Inset(pen.h, pen.v)));
}

void TbxStdBits(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
                TransferMode mode, const Region* mask) {
  Port& port = *TbxGetPort();
  if (auto& picture = port.recordings->picture) {
    picture->AddBits(source, sourceRect, destinationRect, mode, mask);
  }
  // The mask is cut to the destination first, so that it can narrow the copy but never widen it.
  const Region area =
      PaintablePart(port, mask ? mask->Intersection(destinationRect) : destinationRect);
  BlitImage(source, port.portBits, sourceRect, destinationRect, area,
            Transfer(mode, port.colours, source.depth));
}

void TbxStdComment(int16_t kind, ByteSpan data) {
  // A comment leaves no mark on the port; without an open picture it is dropped.
  if (auto& picture = TbxGetPort()->recordings->picture) picture->AddComment(kind, data);
}

}  // namespace zq
