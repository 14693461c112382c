/*
 * Turns the type-specific part of a stored object record into the object's data and back. Each
 * layout lists its fields once, and the Io argument decides the direction: FieldReader fills the
 * data, FieldWriter appends it. Type wraps a layout in two plain functions, and kObjectTypes holds
 * them beside the record size. Reading picks its row by the object's type, while writing tries the
 * rows until one matches the data held. As both directions run the same statements, their order
 * and widths are the stored format.
 */
#include "chart/documents/object_record_codec.h"

#include <algorithm>
#include <iterator>
#include <variant>

#include "chart/documents/attribute_codec.h"
#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

// Record offsets of the type data that the record itself holds.
constexpr size_t kTextFramePen = 60;
constexpr size_t kPictureFields = 52;
constexpr size_t kBitmapBlock = 52;

// The two directions of one layout. A field that only the writer fills (a handle slot, a size
// that the block read later gives) is skipped by the reader.
class FieldReader {
 public:
  explicit FieldReader(ByteReader& in) : in_(in) {}
  // Seeks from the start of the ByteReader, so that reader must begin at the record's own header.
  void At(size_t offset) { in_.Seek(offset); }
  void Pen(PenAttributes& pen) { pen = ReadPen(in_); }
  void Fill(FillAttributes& fill) { fill = ReadFill(in_); }
  void U8(uint8_t& value) { value = in_.U8(); }
  void I16(int16_t& value) { value = in_.I16(); }
  void U16(uint16_t& value) { value = in_.U16(); }
  void I32(int32_t& value) { value = in_.I32(); }
  void U32(uint32_t& value) { value = in_.U32(); }
  // The vertical coordinate is stored first, here and in the writer.
  void Point(DocPoint& point) {
    point.v = in_.I32();
    point.h = in_.I32();
  }
  void Rectangle(Rect& rect) { rect = ReadRect(in_); }
  template <size_t N>
  void Carried(std::array<uint8_t, N>& bytes) {
    // Take comes before the check, so a record that ends early leaves the array as it was.
    const ByteSpan stored = in_.Take(N);
    if (in_.Ok()) std::copy(stored.begin(), stored.end(), bytes.begin());
  }
  // Only the argument's type matters to the reader: uint32_t(0) skips 4 bytes and a uint8_t skips
  // 1. The layouts therefore cast each such argument to its stored width.
  template <class T>
  void WrittenOnly(T) {
    in_.Skip(sizeof(T));
  }

 private:
  ByteReader& in_;
};

class FieldWriter {
 public:
  FieldWriter(ByteWriter& out, size_t start) : out_(out), start_(start) {}
  // The output may already hold earlier records, so offsets count from this record's start: for
  // one begun at 1000, At(52) pads to 1052.
  void At(size_t offset) { out_.PadTo(start_ + offset); }
  void Pen(const PenAttributes& pen) { WritePen(out_, pen); }
  void Fill(const FillAttributes& fill) { WriteFill(out_, fill); }
  void U8(uint8_t value) { out_.U8(value); }
  void I16(int16_t value) { out_.I16(value); }
  void U16(uint16_t value) { out_.U16(value); }
  void I32(int32_t value) { out_.I32(value); }
  void U32(uint32_t value) { out_.U32(value); }
  void Point(DocPoint point) {
    out_.I32(point.v);
    out_.I32(point.h);
  }
  void Rectangle(const Rect& rect) { WriteRect(out_, rect); }
  template <size_t N>
  void Carried(const std::array<uint8_t, N>& bytes) {
    out_.Append(bytes);
  }
  // The overload chosen by the cast in the layout sets how many bytes go out, which must equal
  // what the reader skips.
  void WrittenOnly(uint8_t value) { out_.U8(value); }
  void WrittenOnly(uint16_t value) { out_.U16(value); }
  void WrittenOnly(uint32_t value) { out_.U32(value); }

 private:
  ByteWriter& out_;
  size_t start_;
};

// The layouts, one for each type: its data, and its fields over that data (const when they are
// written).
struct RectangleLayout {
  using Data = RectangleData;
  template <class Io, class D>
  static void Fields(Io& io, D& data) {
    io.Pen(data.pen);
    io.Fill(data.fill);
    io.I32(data.corner);
  }
};

struct PolygonLayout {
  using Data = PolygonData;
  template <class Io, class D>
  static void Fields(Io& io, D& data) {
    io.Pen(data.pen);
    io.Fill(data.fill);
    io.WrittenOnly(uint32_t(0));  // the point array's handle
  }
};

struct ArcLayout {
  using Data = ArcData;
  template <class Io, class D>
  static void Fields(Io& io, D& data) {
    io.Pen(data.pen);
    io.Fill(data.fill);
    io.I32(data.radiusV);
    io.I32(data.radiusH);
    io.Point(data.centre);
    io.I16(data.start);
    io.I16(data.extent);
  }
};

struct LineLayout {
  using Data = LineData;
  template <class Io, class D>
  static void Fields(Io& io, D& data) {
    io.Pen(data.pen);
    io.U8(data.endStyle);
    io.U8(data.arrows);
    io.Point(data.start);
    io.Point(data.end);
  }
};

struct TextLayout {
  using Data = TextData;
  template <class Io, class D>
  static void Fields(Io& io, D& data) {
    // Jumps over the bytes between the header and the frame pen: the reader ignores them and the
    // writer pads them.
    io.At(kTextFramePen);
    io.Pen(data.frame);
  }
};

struct PictureLayout {
  using Data = PictureData;
  template <class Io, class D>
  static void Fields(Io& io, D& data) {
    io.At(kPictureFields);
    io.U8(data.shown);
    io.U8(data.drawingMode);
    io.WrittenOnly(uint32_t(0));  // the picture's handle
    io.I16(data.table);
    io.I16(data.field);
  }
};

// The bitmap's block: its handle, size and layout bytes are the writer's; the reader takes them
// from the bits that follow the record.
struct BitmapLayout {
  using Data = BitmapData;
  template <class Io, class D>
  static void Fields(Io& io, D& data) {
    auto& block = data.bitmap;
    io.At(kBitmapBlock);
    io.WrittenOnly(uint32_t(0));
    // A bitmap without bits is stored with size 0.
    io.WrittenOnly(uint32_t(block.bits ? block.bits->size() : 0));
    io.WrittenOnly(uint16_t(block.worldFlag));
    io.WrittenOnly(uint8_t(block.state));
    io.WrittenOnly(uint8_t(block.spare));
    io.I16(block.rowBytes);
    io.Rectangle(block.bounds);
    // Kept as read and written back unchanged.
    io.Carried(data.reserved);
    io.Rectangle(data.source);
    io.U8(data.reserved90);
    io.U8(data.colourMode);
    io.U32(data.colour);
    io.U16(data.copyPlain);
  }
};

// Groups and charts hold everything after the record.
template <class T>
struct BareLayout {
  using Data = T;
  // Empty, but its row still matches on writing, which ends the search for groups and charts.
  template <class Io, class D>
  static void Fields(Io&, D&) {}
};

// One row of the table. The write function returns false, having written nothing, when the object
// holds another type's data.
struct ObjectRecordType {
  DrawObjectType type;
  size_t size;  // header included
  void (*read)(FieldReader& in, DrawObject& object);
  bool (*write)(FieldWriter& out, const DrawObject& object);
};

// The lambdas capture nothing, so they convert to function pointers and the table can be
// constexpr.
template <class Layout>
constexpr ObjectRecordType Type(DrawObjectType type, size_t size) {
  using Data = typename Layout::Data;
  return {type, size,
          [](FieldReader& in, DrawObject& object) {
            // Starts from default values, so fields that the reader skips keep their defaults. The
            // finished data then replaces whatever the object held.
            Data data{};
            Layout::Fields(in, data);
            object.data = std::move(data);
          },
          [](FieldWriter& out, const DrawObject& object) {
            // The data held decides here, not object.type, so each row needs a data type of its
            // own.
            const auto* data = std::get_if<Data>(&object.data);
            if (data) Layout::Fields(out, *data);
            return data != nullptr;
          }};
}

// A size must agree with its layout. For a picture the fields start at 52 and take 1 + 1 + 4 + 2 +
// 2 bytes, which gives 62.
constexpr ObjectRecordType kObjectTypes[] = {
    Type<TextLayout>(DrawObjectType::kText, 76),
    Type<PictureLayout>(DrawObjectType::kPicture, 62),
    Type<BareLayout<ChartRecord>>(DrawObjectType::kChart, 34),
    Type<BitmapLayout>(DrawObjectType::kBitmap, 98),
    Type<RectangleLayout>(DrawObjectType::kRectangle, 64),
    Type<PolygonLayout>(DrawObjectType::kPolygon, 64),
    Type<ArcLayout>(DrawObjectType::kArc, 80),
    Type<LineLayout>(DrawObjectType::kLine, 64),
    Type<BareLayout<GroupData>>(DrawObjectType::kGroup, 34),
};

const ObjectRecordType* FindType(DrawObjectType type) {
  const auto found = std::ranges::find(kObjectTypes, type, &ObjectRecordType::type);
  return found != std::end(kObjectTypes) ? &*found : nullptr;
}

}  // namespace

size_t FixedRecordSize(DrawObjectType type) {
  const ObjectRecordType* found = FindType(type);
  return found ? found->size : 0;
}

// True says only that the type is known. Whether the record was long enough shows in the state of
// `in`.
bool ReadObjectFields(ByteReader& in, DrawObject& object) {
  const ObjectRecordType* found = FindType(object.type);
  if (!found) return false;
  FieldReader reader(in);
  found->read(reader, object);
  return true;
}

void WriteObjectFields(ByteWriter& out, size_t start, const DrawObject& object) {
  FieldWriter writer(out, start);
  // A row that does not match leaves the output untouched, so trying them in turn is harmless.
  for (const ObjectRecordType& type : kObjectTypes)
    if (type.write(writer, object)) return;
}

}  // namespace zq
