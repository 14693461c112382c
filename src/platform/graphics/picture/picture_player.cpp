/*
 * Plays a picture by decoding its opcodes in turn and calling the current port's drawing
 * primitives, with coordinates mapped from the picture's frame to a destination rectangle. Run
 * checks the version, resets the port and offers each opcode to a chain of handlers; one that
 * doesn't own the opcode returns false without having read anything, so the next can try. State
 * opcodes change the port or members kept in the picture's coordinates, which later drawing
 * opcodes map on use. The handlers share one reader, so each must consume exactly its opcode's
 * data, or what follows is misread.
 */
#include "platform/graphics/picture/picture_player.h"

#include <cmath>
#include <map>
#include <numeric>

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/picture/image_codec.h"
#include "platform/graphics/picture/opcodes.h"
#include "platform/graphics/picture/shape_codec.h"
#include "platform/graphics/port_guards.h"

namespace zq {
namespace {

using Op = PictureOp;

// Far outside any port, and safe to compute with.
constexpr double kFarthestCoordinate = 1 << 24;

// From the picture's coordinates to the port's.
struct Mapping {
  Rect frame;
  Rect destination;

  // Rounds to the nearest, halves upwards: 5 scaled from 100 to 50 is 2.5 and gives 3, while -5
  // gives -2. The clamp must come before the conversion to int, which is undefined for values out
  // of range. The divisor must not be zero; Run and ReadHeader let no empty frame through.
  static int Scale(double value, int to, int from) {
    return int(
        std::clamp(std::floor(value * to / from + 0.5), -kFarthestCoordinate, kFarthestCoordinate));
  }
  Point Size(Point size) const {
    return {Scale(size.h, destination.Width(), frame.Width()),
            Scale(size.v, destination.Height(), frame.Height())};
  }
  // A pen that drew something still does.
  Point PenSize(Point size) const {
    // At a third of the size, a pen one wide scales to 0 and is raised to 1.
    const Point scaled = Size(size);
    return {size.h > 0 ? std::max(scaled.h, 1) : 0, size.v > 0 ? std::max(scaled.v, 1) : 0};
  }
  Point operator()(Point point) const {
    return destination.TopLeft() + Size(point - frame.TopLeft());
  }
  // Maps corners, not sizes, so rectangles that share an edge still do after rounding: at half
  // size, 0 to 3 and 3 to 6 become 0 to 2 and 2 to 3.
  Rect operator()(const Rect& rect) const {
    const Point topLeft = (*this)(rect.TopLeft());
    const Point bottomRight = (*this)(rect.BottomRight());
    return {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  }
  Polygon operator()(Polygon polygon) const {
    for (Point& point : polygon.points) point = (*this)(point);
    return polygon;
  }
  Region operator()(const Region& region) const {
    std::vector<Rect> rects;
    for (const Rect& rect : region.Rects()) rects.push_back((*this)(rect));
    return Region::FromRects(rects);
  }
  TextScale operator()(const TextScale& scale) const {
    const auto h = Ratio(int64_t{scale.numerator.h} * destination.Width(),
                         int64_t{scale.denominator.h} * frame.Width());
    const auto v = Ratio(int64_t{scale.numerator.v} * destination.Height(),
                         int64_t{scale.denominator.v} * frame.Height());
    return {{h.first, v.first}, {h.second, v.second}};
  }
  // In terms small enough to be recorded again.
  static std::pair<int, int> Ratio(int64_t numerator, int64_t denominator) {
    if (numerator <= 0 || denominator <= 0) return {1, 1};
    // The greatest common divisor reduces 200/100 to 2/1. The second term takes over when that
    // leaves a term above INT16_MAX: 40000/1 is divided by 2, and its denominator, now 0, is
    // raised to 1, giving 20000/1.
    const int64_t divisor = std::max(std::gcd(numerator, denominator),
                                     std::max(numerator, denominator) / INT16_MAX + 1);
    return {int(std::max<int64_t>(numerator / divisor, 1)),
            int(std::max<int64_t>(denominator / divisor, 1))};
  }
};

// Each step reads all of an opcode's data, and draws only if the reader is still sound.
class PicturePlayer {
 public:
  PicturePlayer(ByteSpan picture, const Rect& destination, PicturePixelHook hook)
      : in_(picture, ByteOrder::kBig), map_{PictureFrame(picture), destination}, hook_(hook) {}

  void Run() {
    if (map_.frame.IsEmpty() || map_.destination.IsEmpty() || !ReadVersion()) return;
    ResetPort();
    while (in_.Ok()) {
      if (hasWordOpcodes_) in_.AlignEven();
      const Op op{hasWordOpcodes_ ? in_.U16() : uint16_t{in_.U8()}};
      const bool known = SetDrawingState(op) || SetTextState(op) || DrawLine(op) || DrawText(op) ||
                         DrawShape(op) || DrawImage(op) || PassComment(op) || Skip(op);
      // The length of an unknown opcode's data isn't known either, so the next opcode can't be
      // found.
      if (!known) return;  // the end mark too
    }
  }

 private:
  // Skipping zero bytes lets one loop find the version opcode in both forms: 11 01 selects byte
  // opcodes, 00 11 02 FF word opcodes. The last byte is read only for the second form, which
  // leaves the reader on the first opcode either way.
  bool ReadVersion() {
    in_.Seek(kPictureHeaderSize);
    uint8_t byte = 0;
    while (in_.Ok() && byte == 0) byte = in_.U8();
    if (Op{byte} != Op::kVersion) return false;
    const uint8_t version = in_.U8();
    hasWordOpcodes_ = version != kPictureVersion1;
    return !hasWordOpcodes_ || (version << 8 | in_.U8()) == kPictureVersion2;
  }

  // Drops the caller's pen, text, colours and patterns, so that they don't affect what the picture
  // draws before setting its own.
  void ResetPort() {
    port_.pen = {.size = map_.PenSize(penSize_)};
    port_.text = {};
    port_.colours = {};
    port_.backPattern = kWhitePattern;
    port_.fillPattern = kBlackPattern;
    ApplyClip();
  }

  // The picture's clip only narrows the one in force before playing, and is mapped afresh from
  // clip_ because the frame may have moved since it was read.
  void ApplyClip() {
    const Region& outer = outerClip_.Saved();
    port_.clipRgn = clip_ ? outer.Intersection(map_(*clip_)) : outer;
  }

  void ReadHeader() {
    // Taking the whole block first keeps the main reader in step, whether or not the block holds a
    // frame.
    ByteReader header(in_.Take(kHeaderOpSize), ByteOrder::kBig);
    if (header.I16() != kHeaderWithFrameMark) return;
    header.Skip(2 + 4 + 4);  // reserved, two resolutions
    if (const Rect frame = ReadRect(header); !frame.IsEmpty()) map_.frame = frame;
    // The pen was last scaled by the frame just replaced.
    port_.pen.size = map_.PenSize(penSize_);
  }

  // Later coordinates are given from the new origin, so the frame moves with it: after a shift of
  // 10, h = 30 lands where h = 20 did. Pin bounds the corner however many shifts a picture holds.
  void MoveOrigin() {
    const Point shift{in_.I16(), in_.I16()};
    map_.frame = map_.frame.MovedTo(
        kWideOpenRect.Inset(-kWideOpenRect.Width()).Pin(map_.frame.TopLeft() + shift));
    ApplyClip();
  }

  bool SetDrawingState(Op op) {
    switch (op) {
      case Op::kHeader: ReadHeader(); break;
      case Op::kOrigin: MoveOrigin(); break;
      case Op::kClip:
        clip_ = ReadRegion(in_);
        ApplyClip();
        break;
      case Op::kPenSize:
        penSize_ = ReadPoint(in_);
        port_.pen.size = map_.PenSize(penSize_);
        break;
      case Op::kPenMode: port_.pen.mode = TransferMode{in_.I16()}; break;
      case Op::kPenPattern: port_.pen.pattern = ReadPattern(in_); break;
      case Op::kBackPattern: port_.backPattern = ReadPattern(in_); break;
      case Op::kFillPattern: port_.fillPattern = ReadPattern(in_); break;
      case Op::kOvalSize: oval_ = ReadPoint(in_); break;
      case Op::kClassicForeColour:
        port_.colours.fore = ClassicColourToRGB(ClassicColour{in_.I32()});
        break;
      case Op::kClassicBackColour:
        port_.colours.back = ClassicColourToRGB(ClassicColour{in_.I32()});
        break;
      case Op::kForeColour: port_.colours.fore = ReadColour(in_); break;
      case Op::kBackColour: port_.colours.back = ReadColour(in_); break;
      default: return false;
    }
    return true;
  }

  // The font numbers of a picture from elsewhere mean what its own names say.
  void ReadFontName() {
    // The entry has a reader of its own, so its contents can't disturb the position of the next
    // opcode. A font that isn't found gives 0 and leaves the stored number in use. Only kFont
    // opcodes that come later are translated.
    ByteReader entry(in_.Take(in_.U16()), ByteOrder::kBig);
    const int16_t stored = entry.I16();
    if (const int16_t local = TbxGetFNum(entry.PText())) fonts_[stored] = local;
  }

  bool SetTextState(Op op) {
    TextState& text = port_.text;
    switch (op) {
      case Op::kFont:
        text.font = in_.I16();
        if (fonts_.contains(text.font)) text.font = fonts_[text.font];
        break;
      case Op::kFontName: ReadFontName(); break;
      case Op::kFace: text.face = in_.U8(); break;
      case Op::kTextSize: text.size = in_.I16(); break;
      case Op::kTextMode: text.mode = TransferMode{in_.I16()}; break;
      case Op::kSpaceExtra: text.spaceExtra = in_.I32(); break;
      case Op::kTextScale: textScale_ = {ReadPoint(in_), ReadPoint(in_)}; break;
      default: return false;
    }
    return true;
  }

  // Offsets wrap round as the 16-bit coordinates do.
  static Point Offset(Point point, Point delta) {
    // 32767 moved by 1 becomes -32768.
    return {int16_t(point.h + delta.h), int16_t(point.v + delta.v)};
  }

  // The two "From" forms start where the last line ended, and the two short ones give the end as
  // signed byte offsets from the start. penPlace_ stays in the picture's coordinates, so rounding
  // doesn't build up along a chain of lines.
  bool DrawLine(Op op) {
    if (op < Op::kLine || op > Op::kShortLineFrom) return false;
    const Point from = op == Op::kLine || op == Op::kShortLine ? ReadPoint(in_) : penPlace_;
    penPlace_ = op < Op::kShortLine ? ReadPoint(in_) : Offset(from, {in_.I8(), in_.I8()});
    port_.pen.location = map_(from);
    if (in_.Ok()) CurrentDrawProcs().LineProc(map_(penPlace_));
    return true;
  }

  // The relative forms count from the start of the previous text, not its end, and reach 0 to 255
  // right or down: after text at h = 10, kTextAcross with 25 starts at h = 35.
  bool DrawText(Op op) {
    switch (op) {
      case Op::kText: textPlace_ = ReadPoint(in_); break;
      case Op::kTextAcross: textPlace_ = Offset(textPlace_, {in_.U8(), 0}); break;
      case Op::kTextDown: textPlace_ = Offset(textPlace_, {0, in_.U8()}); break;
      case Op::kTextAcrossAndDown: textPlace_ = Offset(textPlace_, {in_.U8(), in_.U8()}); break;
      default: return false;
    }
    const std::string_view text = in_.PText();
    port_.pen.location = map_(textPlace_);
    if (in_.Ok()) CurrentDrawProcs().TextProc(text, map_(textScale_));
    return true;
  }

  // Splits the opcode into shape, verb and flag: 0x39 is kRect, verb 1, with kSameShapeFlag.
  // Rectangles, round rectangles, ovals and arcs share rect_, so an oval can reuse the rectangle
  // of a kRect before it.
  bool DrawShape(Op op) {
    const auto code = static_cast<uint16_t>(op);
    const Op shape{uint16_t(code & ~0x0F)};
    const DrawVerb verb{uint8_t(code & 0x07)};
    const bool same = code & kSameShapeFlag;
    if (shape < Op::kRect || shape > Op::kRegion || verb > DrawVerb::kFill) return false;
    if (shape <= Op::kArc) {
      if (!same) rect_ = ReadRect(in_);
      DrawInRect(shape, verb, map_(rect_));
    } else if (same) {
      // Polygons and regions aren't remembered, so there is nothing to reuse and playback ends.
      return false;
    } else if (shape == Op::kPolygon) {
      const Polygon polygon = map_(ReadPolygon(in_));
      if (in_.Ok()) CurrentDrawProcs().PolyProc(verb, polygon);
    } else {
      const Region region = map_(ReadRegion(in_));
      if (in_.Ok()) CurrentDrawProcs().RegionProc(verb, region);
    }
    return true;
  }

  void DrawInRect(Op shape, DrawVerb verb, const Rect& rect) {
    // The angles follow the rectangle, and are present even when the rectangle is reused.
    const int startAngle = shape == Op::kArc ? in_.I16() : 0;
    const int arcAngle = shape == Op::kArc ? in_.I16() : 0;
    if (!in_.Ok()) return;
    DrawProcs& procs = CurrentDrawProcs();
    switch (shape) {
      case Op::kRect: return procs.RectProc(verb, rect);
      case Op::kRoundRect: return procs.RoundRectProc(verb, rect, map_.Size(oval_));
      case Op::kOval: return procs.OvalProc(verb, rect);
      default: return procs.ArcProc(verb, rect, startAngle, arcAngle);
    }
  }

  // The fields must be read in this order: header, colour table, source, destination, mode, mask,
  // rows. The source rectangle stays in the image's own coordinates; the destination and mask are
  // mapped.
  bool DrawImage(Op op) {
    const auto code = static_cast<uint16_t>(op);
    const Op kind{uint16_t(code & ~kMaskedFlag)};
    if (kind != Op::kBits && kind != Op::kPackedBits && kind != Op::kDirectBits) return false;
    if (kind == Op::kDirectBits) in_.Skip(4);
    ImageHeader header = ReadImageHeader(in_);
    // The rows of this opcode are read as unpacked, whatever the header gave.
    if (kind == Op::kBits) header.packing = RowPacking::kNone;
    const bool hasTable = header.isPixelMap && kind != Op::kDirectBits;
    const std::vector<Pixel> colours = hasTable ? ReadColourTable(in_) : std::vector<Pixel>{};
    const Rect source = ReadRect(in_);
    const Rect destination = map_(ReadRect(in_));
    const TransferMode mode{in_.I16()};
    // The flag, not the region, decides whether a mask is passed, so an empty mask isn't taken for
    // none.
    const bool isMasked = code & kMaskedFlag;
    const Region mask = isMasked ? map_(ReadRegion(in_)) : Region{};
    PixelBuffer image = ReadImageRows(in_, header, colours);
    if (hook_ && header.pixelSize == 32) image.Recolour(hook_);
    if (in_.Ok())
      CurrentDrawProcs().BitsProc(image.Bits(), source, destination, mode,
                                  isMasked ? &mask : nullptr);
    return true;
  }

  bool PassComment(Op op) {
    if (op != Op::kShortComment && op != Op::kLongComment) return false;
    const int16_t kind = in_.I16();
    const ByteSpan data = in_.Take(op == Op::kLongComment ? in_.U16() : 0);
    if (in_.Ok()) CurrentDrawProcs().CommentProc(kind, data);
    return true;
  }

  // State that makes no difference here.
  bool Skip(Op op) {
    // Data without effect must still be consumed to reach the next opcode.
    switch (op) {
      case Op::kNothing:
      case Op::kHighlightMode:
      case Op::kDefaultHighlight: break;
      case Op::kPenFraction:
      case Op::kCharacterExtra: in_.Skip(2); break;
      case Op::kHighlightColour:
      case Op::kBlendColour: ReadColour(in_); break;
      case Op::kLineLayout:
      case Op::kGlyphState: in_.Skip(in_.U16()); break;
      default: return false;
    }
    return true;
  }

  // Members are built in this order and before Run changes the port, so outerClip_ holds the clip
  // from before playback.
  Port& port_ = *TbxGetPort();
  const ScopedDrawingState savedState_;
  const ScopedClip outerClip_;
  ByteReader in_;
  Mapping map_;
  PicturePixelHook hook_;
  bool hasWordOpcodes_ = true;

  // In the picture's coordinates.
  std::optional<Region> clip_;
  // Kept unscaled, so that it can be scaled again when the frame changes.
  Point penSize_{1, 1};
  Point penPlace_;
  Point textPlace_;
  Point oval_;
  Rect rect_;
  TextScale textScale_;
  std::map<int16_t, int16_t> fonts_;
};

}  // namespace

void PlayPicture(ByteSpan picture, const Rect& destination, PicturePixelHook hook) {
  // The temporary lives to the end of this statement, so its guards outlast the whole run.
  PicturePlayer(picture, destination, hook).Run();
}

}  // namespace zq
