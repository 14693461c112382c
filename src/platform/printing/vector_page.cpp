#include "platform/printing/vector_page.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/raster/strike.h"
#include "platform/graphics/raster/text_painter.h"
#include "platform/graphics/raster/transfer.h"
#include "platform/text/charset.h"

namespace zq {
namespace {

constexpr double kPointsPerInch = 72;
// Past the ellipse, so that a wedge that clips its rim cuts nothing of the rim's smoothed edge.
constexpr double kWedgeReach = 1.1;

struct CairoCloser {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using Surface = std::unique_ptr<cairo_surface_t, CairoCloser>;
using SurfacePattern = std::unique_ptr<cairo_pattern_t, CairoCloser>;

// What a transfer mode leaves where a source pixel falls: a colour of its own, the page as it was,
// or something that depends on the page (an inversion), which a path cannot say. Two pages that no
// result can mistake tell them apart.
struct Ink {
  enum class Kind : uint8_t { kNone, kColour, kDependent };
  Kind kind = Kind::kNone;
  Pixel colour = 0;

  bool IsColour() const { return kind == Kind::kColour; }
  // Premultiplied, as cairo's images hold it.
  uint32_t Argb() const { return IsColour() ? 0xFF000000 | colour : 0; }
};

constexpr Pixel kProbeA = 0x123456;
constexpr Pixel kProbeB = 0xEDCBA9;

Ink InkOf(const Transfer& transfer, Pixel source) {
  const Pixel a = transfer(source, kProbeA);
  const Pixel b = transfer(source, kProbeB);
  if (a == b) return {Ink::Kind::kColour, a};
  if (a == kProbeA && b == kProbeB) return {};
  return {Ink::Kind::kDependent};
}

// Of a one-bit source (a pattern, text): what its set bits leave, and what its clear ones do.
struct BitInks {
  Ink set;
  Ink clear;

  explicit BitInks(const Transfer& transfer)
      : set(InkOf(transfer, kBlackPixel)), clear(InkOf(transfer, kWhitePixel)) {}
  bool AreVector() const {
    return set.kind != Ink::Kind::kDependent && clear.kind != Ink::Kind::kDependent;
  }
};

void SetColour(cairo_t* cr, Pixel pixel) {
  cairo_set_source_rgb(cr, (pixel >> 16 & 0xFF) / 255.0, (pixel >> 8 & 0xFF) / 255.0,
                       (pixel & 0xFF) / 255.0);
}

void AddRect(cairo_t* cr, const Rect& rect) {
  if (!rect.IsEmpty()) cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
}

void AddRegion(cairo_t* cr, const Region& region) {
  for (const Rect& rect : region.Rects()) AddRect(cr, rect);
}

// The corners are quarters of an oval of the given size, at most the rectangle's.
void AddRoundRect(cairo_t* cr, const Rect& rect, Point oval) {
  if (rect.IsEmpty()) return;
  const double rh = std::clamp(oval.h, 0, rect.Width()) / 2.0;
  const double rv = std::clamp(oval.v, 0, rect.Height()) / 2.0;
  if (rh <= 0 || rv <= 0) return AddRect(cr, rect);
  const auto corner = [&](double h, double v, double from) {
    cairo_save(cr);
    cairo_translate(cr, h, v);
    cairo_scale(cr, rh, rv);
    cairo_arc(cr, 0, 0, 1, from, from + std::numbers::pi / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(rect.right - rh, rect.top + rv, -std::numbers::pi / 2);
  corner(rect.right - rh, rect.bottom - rv, 0);
  corner(rect.left + rh, rect.bottom - rv, std::numbers::pi / 2);
  corner(rect.left + rh, rect.top + rv, std::numbers::pi);
  cairo_close_path(cr);
}

void AddOval(cairo_t* cr, const Rect& rect) {
  AddRoundRect(cr, rect, {rect.Width(), rect.Height()});
}

// Degrees clockwise from twelve o'clock, measured on the oval as if it were a circle.
void AddWedge(cairo_t* cr, const Rect& rect, int startAngle, int arcAngle, double reach) {
  const auto radians = [](int degrees) { return (degrees - 90) * std::numbers::pi / 180; };
  cairo_save(cr);
  cairo_translate(cr, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
  cairo_scale(cr, rect.Width() / 2.0, rect.Height() / 2.0);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, 0);
  if (arcAngle >= 0) {
    cairo_arc(cr, 0, 0, reach, radians(startAngle), radians(startAngle + arcAngle));
  } else {
    cairo_arc_negative(cr, 0, 0, reach, radians(startAngle), radians(startAngle + arcAngle));
  }
  cairo_close_path(cr);
  cairo_restore(cr);
}

// The track of a pen that hangs below and to the right of each point of the line: the hull of
// the pen's rectangle at both ends.
void AddPenTrack(cairo_t* cr, Point from, Point to, Point pen) {
  std::vector<Point> corners;
  for (const Point end : {from, to}) {
    for (const Point corner : {Point{0, 0}, Point{pen.h, 0}, pen, Point{0, pen.v}})
      corners.push_back(end + corner);
  }
  std::sort(corners.begin(), corners.end(),
            [](Point a, Point b) { return a.h != b.h ? a.h < b.h : a.v < b.v; });
  const auto turn = [](Point o, Point a, Point b) {
    return int64_t{a.h - o.h} * (b.v - o.v) - int64_t{a.v - o.v} * (b.h - o.h);
  };
  std::vector<Point> hull;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t start = hull.size();
    for (const Point point : corners) {
      while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), point) <= 0)
        hull.pop_back();
      hull.push_back(point);
    }
    hull.pop_back();
    std::reverse(corners.begin(), corners.end());
  }
  cairo_new_sub_path(cr);
  for (const Point point : hull) cairo_line_to(cr, point.h, point.v);
  cairo_close_path(cr);
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | code >> 6);
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xE0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// One cairo face for each FreeType face of its own, which lasts as long as the program too.
cairo_font_face_t* CairoFaceFor(FT_Face face) {
  static std::map<FT_Face, cairo_font_face_t*> faces;
  if (!face) return nullptr;
  cairo_font_face_t*& entry = faces[face];
  if (!entry) entry = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
  return entry;
}

bool IsControl(uint8_t character) { return character < ' ' || character == 0x7F; }
bool IsMark(char character) { return character == kCheckMarkChar || character == kDiamondMarkChar; }

// The primitives of a port without pixels, as drawing in a cairo context. What has no vector form
// is noted as a part of the page to draw as an image.
class VectorPainter : public DrawProcs {
 public:
  VectorPainter(cairo_t* cr, const Rect& page) : cr_(cr), page_(page) {}

  const Region& RasterParts() const { return rasterParts_; }

  void TextProc(std::string_view text, const TextScale& scale) override {
    const TextState& state = port_.text;
    const std::vector<int> offsets = CharacterOffsets(state, text, scale);
    const Point pen = port_.pen.location;
    port_.pen.location.h += offsets.back();
    if (!IsVisible()) return;
    const std::shared_ptr<Strike> strike = Strike::For(state, scale);
    const FontInfo& info = strike->Info();
    const Rect box{pen.v - info.ascent, pen.h, pen.v + info.descent, pen.h + offsets.back()};
    const Rect reach = box.Inset(-info.widMax / 2, -info.descent);
    const BitInks inks{Transfer(state.mode, port_.colours)};
    FT_Face typeface = LoadTypefaceOfItsOwn(TypefaceOfFont(state.font), state.face & kFaceBold,
                                            state.face & kFaceItalic);
    cairo_font_face_t* face = CairoFaceFor(typeface);
    const bool drawnFace = !(state.face & (kFaceOutline | kFaceShadow));
    if (!inks.AreVector() || !face || !drawnFace || std::ranges::any_of(text, IsMark)) {
      return NoteRasterPart(reach);
    }
    ApplyClip();
    const bool paperBox = inks.clear.IsColour() && !box.IsEmpty() &&
                          !IsWhiteOnPaper(inks.clear.colour == kWhitePixel, box);
    if (inks.set.IsColour() || paperBox) NoteInk(reach);
    if (paperBox) {
      SetColour(cr_, inks.clear.colour);
      cairo_new_path(cr_);
      AddRect(cr_, box);
      cairo_fill(cr_);
    }
    if (!inks.set.IsColour()) return;
    SetColour(cr_, inks.set.colour);
    ShowGlyphs(text, offsets, pen, typeface, face, strike->EmPixels());
    if (state.face & kFaceUnderline) {
      cairo_new_path(cr_);
      AddRect(cr_, {pen.v + 1, box.left, pen.v + 1 + std::max(1, info.descent / 3), box.right});
      cairo_fill(cr_);
    }
  }

  void LineProc(Point to) override {
    const Point from = port_.pen.location;
    port_.pen.location = to;
    const Point pen = port_.pen.size;
    if (pen.h <= 0 || pen.v <= 0) return;
    const Rect ends = Rect::FromCorners(from, to);
    const Rect reach{ends.top, ends.left, ends.bottom + pen.v, ends.right + pen.h};
    Draw(DrawVerb::kFrame, reach, [&] { AddPenTrack(cr_, from, to, pen); });
  }

  void RectProc(DrawVerb verb, const Rect& rect) override { RoundRectProc(verb, rect, {}); }

  void RoundRectProc(DrawVerb verb, const Rect& rect, Point oval) override {
    if (verb != DrawVerb::kFrame) return Draw(verb, rect, [&] { AddRoundRect(cr_, rect, oval); });
    const Point pen = port_.pen.size;
    if (pen.h <= 0 || pen.v <= 0) return;
    Draw(
        verb, rect,
        [&] {
          AddRoundRect(cr_, rect, oval);
          AddRoundRect(cr_, rect.Inset(pen.h, pen.v), oval - Point{2 * pen.h, 2 * pen.v});
        },
        CAIRO_FILL_RULE_EVEN_ODD);
  }

  void OvalProc(DrawVerb verb, const Rect& rect) override {
    RoundRectProc(verb, rect, {rect.Width(), rect.Height()});
  }

  void ArcProc(DrawVerb verb, const Rect& rect, int startAngle, int arcAngle) override {
    if (rect.IsEmpty() || arcAngle == 0) return;
    if (std::abs(arcAngle) >= 360) return OvalProc(verb, rect);
    if (verb != DrawVerb::kFrame) {
      return Draw(verb, rect, [&] { AddWedge(cr_, rect, startAngle, arcAngle, 1); });
    }
    const Point pen = port_.pen.size;
    if (pen.h <= 0 || pen.v <= 0) return;
    Draw(
        verb, rect,
        [&] {
          AddWedge(cr_, rect, startAngle, arcAngle, kWedgeReach);
          cairo_clip(cr_);
        },
        CAIRO_FILL_RULE_EVEN_ODD,
        [&] {
          AddOval(cr_, rect);
          AddOval(cr_, rect.Inset(pen.h, pen.v));
        });
  }

  void PolyProc(DrawVerb verb, const Polygon& polygon) override {
    const std::vector<Point>& points = polygon.points;
    if (points.empty()) return;
    if (verb != DrawVerb::kFrame) {
      return Draw(
          verb, polygon.Bounds(),
          [&] {
            cairo_move_to(cr_, points[0].h, points[0].v);
            for (const Point point : points) cairo_line_to(cr_, point.h, point.v);
            cairo_close_path(cr_);
          },
          CAIRO_FILL_RULE_EVEN_ODD);
    }
    const Point pen = port_.pen.size;
    if (pen.h <= 0 || pen.v <= 0 || points.size() < 2) return;
    const Rect bounds = polygon.Bounds();
    Draw(verb, {bounds.top, bounds.left, bounds.bottom + pen.v, bounds.right + pen.h}, [&] {
      for (size_t i = 1; i < points.size(); ++i) AddPenTrack(cr_, points[i - 1], points[i], pen);
    });
  }

  void RegionProc(DrawVerb verb, const Region& region) override {
    if (verb != DrawVerb::kFrame) {
      return Draw(verb, region.Bounds(), [&] { AddRegion(cr_, region); });
    }
    const Point pen = port_.pen.size;
    if (pen.h <= 0 || pen.v <= 0) return;
    const Region rim = region.Difference(region.Inset(pen.h, pen.v));
    Draw(verb, rim.Bounds(), [&] { AddRegion(cr_, rim); });
  }

  void BitsProc(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
                TransferMode mode, const Region* mask) override {
    const Region area = mask ? mask->Intersection(destinationRect) : Region(destinationRect);
    const Rect from = sourceRect.Intersection(source.bounds);
    if (!IsVisible() || area.IsEmpty() || from.IsEmpty()) return;
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, from.Width(), from.Height()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS ||
        !FillImage(image.get(), source, from, Transfer(mode, port_.colours, source.depth))) {
      return NoteRasterPart(area.Bounds());
    }
    NoteInk(area.Bounds());
    ApplyClip();
    cairo_save(cr_);
    cairo_new_path(cr_);
    AddRegion(cr_, area);
    cairo_clip(cr_);
    const double scaleH = double(destinationRect.Width()) / sourceRect.Width();
    const double scaleV = double(destinationRect.Height()) / sourceRect.Height();
    cairo_translate(cr_, destinationRect.left, destinationRect.top);
    cairo_scale(cr_, scaleH, scaleV);
    cairo_set_source_surface(cr_, image.get(), from.left - sourceRect.left,
                             from.top - sourceRect.top);
    // Enlarged, an image keeps its pixels square, as the screen shows it.
    if (scaleH > 1 || scaleV > 1)
      cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }

  void CommentProc(int16_t, ByteSpan) override {}

 private:
  // While the pen is hidden, or the clip is empty, nothing is drawn.
  bool IsVisible() const { return port_.penVisibility >= 0 && port_.clipRgn.Intersects(page_); }

  // Paper is white: white where nothing has been drawn yet changes nothing, and is left out.
  bool IsWhiteOnPaper(bool white, const Rect& reach) const {
    return white && !reach.Intersects(inked_);
  }
  void NoteInk(const Rect& reach) { inked_ = inked_.Union(reach); }

  void NoteRasterPart(const Rect& reach) {
    rasterParts_ = rasterParts_.Union(port_.clipRgn.Intersection(reach.Intersection(page_)));
  }

  void ApplyClip() {
    const Region& clip = port_.clipRgn;
    if (clip_ && *clip_ == clip) return;
    cairo_reset_clip(cr_);
    cairo_new_path(cr_);
    AddRegion(cr_, clip.Intersection(page_));
    cairo_clip(cr_);
    clip_ = clip;
  }

  // What a verb fills with: the source is set, or there is nothing to draw, or it has no vector
  // form.
  enum class Source : uint8_t { kSet, kNothing, kRaster };

  Source SetSource(DrawVerb verb) {
    switch (verb) {
      case DrawVerb::kFrame:
      case DrawVerb::kPaint: return SetPatternSource(port_.pen.pattern, port_.pen.mode);
      case DrawVerb::kErase: return SetPatternSource(port_.backPattern, TransferMode::kPatCopy);
      case DrawVerb::kFill: return SetPatternSource(port_.fillPattern, TransferMode::kPatCopy);
      case DrawVerb::kInvert: return Source::kRaster;
    }
    return Source::kRaster;
  }

  // A pattern of one colour is that colour; another becomes an 8 by 8 image repeated from the
  // page's corner, as patterns are anchored on the screen.
  Source SetPatternSource(const Pattern& pattern, TransferMode mode) {
    solidWhite_ = false;
    const BitInks inks{Transfer(mode, port_.colours)};
    if (!inks.AreVector()) return Source::kRaster;
    const bool allSet = std::ranges::all_of(pattern, [](uint8_t row) { return row == 0xFF; });
    const bool allClear = std::ranges::all_of(pattern, [](uint8_t row) { return row == 0; });
    if (allSet || allClear) {
      const Ink& ink = allSet ? inks.set : inks.clear;
      if (!ink.IsColour()) return Source::kNothing;
      SetColour(cr_, ink.colour);
      solidWhite_ = ink.colour == kWhitePixel;
      return Source::kSet;
    }
    if (!inks.set.IsColour() && !inks.clear.IsColour()) return Source::kNothing;
    // Its bits as squares, which every reader draws as sharp as the screen does.
    const cairo_rectangle_t extents{0, 0, 8, 8};
    Surface tile(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    if (cairo_surface_status(tile.get()) != CAIRO_STATUS_SUCCESS) return Source::kRaster;
    cairo_t* bits = cairo_create(tile.get());
    for (const bool set : {true, false}) {
      const Ink& ink = set ? inks.set : inks.clear;
      if (!ink.IsColour()) continue;
      SetColour(bits, ink.colour);
      for (int v = 0; v < 8; ++v) {
        for (int h = 0; h < 8; ++h) {
          if (bool(pattern[v] & 0x80 >> h) == set) cairo_rectangle(bits, h, v, 1, 1);
        }
      }
      cairo_fill(bits);
    }
    cairo_destroy(bits);
    const SurfacePattern repeated(cairo_pattern_create_for_surface(tile.get()));
    cairo_pattern_set_extend(repeated.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(repeated.get(), CAIRO_FILTER_NEAREST);
    cairo_set_source(cr_, repeated.get());
    return Source::kSet;
  }

  // Fills the path that `addPath` makes with what the verb paints, within the clip, and within
  // what `clipFirst` clips to when it is given.
  template <class AddPath>
  void Draw(DrawVerb verb, const Rect& reach, AddPath addPath,
            cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING) {
    Draw(
        verb, reach, [] {}, rule, addPath);
  }

  template <class ClipFirst, class AddPath>
  void Draw(DrawVerb verb, const Rect& reach, ClipFirst clipFirst, cairo_fill_rule_t rule,
            AddPath addPath) {
    if (!IsVisible()) return;
    const Source source = SetSource(verb);
    if (source == Source::kRaster) return NoteRasterPart(reach);
    if (source == Source::kNothing || IsWhiteOnPaper(solidWhite_, reach)) return;
    NoteInk(reach);
    ApplyClip();
    cairo_save(cr_);
    cairo_new_path(cr_);
    clipFirst();
    cairo_new_path(cr_);
    addPath();
    cairo_set_fill_rule(cr_, rule);
    cairo_fill(cr_);
    cairo_restore(cr_);
  }

  // Each glyph goes where the screen puts it, within half a point: a run of glyphs that the
  // font's own advances keep that close is written as plain text, without a shift for each.
  void ShowGlyphs(std::string_view text, const std::vector<int>& offsets, Point pen,
                  FT_Face typeface, cairo_font_face_t* face, Point em) {
    const double emH = em.h;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    double next = pen.h;  // where the font's advances put the next glyph
    for (size_t i = 0; i < text.size(); ++i) {
      const auto character = uint8_t(text[i]);
      if (IsControl(character)) continue;
      const char32_t code = MacRomanToUnicode(character);
      const size_t before = utf8.size();
      AppendUtf8(utf8, code);
      const FT_UInt index = FT_Get_Char_Index(typeface, code);
      const double screen = pen.h + offsets[i];
      const double h = std::abs(next - screen) <= 0.5 ? next : screen;
      glyphs.push_back({index, h, double(pen.v)});
      clusters.push_back({int(utf8.size() - before), 1});
      next = h + NaturalAdvance(typeface, index) * emH;
    }
    if (glyphs.empty()) return;
    cairo_set_font_face(cr_, face);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, em.h, em.v);
    cairo_set_font_matrix(cr_, &size);
    cairo_show_text_glyphs(cr_, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()),
                           clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t{});
  }

  // In ems, as the font's own table gives it.
  static double NaturalAdvance(FT_Face face, FT_UInt glyph) {
    static std::map<std::pair<FT_Face, FT_UInt>, double> advances;
    const auto [entry, isNew] = advances.try_emplace({face, glyph}, 0.0);
    FT_Fixed advance = 0;
    if (isNew && face->units_per_EM > 0 &&
        FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0)
      entry->second = double(advance) / face->units_per_EM;
    return entry->second;
  }

  // The image's pixels as the mode leaves them; false when one depends on the page beneath.
  static bool FillImage(cairo_surface_t* image, const BitMap& source, const Rect& from,
                        const Transfer& transfer) {
    cairo_surface_flush(image);
    uint8_t* rows = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::map<Pixel, Ink> seen;
    for (int v = from.top; v < from.bottom; ++v) {
      auto* row = reinterpret_cast<uint32_t*>(rows + ptrdiff_t{v - from.top} * stride);
      for (int h = from.left; h < from.right; ++h) {
        const Pixel pixel = source.GetPixel({h, v});
        const auto [entry, isNew] = seen.try_emplace(pixel);
        if (isNew) entry->second = InkOf(transfer, pixel);
        if (entry->second.kind == Ink::Kind::kDependent) return false;
        row[h - from.left] = entry->second.Argb();
      }
    }
    cairo_surface_mark_dirty(image);
    return true;
  }

  Port& port_ = *TbxGetPort();
  cairo_t* cr_;
  Rect page_;
  std::optional<Region> clip_;  // the port's clip that the context has
  Region rasterParts_;
  Rect inked_;               // round all that has been drawn on the page so far
  bool solidWhite_ = false;  // the source that was set last is plain white
};

// The parts of the page that had drawing without a vector form, drawn alone from the whole page
// played at the printer's resolution, over what is there.
bool PaintRasterParts(cairo_t* cr, ByteSpan picture, const Rect& page, const Region& parts,
                      int resolution) {
  if (parts.IsEmpty()) return true;
  const double scale = resolution / kPointsPerInch;
  const auto fine = [&](const Rect& rect) {
    return Rect{int(std::floor(rect.top * scale)), int(std::floor(rect.left * scale)),
                int(std::ceil(rect.bottom * scale)), int(std::ceil(rect.right * scale))};
  };
  const Rect area = fine(parts.Bounds());
  const std::unique_ptr<GWorld> world = TbxNewGWorld(area);
  if (!world) return false;
  {
    const ScopedPort into(world.get());
    TbxDrawPicture(picture, fine(page));
  }
  const BitMap& bits = world->portBits;
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.Width(), area.Height()));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(image.get());
  uint8_t* pixels = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int v = area.top; v < area.bottom; ++v) {
    std::memcpy(pixels + ptrdiff_t{v - area.top} * stride, bits.PixelAddress({area.left, v}),
                size_t(area.Width()) * sizeof(Pixel));
  }
  cairo_surface_mark_dirty(image.get());
  cairo_save(cr);
  cairo_reset_clip(cr);
  cairo_new_path(cr);
  AddRegion(cr, parts);
  cairo_clip(cr);
  cairo_scale(cr, 1 / scale, 1 / scale);
  cairo_set_source_surface(cr, image.get(), area.left, area.top);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace

bool PaintVectorPage(cairo_t* context, ByteSpan picture, const Rect& page, int resolution) {
  Region rasterParts;
  cairo_save(context);
  {
    Port port;  // without pixels: all its drawing goes to the painter
    const ScopedPort into(&port);
    VectorPainter painter(context, page);
    port.procs = &painter;
    TbxDrawPicture(picture, page);
    port.procs = nullptr;
    rasterParts = painter.RasterParts();
  }
  cairo_restore(context);
  const bool painted = PaintRasterParts(context, picture, page, rasterParts, resolution);
  return painted && cairo_status(context) == CAIRO_STATUS_SUCCESS;
}

}  // namespace zq
