#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "chart/document_units.h"
#include "chart/objects/attributes.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"
#include "platform/text/pstring.h"
#include "platform/ui/text_edit.h"

// Everything an area shows is a drawing object. An area keeps its objects in a list in drawing
// order (the first at the back, hit tests from the last); a group keeps its members in another.

namespace zq {

enum class DrawObjectType : uint8_t {
  kText = 1,
  kPicture = 2,
  kChart = 3,
  kBitmap = 4,
  kRectangle = 5,  // rounded when the corner value is not 0
  kPolygon = 6,
  kArc = 7,  // an oval when the extent is 360 or -360
  kLine = 8,
  kGroup = 9,
};

// The flag word. The selected, editing, saved-selection, picked and doomed bits are run-time
// state, cleared in what is read from a document; bits without a name are kept as read.
enum DrawObjectFlag : uint16_t {
  kObjectHidden = 0x0001,
  kObjectSelected = 0x0002,
  kObjectChanged = 0x0004,
  kObjectClosed = 0x0008,  // a polygon's outline returns to its first point
  kObjectTextEditing = 0x0010,
  kObjectFixedHeight = 0x0020,
  kObjectSavedSelection = 0x2000,
  kObjectPicked = 0x4000,
  kObjectDoomed = 0x8000,
};
inline constexpr uint16_t kObjectRunTimeFlags =
    kObjectSelected | kObjectTextEditing | kObjectSavedSelection | kObjectPicked | kObjectDoomed;

// The area's change mask: what changed since the published items were last looked at.
inline constexpr uint32_t kChangedObjects = 0x1;

// The link of an object to a published item: the item's change stamp as last seen, its data
// kind ('PICT' for pictures, 'TTR ' for charts) and its name.
struct ObjectLinkExtension {
  uint32_t changeStamp = 0;
  uint32_t dataKind = 0;
  PString<255> name;
  constexpr bool operator==(const ObjectLinkExtension&) const = default;
};

// A stored link names its item in at most this many characters.
inline constexpr size_t kLinkNameLength = 31;

struct DrawObject;
using ObjectList = std::vector<std::unique_ptr<DrawObject>>;

// A list holds at most this many objects, so that its count fits the 16 bits it is stored in.
inline constexpr size_t kMaxListObjects = 32700;
inline constexpr Error kErrTooManyObjects{26};

// The type data of the shapes.
struct RectangleData {
  PenAttributes pen;
  FillAttributes fill;
  int32_t corner = 0;  // document units; 0: square corners
};
struct PolygonData {
  PenAttributes pen;
  FillAttributes fill;
  std::vector<DocPoint> points;
};
struct ArcData {
  PenAttributes pen;
  FillAttributes fill;
  int32_t radiusV = 0, radiusH = 0;
  DocPoint centre;
  int16_t start = 0;   // degrees, counterclockwise from 3 o'clock
  int16_t extent = 0;  // degrees
};
enum ArrowEnds : uint8_t { kNoArrows = 0, kArrowAtStart = 1, kArrowAtEnd = 2, kArrowsAtBoth = 3 };
struct LineData {
  PenAttributes pen;
  uint8_t endStyle = 1;  // 1: arrowheads drawn
  uint8_t arrows = kNoArrows;
  DocPoint start, end;
};
struct GroupData {
  ObjectList members;
};

// A range of a text object's text that shows the value of a host field. `start` is 1-based: the
// link covers the characters start - 1 up to start - 1 + length. The first part is the field's
// reference, the second a display suffix.
struct FieldTextRecord {
  int16_t start = 1;
  int16_t length = 0;
  int16_t table = 0;
  int16_t field = 0;
  int16_t spare = 0;  // carried as read
  std::string firstPart;
  std::string secondPart;
  bool operator==(const FieldTextRecord&) const = default;
};

// The styled text record of a text object, owned by it: copying the object copies the record.
class OwnedTextRecord {
 public:
  OwnedTextRecord() = default;
  explicit OwnedTextRecord(TextEdit* record) : record_(record) {}
  OwnedTextRecord(const OwnedTextRecord& other)
      : record_(other.record_ ? new TextEdit(*other.record_) : nullptr) {}
  OwnedTextRecord& operator=(const OwnedTextRecord& other) {
    if (this != &other) record_.reset(other.record_ ? new TextEdit(*other.record_) : nullptr);
    return *this;
  }
  OwnedTextRecord(OwnedTextRecord&&) = default;
  OwnedTextRecord& operator=(OwnedTextRecord&&) = default;

  TextEdit* get() const { return record_.get(); }
  TextEdit* operator->() const { return record_.get(); }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  OwnedTextEdit record_;
};

// The turned image of a text, picture or bitmap object, drawn at 100 % and turned: made on first
// use, copied with the object, and made again once the object's angle or size no longer match. It
// holds the part of the whole turned image that was in the window when it was made, at a scale
// below 100 % only where that part would be too large to turn at 100 %.
struct TurnedImage {
  Bytes pixels;  // rows of `rowBytes` over `bounds`; empty: none made
  int16_t depth = 1;
  int16_t rowBytes = 0;
  Rect bounds;           // the part made, in the whole turned image's pixels
  Rect whole;            // the bounds of the whole turned image
  int32_t scale = 65536;  // 16.16: the image's pixels to a pixel at 100 %
  int16_t angle = 0;  // what it was made for
  int32_t width = 0, height = 0;
  uint64_t content = 0;  // TurnedImageContent

  bool Fits(const DrawObject& object) const;
};
// A digest of what a turned image shows: a text's characters and styles, a picture's bytes and
// mode, a bitmap's bits and colour.
uint64_t TurnedImageContent(const DrawObject& object);

struct TextData {
  OwnedTextRecord text;
  std::vector<FieldTextRecord> links;                         // in the order of their starts
  PenAttributes frame{.kind = 0, .colour = 0, .width = 256};  // kind 0: no frame
  mutable TurnedImage turnedImage;
};

// A picture, as the layer records it; none differs from an empty one. `table` and `field` name
// the host field that the picture shows, both 0 when it is not linked.
enum PictureDrawingMode : uint8_t {
  kPictureStretched = 0,
  kPictureCentred = 1,
  kPictureAtTopLeft = 2,
};
struct PictureData {
  uint8_t shown = 1;  // record byte 52, 1 when made
  // Record byte 53: kPictureStretched into the bounds, or at its own size, centred or at the
  // top-left corner.
  uint8_t drawingMode = 0;
  std::optional<Bytes> picture;
  int16_t table = 0;
  int16_t field = 0;
  mutable TurnedImage turnedImage;
};

// The bitmap block of a bitmap object: the bits, rows of `rowBytes` bytes over `bounds`.
struct ObjectBitmapBlock {
  std::optional<Bytes> bits;
  uint16_t worldFlag = 0;  // 0: plain bits, not an off-screen world
  uint8_t state = 1;       // two layout bytes, 1 and 0 for plain bits
  uint8_t spare = 0;
  int16_t rowBytes = 0;
  Rect bounds;
};
struct BitmapData {
  ObjectBitmapBlock bitmap;
  std::array<uint8_t, 8> reserved{};  // record bytes 74 to 81, carried
  Rect source;                        // the part of the bitmap shown
  uint8_t reserved90 = 0;             // carried
  uint8_t colourMode = 0;
  PackedColour colour = 0;
  uint16_t copyPlain = 0;  // 0: the bitmap is tinted with the colour
  mutable TurnedImage turnedImage;
};

struct DrawObject {
  DrawObjectType type = DrawObjectType::kRectangle;
  uint16_t flags = 0;
  int32_t id = 0;     // within its area, from AddObjectToArea; 0 until then
  int32_t tag = 0;    // the area's tag when made
  DocRect bounds;     // of the unturned shape; top >= bottom
  int16_t angle = 0;  // degrees about the centre of the bounds
  std::optional<ObjectLinkExtension> link;
  std::variant<std::monostate, RectangleData, PolygonData, ArcData, LineData, GroupData, TextData,
               PictureData, BitmapData, ChartRecord>
      data;

  bool Has(uint16_t flag) const { return (flags & flag) != 0; }
  void Set(uint16_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
  ObjectList* Members() {
    auto* group = std::get_if<GroupData>(&data);
    return group ? &group->members : nullptr;
  }
};

// Constructors of the shapes: pen kind 0, colour 0, width 256; fill kind 0, colour 0.
std::unique_ptr<DrawObject> NewShapeObjectRecord(const DocRect& rect, int32_t corner,
                                                 int32_t tag = 0);
std::unique_ptr<DrawObject> NewPolygonObject(std::vector<DocPoint> points, bool closed,
                                             int32_t tag = 0);
std::unique_ptr<DrawObject> NewArcObject(const DocRect& rect, int16_t start, int16_t extent,
                                         int32_t tag = 0);
std::unique_ptr<DrawObject> NewLineObject(DocPoint start, DocPoint end, int32_t tag = 0);
std::unique_ptr<DrawObject> NewGroupObject(ObjectList members, int32_t tag = 0);
// A text object over the rectangle, owning the record: no links, no frame (kind 0, width 256).
std::unique_ptr<DrawObject> NewTextObjectRecord(OwnedTextRecord text, const DocRect& rect,
                                                int32_t tag = 0);
// A picture object over the rectangle, not linked to a field.
std::unique_ptr<DrawObject> NewPictureObject(Bytes picture, const DocRect& rect, int32_t tag = 0);

// Add at the end; error 26, leaving the list as it was (and dropping what was given), when the
// list would pass kMaxListObjects.
[[nodiscard]] Error AppendObjectToList(std::unique_ptr<DrawObject> object, ObjectList& list);
[[nodiscard]] Error AppendObjectList(ObjectList&& source, ObjectList& destination);

// A deep copy: the type data is copied with the record, a group's members with it; the copy has
// no id until it joins an area.
std::unique_ptr<DrawObject> DuplicateObject(const DrawObject& object);
// A copy of each object of the list, in order.
ObjectList DuplicateObjectList(const ObjectList& list);
// Drops the doomed objects (kObjectDoomed) of the list, keeping the order of the others. With
// `dispose` they are freed; without, they are handed back to the caller.
ObjectList RemoveMarkedObjects(bool dispose, ObjectList& list);

// The object's link to a published item; an empty name leaves it without one, and a longer
// name is cut to what a stored link holds.
void SetObjectLinkExtension(DrawObject& object, const ObjectLinkExtension& extension);
void ClearObjectLinkExtension(DrawObject& object);

// Geometry.
struct DocSize {
  int32_t width = 0, height = 0;
};
// The object's pen (a text's frame) and fill records; null for an object without one.
PenAttributes* ObjectPen(DrawObject& object);
FillAttributes* ObjectFill(DrawObject& object);

DocSize GetObjectSize(const DrawObject& object);
DocPoint GetObjectCenter(const DrawObject& object);
bool IsOvalArc(const DrawObject& object);
// The arc's two ends, at its start angle and at start + extent, in document units, unturned.
struct ArcEnds {
  DocPoint start, end;
};
ArcEnds GetArcEndPoints(const ArcData& arc);
// The stored bounds of lines, polygons, arcs and groups follow their data.
void RecomputeObjectBounds(DrawObject& object);
// The bounds that the object covers: a group the union of its members', a turned object those of
// its turned shape, any other its stored bounds.
DocRect GetObjectBounds(const DrawObject& object);
// The union of the objects' bounds, first to last; an empty rectangle for an empty list.
DocRect GetObjectListBounds(std::span<DrawObject* const> list);
// Scales the rectangle about the point by the two 16.16 factors; the result keeps the larger
// vertical value first and the smaller horizontal value second.
DocRect ScaleRectFromPoint(DocPoint point, Fixed factorH, Fixed factorV, const DocRect& rect);
// The closed path of an arc: 49 points from the end to the start, then for an arc under 360
// degrees the centre and the first point again.
void AppendArcPoints(const ArcData& arc, bool close, std::vector<DocPoint>& points);

// Flags. The list forms walk a list; those that say so descend into groups.
// Nothing here calls this: objects are hidden and shown as lists (`SetObjectListVisible`).
void SetDrawObjectVisible(DrawObject& object, bool visible);  // into groups
void SetObjectListVisible(ObjectList& list, bool visible);
void SetObjectChangedFlag(DrawObject& object, bool changed);  // into groups
void SetListChangedFlag(ObjectList& list, bool changed);
void SetObjectMarkFlag(DrawObject& object, bool doomed);  // into groups
// Marks the objects to be removed, or clears the mark.
void SetListMarkFlag(std::span<DrawObject* const> list, bool doomed);  // into groups
// A deselected chart forgets its selected part.
void SetObjectSelectedFlag(DrawObject& object, bool selected);
void SetListSelectedFlag(ObjectList& list, bool selected);  // not into groups
void SetObjectListFlagRecursive(ObjectList& list, bool picked);
int CountSelectedObjects(const ObjectList& list);
int CountPickedObjects(const ObjectList& list);
void SetListObjectsTag(std::span<DrawObject* const> list, int32_t tag);  // not into groups

// The object of that id: the list itself first, then, when `recursive`, its groups in order.
DrawObject* FindObjectById(ObjectList& list, bool recursive, int32_t id);

// Scaling about a point, in 16.16 factors; a mirrored arc turns its start angle.
void ScaleLineObject(DrawObject& line, DocPoint origin, Fixed factorH, Fixed factorV);
void ScaleArcObject(DrawObject& arc, DocPoint origin, Fixed factorH, Fixed factorV);
// Moves the bounds and what the type data places: points, centres, ends, members.
void OffsetObject(DrawObject& object, int32_t dh, int32_t dv);
void OffsetObjectList(int32_t dh, int32_t dv, std::span<DrawObject* const> list);
void OffsetObjectList(int32_t dh, int32_t dv, ObjectList& list);
// New bounds: texts, pictures, bitmaps, rectangles and charts take them as they are; polygons,
// arcs, lines and groups are moved to the new top-left and scaled about it, a zero extent
// scaling by 0.
void SetObjectRect(DrawObject& object, const DocRect& rect);

}  // namespace zq
