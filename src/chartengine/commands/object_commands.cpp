/*
 * Creates drawing objects from command arguments and selects, moves, sizes, aligns, counts and
 * measures existing ones. The creating commands turn coordinates into document units, check them,
 * build the object and hand it to AddNewObjectToArea, which returns its id. Moving, sizing and
 * aligning share ApplyToObjectList, which finds the objects, runs a procedure on them and then
 * marks and redraws what changed. Document v grows upwards while command y grows downwards, so
 * vertical values are subtracted from the origin or negated. Sums are made in 64 bits and
 * saturated.
 */
#include <algorithm>
#include <cmath>

#include "chart/editor/area_clicks.h"
#include "chart/module/new_area.h"
#include "chart/objects/arrange.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/commands/command_routines.h"
#include "platform/graphics/picture.h"
#include "platform/ui/text_edit.h"
#include "platform/ui/windows.h"

// The commands that make objects at command coordinates, and those that select, move, size,
// count and measure them.

namespace zq {
namespace {

// A pixel is 1024 document units: 7776 * 1024 = 7962624, and likewise 100 * 1024 and 216 * 1024
// below.
constexpr int32_t kLargestExtent = 7962624;     // 7776 pixels
constexpr int32_t kLargestCorner = 102400;      // 100 pixels
constexpr int32_t kDefaultTextWidth = 0x36000;  // 216 pixels
constexpr int32_t kMaxPolygonPoints = 32760;
constexpr size_t kFieldTrailerSize = 6;
// A handle must be larger than this, so at least 11 bytes remain once the 6 of the trailer are cut
// off.
constexpr size_t kSmallestPictureWithTrailer = 16;

const DocRect& PageRect(const ChartArea& area) { return area.settings.documentRect; }

// Gives nothing when either coordinate does not convert. With an origin at v 10240, a y that
// converts to 2048 units lands at v 8192, below the origin.
std::optional<DocPoint> CommandPoint(const ChartArea& area, double x, double y) {
  const std::optional<int32_t> h = CommandLength(x), v = CommandLength(y);
  if (!h || !v) return std::nullopt;
  const DocPoint origin = CommandOrigin(area);
  return DocPoint{Saturated(int64_t(*h) + origin.h), Saturated(int64_t(origin.v) - *v)};
}

// Puts the corners in order, with top the larger v: top 1024 and bottom 5120 change places.
DocRect NormalizeRect(DocRect rect) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.bottom > rect.top) std::swap(rect.top, rect.bottom);
  return rect;
}

bool RectTouchesPage(const ChartArea& area, const DocRect& rect) {
  return TestRectsOverlap(rect, PageRect(area));
}

// Element `index` (from 1) of a host array of numbers, in document units: nothing when it is no
// number or lies beyond 7776 pixels either way.
std::optional<int32_t> ReadArrayPoint(const HostArray& array, int32_t index) {
  const std::optional<double> value = array.Number(index);
  const std::optional<int32_t> units = value ? CommandLength(*value) : std::nullopt;
  if (!units || std::abs(*units) > kLargestExtent) return std::nullopt;
  return units;
}

// A last point equal to the first closes the polygon: it goes, and the answer is true.
bool DropClosingPoint(std::vector<DocPoint>& points) {
  // The size test comes first because a single point equals itself and would otherwise be dropped.
  // A, B, C, A becomes A, B, C and counts as closed.
  const bool closed = points.size() > 1 && points.back() == points.front();
  if (closed) points.pop_back();
  return closed;
}

// The rectangle of arguments 1 to 4 (left, top, right, bottom): each side at least `minimum`
// and at most 7776 pixels, and meeting the page.
Error ReadCommandRect(const ChartArea& area, int32_t minimum, const ChartCommandArguments& args,
                      DocRect& rect) {
  const auto from = CommandPoint(area, args.Real(1), args.Real(2));
  const auto to = CommandPoint(area, args.Real(3), args.Real(4));
  if (!from || !to) return kCmdBadRect;
  // Each side is measured without regard to which corner came first, and in 64 bits, since the
  // difference of two 32-bit coordinates may not fit in 32.
  const int64_t width = std::abs(int64_t(to->h) - from->h),
                height = std::abs(int64_t(to->v) - from->v);
  // A minimum of 0 lets a rectangle without width or height through, which the text and line
  // commands rely on.
  if (width < minimum || height < minimum || width > kLargestExtent || height > kLargestExtent)
    return kCmdBadRect;
  // The fields run top, left, bottom, right, so v comes before h in each pair.
  rect = NormalizeRect({from->v, from->h, to->v, to->h});
  return RectTouchesPage(area, rect) ? kNoErr : kCmdBadRect;
}

// Numbers the object into the area; the result is its id.
Error AddNewObjectToArea(ChartArea& area, int32_t& result, std::unique_ptr<DrawObject> object) {
  // The plain pointer is taken before ownership moves to the area and is used again after the
  // object was added, when its id is known. On failure the caller's result keeps the kNoValue it
  // was given.
  DrawObject* added = object.get();
  if (const Error error = AddObjectToArea(area, std::move(object))) return error;
  MarkAreaModified(area);
  result = added->id;
  return kNoErr;
}

// The defaults go on before the object enters the area, so it is added with its final attributes.
Error AddNewShape(ChartArea& area, int32_t& result, std::unique_ptr<DrawObject> object) {
  ApplyDefaultShapeAttributes(area, *object);
  return AddNewObjectToArea(area, result, std::move(object));
}

// A horizontal or vertical line of a polygon passes; a point does not.
bool PolygonSizeIsValid(const DocRect& bounds) {
  // Height is top minus bottom because v grows upwards.
  const int64_t width = int64_t(bounds.right) - bounds.left,
                height = int64_t(bounds.top) - bounds.bottom;
  const auto valid = [](int64_t extent) {
    return extent >= kDocUnitsPerPixel && extent <= kLargestExtent;
  };
  // One extent must be from 1 to 7776 pixels and the other the same or exactly 0. In units, 0 by
  // 2048 passes, while 0 by 0 fails, and so does 512 by 2048, as half a pixel is neither.
  return (valid(height) && (valid(width) || width == 0)) || (height == 0 && valid(width));
}

// What moving and sizing objects tell the area's change mask.
constexpr uint32_t kObjectsMovedMask = 0x3C0;

// The objects' bounds on the screen, turned ones as they show.
Rect ScreenBoundsOf(const ChartArea& area, const std::vector<DrawObject*>& objects) {
  Rect bounds;
  for (const DrawObject* object : objects)
    bounds = bounds.Union(DocToScreenRect(area, GetObjectBounds(*object)));
  return bounds;
}

// The frame of the commands that move and size the objects of a reference: the procedure
// changes them and gives what changed; the area then knows, and their old and new places are
// drawn again.
using ObjectListProcedure = Error (*)(ChartArea& area, const ChartCommandArguments& args,
                                      uint32_t& changes, std::vector<DrawObject*>& objects);
// Shared by the move, size and align commands. A procedure that leaves changes at 0 causes no
// marking and no redraw, so it must set the mask whenever it touched an object.
Error ApplyToObjectList(ChartArea& area, const ChartCommandArguments& args,
                        ObjectListProcedure procedure) {
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, false, args.Long(1), objects)) return error;
  // Must be measured before the procedure runs, as the old place can't be found once the objects
  // have moved.
  const Rect before = ScreenBoundsOf(area, objects);
  uint32_t changes = 0;
  const Error error = procedure(area, args, changes, objects);
  // The mask decides, not the error: a procedure that fails after changing something still gets
  // its changes marked and drawn.
  if (changes != 0) {
    MarkAreaModified(area);
    for (DrawObject* object : objects) SetObjectChangedFlag(*object, true);
    area.changeMask |= changes;
    TbxInvalRect(before);
    TbxInvalRect(ScreenBoundsOf(area, objects));
    RecomputeSelectionBounds(area);
  }
  return error;
}

Error MoveObjectList(ChartArea& area, const ChartCommandArguments& args, uint32_t& changes,
                     std::vector<DrawObject*>& objects) {
  const std::optional<int32_t> dh = ReadScaledArgument(args, 2), dy = ReadScaledArgument(args, 3);
  if (!dh || !dy) return kCmdOffPage;
  // A positive y moves objects down, which lowers v: 3 pixels give a dv of -3072.
  const int32_t dv = -*dy;
  if (*dh == 0 && dv == 0) return kNoErr;
  // The whole move is checked before the first object is shifted, so a refused move leaves all of
  // them in place.
  if (!ListOverlapsRectWhenMoved(*dh, dv, objects, GetAreaPageRect(area))) return kCmdOffPage;
  OffsetObjectList(*dh, dv, objects);
  changes = kObjectsMovedMask;
  return kNoErr;
}

// Left and top edges stay; a negative width or height leaves that side.
Error SizeObjectList(ChartArea& area, const ChartCommandArguments& args, uint32_t& changes,
                     std::vector<DrawObject*>& objects) {
  constexpr int kEdgeStays = 1, kSideLeft = 0;
  const double width = args.Real(2), height = args.Real(3);
  // A size that does not convert is treated like a negative one, and its side is left as it is.
  // Width 100 with height -1 changes the width alone; when neither side is usable, the command
  // succeeds without a change.
  const std::optional<int32_t> w = width >= 0 ? CommandLength(width) : std::nullopt;
  const std::optional<int32_t> h = height >= 0 ? CommandLength(height) : std::nullopt;
  if (!w && !h) return kNoErr;
  changes = ResizeObjectList(area, true, w ? kEdgeStays : kSideLeft, h ? kEdgeStays : kSideLeft,
                             w.value_or(0), h.value_or(0), objects);
  return kNoErr;
}

// The objects line up on the point of their common bounds that the codes name, unless one would
// leave the page.
Error AlignObjectList(ChartArea& area, const ChartCommandArguments& args, uint32_t& changes,
                      std::vector<DrawObject*>& objects) {
  const int horizontal = args.Short(2), vertical = args.Short(3);
  // The point is taken from the bounds before anything moves, and the check that follows uses the
  // same point as the alignment itself.
  const DocPoint point = GetAlignmentPoint(horizontal, vertical, GetObjectListBounds(objects));
  if (!FindAlignmentReference(area, horizontal, vertical, point, objects)) return kCmdOffPage;
  changes = AlignObjectsToPoint(area, horizontal, vertical, point, objects);
  return kNoErr;
}

}  // namespace

// Makes a text object whose width comes from the rectangle and whose height comes from the text.
// The record is styled, justified, filled and measured before the object is made, so a failure on
// the way adds nothing to the area.
Error NewTextObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  DocRect rect;
  if (const Error error = ReadCommandRect(area, 0, args, rect)) return error;
  const std::string text = args.Text(5);
  if (text.empty()) return kCmdEmptyText;
  // The rectangle is already in order, so these tests catch sides of length 0; they get 216
  // pixels, to the right and downwards.
  if (rect.right <= rect.left) rect.right = Saturated(int64_t(rect.left) + kDefaultTextWidth);
  if (rect.bottom >= rect.top) rect.bottom = Saturated(int64_t(rect.top) - kDefaultTextWidth);
  Rect destination = DocToScreenRectAt100(area, rect);
  // The record gets a deep destination instead of the height asked for; the object's own bottom is
  // set from the measured text further down.
  destination.bottom = 32000;
  const TextAttributes& style = area.settings.defaultText;
  OwnedTextRecord record(NewStyledTextRecord(destination, destination));
  if (!record) return kCmdTextNotStored;
  // The style run is set before the text goes in, starting at character 0 with the area's default
  // font, size, style and colour.
  record->runs = {
      {0, {{style.font, style.size, uint8_t(style.style)}, PackedRgbToRgbColor(style.colour)}}};
  const int8_t justification = area.settings.defaultJustification;
  SetTextJustification(false,
                       justification == 1    ? Justification::kCentre
                       : justification == -1 ? Justification::kRight
                                             : Justification::kDefault,
                       record.get());
  InsertTextIntoRecord(false, text, record.get());
  // A record that took less than the whole text is given up, so no shortened text enters the area.
  if (record->Length() != int(text.size())) return kCmdTextNotStored;
  // The height follows the text.
  const int height = GetTextRecordHeight(32759, 1, record.get());
  // A text 30 pixels high puts the bottom 30720 units below the top.
  rect.bottom = Saturated(int64_t(rect.top) - int64_t(height) * kDocUnitsPerPixel);
  auto object = NewTextObjectRecord(std::move(record), rect, area.settings.defaultTag);
  return AddNewObjectToArea(area, result, std::move(object));
}

Error NewLineObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  DocRect rect;
  if (const Error error = ReadCommandRect(area, 0, args, rect)) return error;
  // The rectangle above serves as a check only: putting it in order lost the direction of the
  // line, which decides which end is the start. The points can be used unchecked, since the same
  // arguments have just converted.
  const auto start = CommandPoint(area, args.Real(1), args.Real(2));
  const auto end = CommandPoint(area, args.Real(3), args.Real(4));
  auto object = NewLineObject(*start, *end);
  ApplyDefaultShapeAttributes(area, *object);
  // A number outside the arrow codes is ignored, and the line keeps the arrows of the area's
  // defaults.
  if (const int16_t ends = args.Short(5); ends >= kNoArrows && ends <= kArrowsAtBoth)
    std::get<LineData>(object->data).arrows = uint8_t(ends);
  return AddNewObjectToArea(area, result, std::move(object));
}

Error NewRectObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  DocRect rect;
  // Both sides must be at least one pixel, unlike those of a text or a line.
  if (const Error error = ReadCommandRect(area, kDocUnitsPerPixel, args, rect)) return error;
  const std::optional<int32_t> corner = ReadScaledArgument(args, 5);
  // The corner may be from 0 to 100 pixels; a value that does not convert gives the same error.
  if (!corner || *corner < 0 || *corner > kLargestCorner) return kCmdBadCorner;
  auto object = NewShapeObjectRecord(rect, *corner);
  ApplyDefaultShapeAttributes(area, *object);
  return AddNewObjectToArea(area, result, std::move(object));
}

Error NewOvalObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  DocRect rect;
  if (const Error error = ReadCommandRect(area, kDocUnitsPerPixel, args, rect)) return error;
  // An oval is an arc that runs the full 360 degrees.
  return AddNewShape(area, result, NewArcObject(rect, 0, 360));
}

// Builds a polygon from two host arrays of equal length, one of x and one of y values, read from
// element 1. One bad element refuses the whole polygon.
Error NewPolygonObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  const HostArray* xs = args.Array(1);
  const HostArray* ys = args.Array(2);
  const auto numeric = [](const HostArray* array) {
    return array && (array->type == kHostArrayReal || array->type == kHostArrayInteger ||
                     array->type == kHostArrayLongint);
  };
  if (!numeric(xs) || !numeric(ys)) return kCmdBadArrays;
  // The count is tested before the closing point is dropped, so at least two points remain and
  // points[0] below exists.
  if (xs->count < 3 || xs->count > kMaxPolygonPoints || xs->count != ys->count)
    return kCmdBadPointCount;
  std::vector<DocPoint> points;
  const DocPoint origin = CommandOrigin(area);
  for (int32_t i = 1; i <= xs->count; ++i) {
    const std::optional<int32_t> h = ReadArrayPoint(*xs, i), v = ReadArrayPoint(*ys, i);
    if (!h || !v) return kCmdBadPoint;
    // The limit of 7776 pixels was applied to the bare coordinates, before the origin is added
    // here.
    points.push_back({Saturated(int64_t(*h) + origin.h), Saturated(int64_t(origin.v) - *v)});
  }
  const bool closed = DropClosingPoint(points);
  // The bounds start at the first point, not at zero, so they do not take in a place where the
  // polygon has no point.
  DocRect bounds = {points[0].v, points[0].h, points[0].v, points[0].h};
  GetPointArrayBounds(points, bounds);
  if (!PolygonSizeIsValid(bounds) || !RectTouchesPage(area, bounds)) return kCmdBadRect;
  return AddNewShape(area, result, NewPolygonObject(std::move(points), closed));
}

Error NewPictureObjectCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  const Bytes* handle = args.Handle(1);
  if (!handle || handle->size() <= kSmallestPictureWithTrailer) return kCmdNoPictureGiven;
  // The picture is copied without its trailer, which leaves the host's handle as it was.
  Bytes picture(handle->begin(), handle->end() - kFieldTrailerSize);
  const auto corner = CommandPoint(area, args.Real(2), args.Real(3));
  if (!corner) return kCmdBadRect;
  const Rect frame = PictureFrame(ByteSpan(picture));
  // The given point is the top left corner, and the size comes from the picture's frame: 100 by 50
  // pixels reach 102400 units to the right and 51200 down.
  const DocRect rect{corner->v, corner->h,
                     Saturated(int64_t(corner->v) - int64_t(frame.Height()) * kDocUnitsPerPixel),
                     Saturated(int64_t(corner->h) + int64_t(frame.Width()) * kDocUnitsPerPixel)};
  auto object = NewPictureObject(std::move(picture), rect, area.settings.defaultTag);
  return AddNewObjectToArea(area, result, std::move(object));
}

// Gives the id of one member, counted from 1, of a group named by a positive id or of the list
// that another reference stands for.
Error GetListMemberId(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  const int32_t reference = args.Long(1);
  std::vector<DrawObject*> members;
  if (reference > 0) {
    DrawObject* group = FindObjectById(area.objects, true, reference);
    if (!group) return kCmdNoSuchObject;
    ObjectList* list = group->Members();
    // An object that is found but keeps no member list is of the wrong type, which differs from an
    // unknown id.
    if (!list) return kCmdWrongObjectType;
    for (const auto& member : *list) members.push_back(member.get());
  } else if (const Error error = FindCommandObject(area, false, reference, members)) {
    return error;
  }
  const int16_t index = args.Short(2);
  if (index < 1 || size_t(index) > members.size()) return kCmdNoSuchMember;
  result = members[size_t(index) - 1]->id;
  return kNoErr;
}

Error GetObjectsBounds(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  RectToCommandCoordinates(area, nullptr, 2, args);
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, true, args.Long(1), objects)) return error;
  const DocRect bounds = GetObjectListBounds(objects);
  RectToCommandCoordinates(area, &bounds, 2, args);
  return kNoErr;
}

Error SelectObjectsCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, false, args.Long(1), objects)) return error;
  // Codes outside 0 to 2 are brought to the nearest end before the cast, so the enumeration gets a
  // value from 0 to 2.
  const auto action = SelectionChange(std::clamp<int16_t>(args.Short(2), 0, 2));
  bool changed = false;
  for (DrawObject* object : objects) {
    // Toggling is decided for each object by itself: of one selected and one unselected object,
    // the first is dropped and the second taken.
    const bool wanted = action == SelectionChange::kToggle ? !object->Has(kObjectSelected)
                                                           : action == SelectionChange::kSelect;
    // An object that can't be selected is passed over without an error, but dropping one from the
    // selection is not held back by that test.
    if (wanted == object->Has(kObjectSelected) || (wanted && !CanSelectObject(*object))) continue;
    SetObjectSelectedFlag(*object, wanted);
    changed = true;
  }
  // The selection is rebuilt once after the loop, and not at all if every object was already as
  // wanted.
  if (changed) RebuildSelection(area);
  return kNoErr;
}

Error MoveObjectsCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ApplyToObjectList(area, args, MoveObjectList);
}

Error SetObjectsSizeCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ApplyToObjectList(area, args, SizeObjectList);
}

Error AlignObjectsCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ApplyToObjectList(area, args, AlignObjectList);
}

// Counts the selection, the area's top-level objects or the members of one group. An object that
// is no group counts as 1, an area without a selection gives 0.
Error CountListObjects(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  const int32_t reference = args.Long(1);
  if (reference == kReferSelection) {
    result = area.selection ? int32_t(area.selection->members.size()) : 0;
    return kNoErr;
  }
  if (reference == kReferAllObjects) {
    result = int32_t(area.objects.size());
    return kNoErr;
  }
  // The two special references were answered above, so what remains below kReferAllObjects names
  // no list.
  if (reference < kReferAllObjects) return kCmdBadReference;
  DrawObject* object = FindObjectById(area.objects, true, reference);
  if (!object) return kCmdNoSuchObject;
  const ObjectList* members = object->Members();
  result = members ? int32_t(members->size()) : 1;
  return kNoErr;
}

Error GetTextSelectionCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  // Both answers are set first, so a command that finds no text being edited leaves kNoValue in
  // them.
  args.SetNumber(1, kNoValue);
  args.SetNumber(2, kNoValue);
  const auto* text = area.editedText ? std::get_if<TextData>(&area.editedText->data) : nullptr;
  if (!text || !text->text) return kCmdNoEditedText;
  args.SetNumber(1, text->text->selStart);
  args.SetNumber(2, text->text->selEnd);
  return kNoErr;
}

// The range is clamped to the text and kept off the inside of its field links. A text that is
// not being typed in becomes the one, alone selected, with the arrow tool.
Error SetTextSelectionCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  DrawObject* object = nullptr;
  if (const Error error = GetCommandTextObject(area, args.Long(1), object)) return error;
  int start = args.Short(2), end = args.Short(3);
  // The arguments are checked before the editing state is touched, so a bad range such as 5 to 3
  // leaves the text now being typed in alone.
  if (start < 0 || end < start) return kCmdBadTextRange;
  auto* text = std::get_if<TextData>(&object->data);
  if (!text || !text->text) return kCmdWrongObjectType;
  if (area.editedText != object) {
    // What the user was doing is settled first, by committing the undo state and applying the
    // pending selection; then the tool changes and editing starts. The selection is rebuilt last,
    // when the object's flag is set.
    CommitUndoState(area);
    ApplyPendingSelection(area);
    SetCurrentTool(area, kArrowTool);
    SetObjectSelectedFlag(*object, true);
    StartEditingTextObject(area, *object);
    RebuildSelection(area);
  }
  // The range is adjusted in place before it is set: in a text of 10 characters without links, 4
  // to 99 becomes 4 to 10.
  ClampTextSelection(*object, start, end);
  TbxTESetSelect(start, end, text->text.get());
  return kNoErr;
}

}  // namespace zq
