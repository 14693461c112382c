/*
 * Writes a port's drawing calls as a stream of word-aligned opcodes and stores it in a picture
 * handle. The constructor writes the fixed start, each Add method appends what one call needs, and
 * Finish closes the stream, so it must come last. State opcodes go out before the shape that
 * depends on them, and State compares their bytes with those last written to leave out repeats.
 * This works because a player keeps each setting until another opcode changes it.
 */
#include "platform/graphics/picture/picture_recorder.h"

#include "platform/graphics/picture/image_codec.h"
#include "platform/graphics/picture/shape_codec.h"
#include "platform/graphics/raster/outlines.h"
#include "platform/graphics/raster/text_painter.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

constexpr size_t kLongestText = 255;
constexpr uint32_t kDirectBitsMark = 0xFF;  // stands where the pixels' address would

}  // namespace

// The first kPictureHeaderSize bytes stay zero until Finish fills them in. The pen visibility and
// port corner noted here are the baselines against which CommonState detects changes.
PictureRecorder::PictureRecorder(const Port& port, const Rect& frame, PicHandle picture)
    : port_(port),
      frame_(frame),
      picture_(picture),
      penVisibility_(port.penVisibility),
      origin_(port.portRect.TopLeft()) {
  out_.Zeros(kPictureHeaderSize);
  Begin(PictureOp::kVersion);
  out_.U16(kPictureVersion2);
  Begin(PictureOp::kHeader);
  const size_t end = out_.Position() + kHeaderOpSize;
  out_.I16(kHeaderWithFrameMark);
  out_.Zeros(2);
  out_.I32(kScreenResolution);
  out_.I32(kScreenResolution);
  WriteRect(out_, frame);
  // Fills the block up to kHeaderOpSize, the length a player takes whatever the block holds.
  out_.PadTo(end);
}

void PictureRecorder::Finish() {
  Begin(PictureOp::kEnd);
  Bytes bytes = out_.Finish();
  // Keeps only the low 16 bits of the size: 70,000 bytes are stored as 4,464.
  StoreInteger<uint16_t>(bytes.data(), uint16_t(bytes.size()), kNativeOrder);
  // Emptied first, so that the appended bytes start at the front of the handle.
  TbxSetHandleSize(picture_, 0);
  if (TbxAppendToHandle(picture_, bytes) == kNoErr) SetPictureFrame(picture_, frame_);
}

void PictureRecorder::Begin(PictureOp op, int addend) {
  // One-byte data, such as that of kFace, leaves an odd position; the player skips the same
  // padding byte.
  out_.AlignEven();
  out_.U16(uint16_t(static_cast<int>(op) + addend));
}

void PictureRecorder::BeginShape(PictureOp shape, DrawVerb verb) {
  // State has to be complete before the shape's opcode, since nothing may come between an opcode
  // and its data.
  VerbState(verb);
  Begin(shape, static_cast<int>(verb));
}

template <class Write>
void PictureRecorder::State(PictureOp op, Write write) {
  ByteWriter writer(ByteOrder::kBig);
  write(writer);
  Bytes data = writer.Finish();
  // An opcode not yet written compares as empty, so its first value always goes out, even if it
  // equals a default. A write that produced no bytes would never be recorded.
  if (written_[op] == data) return;
  Begin(op);
  out_.Append(data);
  written_[op] = std::move(data);
}

void PictureRecorder::WordState(PictureOp op, int value) {
  State(op, [&](ByteWriter& data) { data.I16(int16_t(value)); });
}

void PictureRecorder::PointState(PictureOp op, Point value) {
  State(op, [&](ByteWriter& data) { WritePoint(data, value); });
}

void PictureRecorder::PatternState(PictureOp op, const Pattern& pattern) {
  State(op, [&](ByteWriter& data) { data.Append(pattern); });
}

void PictureRecorder::CommonState() {
  // Must come before the clip, which is given from the new origin. If the clip's numbers are
  // unchanged, it isn't written again; the player maps its stored clip afresh after a shift.
  if (const Point shift = port_.portRect.TopLeft() - origin_; shift != Point{}) {
    Begin(PictureOp::kOrigin);
    out_.I16(int16_t(shift.h));
    out_.I16(int16_t(shift.v));
    origin_ += shift;
  }
  // What is drawn with the pen hidden further is recorded, but must not show when it is played.
  const bool isHidden = port_.penVisibility < penVisibility_;
  State(PictureOp::kClip,
        [&](ByteWriter& data) { WriteRegion(data, isHidden ? Region{} : port_.clipRgn); });
  State(PictureOp::kForeColour, [&](ByteWriter& data) { WriteColour(data, port_.colours.fore); });
  State(PictureOp::kBackColour, [&](ByteWriter& data) { WriteColour(data, port_.colours.back); });
}

// Records only what the verb uses, so a changed pen size, for example, isn't written until
// something is framed.
void PictureRecorder::VerbState(DrawVerb verb) {
  CommonState();
  if (verb == DrawVerb::kFrame) PointState(PictureOp::kPenSize, port_.pen.size);
  if (verb == DrawVerb::kFrame || verb == DrawVerb::kPaint) {
    WordState(PictureOp::kPenMode, static_cast<int>(port_.pen.mode));
    PatternState(PictureOp::kPenPattern, port_.pen.pattern);
  }
  if (verb == DrawVerb::kErase) PatternState(PictureOp::kBackPattern, port_.backPattern);
  if (verb == DrawVerb::kFill) PatternState(PictureOp::kFillPattern, port_.fillPattern);
}

void PictureRecorder::AddText(std::string_view text, const TextScale& scale) {
  const TextState& state = port_.text;
  CommonState();
  WordState(PictureOp::kFont, state.font);
  WordState(PictureOp::kTextSize, state.size);
  WordState(PictureOp::kTextMode, static_cast<int>(state.mode));
  State(PictureOp::kFace, [&](ByteWriter& data) { data.U8(state.face); });
  State(PictureOp::kSpaceExtra, [&](ByteWriter& data) { data.I32(state.spaceExtra); });
  State(PictureOp::kTextScale, [&](ByteWriter& data) {
    WritePoint(data, scale.numerator);
    WritePoint(data, scale.denominator);
  });
  const std::vector<int> offsets = CharacterOffsets(state, text, scale);
  // 600 characters become pieces of 255, 255 and 90, each placed by the offset of its first
  // character. Empty text writes its state but no text opcode.
  for (size_t start = 0; start < text.size(); start += kLongestText) {
    const Point place = port_.pen.location + Point{offsets[start], 0};
    if (place.h > kWideOpenRect.right) break;
    Begin(PictureOp::kText);
    WritePoint(out_, place);
    out_.PText(text.substr(start, kLongestText));
  }
}

// Lines are drawn with the pen's size, mode and pattern, hence the state for framing.
void PictureRecorder::AddLine(Point from, Point to) {
  VerbState(DrawVerb::kFrame);
  Begin(PictureOp::kLine);
  WritePoint(out_, from);
  WritePoint(out_, to);
}

void PictureRecorder::AddRect(DrawVerb verb, const Rect& rect) {
  BeginShape(PictureOp::kRect, verb);
  WriteRect(out_, rect);
}

void PictureRecorder::AddRoundRect(DrawVerb verb, const Rect& rect, Point oval) {
  // The player takes the oval from the latest kOvalSize, so it must precede the shape.
  PointState(PictureOp::kOvalSize, oval);
  BeginShape(PictureOp::kRoundRect, verb);
  WriteRect(out_, rect);
}

void PictureRecorder::AddOval(DrawVerb verb, const Rect& rect) {
  BeginShape(PictureOp::kOval, verb);
  WriteRect(out_, rect);
}

void PictureRecorder::AddArc(DrawVerb verb, const Rect& rect, int startAngle, int arcAngle) {
  BeginShape(PictureOp::kArc, verb);
  WriteRect(out_, rect);
  out_.I16(int16_t(startAngle));
  out_.I16(int16_t(arcAngle));
}

void PictureRecorder::AddPolygon(DrawVerb verb, const Polygon& polygon) {
  const std::vector<Point>& points = polygon.points;
  // At the limit of 16,000 points the size is 10 + 4 * 16,000 = 64,010, which still fits 16 bits.
  // A longer outline becomes single lines, with the pen state written at most once; other verbs
  // use the region it encloses.
  if (points.size() <= kMaxStoredPolygonPoints) {
    BeginShape(PictureOp::kPolygon, verb);
    WritePolygon(out_, polygon);
  } else if (verb == DrawVerb::kFrame) {
    for (size_t i = 1; i < points.size(); ++i) AddLine(points[i - 1], points[i]);
  } else {
    AddRegion(verb, PolygonRegion(polygon, kWideOpenRect));
  }
}

void PictureRecorder::AddRegion(DrawVerb verb, const Region& region) {
  BeginShape(PictureOp::kRegion, verb);
  WriteRegion(out_, region);
}

// An image too wide for one opcode goes in strips.
void PictureRecorder::AddBits(const BitMap& source, const Rect& sourceRect,
                              const Rect& destinationRect, TransferMode mode, const Region* mask) {
  CommonState();
  // Mapping edges instead of widths makes strips meet exactly: 10,000 columns drawn 5,000 wide
  // from 0 give 0 to 2,000, 2,000 to 4,000 and 4,000 to 5,000. The loop below runs only for a
  // positive source width, so the division is never by zero.
  const auto destinationH = [&](int h) {
    return destinationRect.left +
           int(int64_t{h - sourceRect.left} * destinationRect.Width() / sourceRect.Width());
  };
  for (int left = sourceRect.left; left < sourceRect.right; left += kMaxStoredImageWidth) {
    const int right = std::min(left + kMaxStoredImageWidth, sourceRect.right);
    const Rect strip{sourceRect.top, left, sourceRect.bottom, right};
    const Rect target{destinationRect.top, destinationH(left), destinationRect.bottom,
                      destinationH(right)};
    const PixelBuffer pixels(source, strip);
    if (!pixels.IsEmpty()) AddImage(pixels.Bits(), strip, target, mode, mask);
  }
}

// The order of the fields must match PicturePlayer::DrawImage, which skips the four-byte mark of
// direct bits and looks for a region only when the masked flag is set.
void PictureRecorder::AddImage(const BitMap& source, const Rect& sourceRect,
                               const Rect& destinationRect, TransferMode mode, const Region* mask) {
  const ImageHeader header = ImageHeader::For(source);
  Begin(source.IsColour() ? PictureOp::kDirectBits : PictureOp::kPackedBits,
        mask ? kMaskedFlag : 0);
  if (source.IsColour()) out_.U32(kDirectBitsMark);
  WriteImageHeader(out_, header);
  WriteRect(out_, sourceRect);
  WriteRect(out_, destinationRect);
  out_.I16(static_cast<int16_t>(mode));
  if (mask) WriteRegion(out_, *mask);
  WriteImageRows(out_, header, source);
}

void PictureRecorder::AddComment(int16_t kind, ByteSpan data) {
  Begin(data.empty() ? PictureOp::kShortComment : PictureOp::kLongComment);
  out_.I16(kind);
  if (data.empty()) return;
  // Data beyond 65,535 bytes is cut off, as the length is a 16-bit word.
  data = data.first(std::min<size_t>(data.size(), UINT16_MAX));
  out_.U16(uint16_t(data.size()));
  out_.Append(data);
}

}  // namespace zq
