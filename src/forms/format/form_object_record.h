#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/format/display_record.h"
#include "forms/format/object_kinds.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pattern.h"
#include "platform/system/id_registry.h"

// The objects of a loaded form: what the painters draw and the form runtime runs.

namespace zq {

struct Control;
struct DataObjectRecord;
struct FieldObjectRecord;
struct ObjectGroupRecord;
struct PictureRecord;
struct ShapeRecord;
struct SubformRecord;
struct TextRecord;
struct VariableObjectRecord;

struct FormObjectRecord {
  virtual ~FormObjectRecord() = default;

  // Each is null for an object of another type.
  DataObjectRecord* AsData();  // a field or a variable
  FieldObjectRecord* AsField();
  VariableObjectRecord* AsVariable();
  ShapeRecord* AsShape();  // also a grid
  TextRecord* AsText();    // also a group box
  PictureRecord* AsPicture();
  SubformRecord* AsSubform();
  ObjectGroupRecord* AsGroup();
  const DataObjectRecord* AsData() const { return Mutable().AsData(); }
  const FieldObjectRecord* AsField() const { return Mutable().AsField(); }
  const VariableObjectRecord* AsVariable() const { return Mutable().AsVariable(); }
  const ShapeRecord* AsShape() const { return Mutable().AsShape(); }
  const TextRecord* AsText() const { return Mutable().AsText(); }
  const PictureRecord* AsPicture() const { return Mutable().AsPicture(); }
  const SubformRecord* AsSubform() const { return Mutable().AsSubform(); }
  const ObjectGroupRecord* AsGroup() const { return Mutable().AsGroup(); }

  // Whether this is a variable object of one of the kinds.
  template <std::same_as<VariableObjectKind>... Kinds>
  bool Is(Kinds... kinds) const;

  FormObjectType type;
  Str31 name;
  Rect rect;  // in form coordinates; for a line its two end points, in either order
  uint8_t resizeFlags = 0;
  int32_t foreColor = 0;  // 0xRRGGBB, or when negative a colour of the look
  int32_t backColor = 0;
  int16_t lookNumber = 0;     // see LookProcForNumber; 0 is the current look
  int16_t lookFrameKind = 0;  // the look's variation for the frame; 0 draws none

  bool marked = false;
  bool hidden = false;  // the runtime also moves a hidden object out of sight
  bool needsRedraw = false;

 protected:
  explicit FormObjectRecord(FormObjectType objectType) : type(objectType) {}
  FormObjectRecord(const FormObjectRecord&) = default;
  FormObjectRecord& operator=(const FormObjectRecord&) = default;

 private:
  FormObjectRecord& Mutable() const { return const_cast<FormObjectRecord&>(*this); }
};

// Objects in drawing order, which is also their entry order. The form owns them.
using FormObjectList = std::vector<FormObjectRecord*>;
using FormObjectSpan = std::span<FormObjectRecord* const>;
using OwnedObjectRecords = std::vector<std::unique_ptr<FormObjectRecord>>;

FormObjectList ListOf(const OwnedObjectRecords& records);

struct ObjectTextStyle : FontSpec {
  ObjectJustification justification = ObjectJustification::kDefault;

  bool operator==(const ObjectTextStyle&) const = default;
};

struct ShapePen {
  int16_t width = 1;  // a negative width selects one of the 3D styles
  int16_t height = 1;
  bool filled = false;
  bool framed = true;
  bool thickLineComment = false;
  Pattern fillPattern = kBlackPattern;  // a line is drawn with this one
  Pattern penPattern = kBlackPattern;

  bool operator==(const ShapePen&) const = default;
};

// A rectangle, rounded rectangle, oval, line or grid.
struct ShapeRecord : FormObjectRecord {
  explicit ShapeRecord(FormObjectType shape) : FormObjectRecord(shape) {}

  ShapePen pen;
  int16_t gridRows = 2;
  int16_t gridColumns = 2;
};

// A static text, or a group box with its caption.
struct TextRecord : FormObjectRecord {
  explicit TextRecord(FormObjectType textOrGroupBox) : FormObjectRecord(textOrGroupBox) {}

  ObjectTextStyle style;
  Pattern backPattern = kWhitePattern;
  bool opaque = true;
  std::string text;
  std::optional<std::string> textTemplate;  // the text as loaded, while its references are expanded
};

enum class PictureObjectMode : uint8_t { kScaled = 0, kCentred = 1, kOffscreen = 2 };

// A picture of its own, or one of the picture library (see ResolveLibraryPicture).
struct PictureRecord : FormObjectRecord {
  explicit PictureRecord(FormObjectType ownOrLibrary) : FormObjectRecord(ownOrLibrary) {}

  Bytes picture;  // its head is in native order; empty for none
  bool transparent = false;
  PictureObjectMode displayMode = PictureObjectMode::kScaled;
  int16_t libraryNumber = 0;  // when negative, a picture of the program's own resources
  Str31 libraryName;
};

struct SubformRecord : FormObjectRecord {
  SubformRecord() : FormObjectRecord(FormObjectType::kSubform) {}

  uint16_t flags = 0;       // kSubform...
  int16_t subtableRef = 0;  // above 0 a field of the form's table, below 0 minus a table number
  Str31 listFormName;       // shows the rows
  Str31 inputFormName;      // opens one row
};

// In a loaded form a group's members follow it in the page and `children` is empty.
struct ObjectGroupRecord : FormObjectRecord {
  ObjectGroupRecord() : FormObjectRecord(FormObjectType::kGroup) {}

  OwnedObjectRecords children;
};

// What field and variable objects share.
struct DataObjectRecord : FormObjectRecord {
  bool HasScrollBar() const { return displayRecord && displayRecord->hasScrollBar; }
  DisplayFormatRecord& EnsureDisplayRecord() {
    return displayRecord ? *displayRecord : displayRecord.emplace();
  }

  ObjectTextStyle style;
  Str255 text;  // the display format; for a button its title, for an indicator its numbers
  std::optional<DisplayFormatRecord> displayRecord;
  int16_t methodId = 0;  // a 'CCZQ' resource, or 0
  uint32_t eventMask = 0;
  bool enterable = false;
  bool tabStop = false;
  bool draggable = false;
  bool acceptsDrop = false;
  int16_t tipNumber = 0;
  int16_t tipListId = 0;  // in a dialog, the string list of which the tip is an item
  // Stored bytes that nothing acts on.
  uint8_t entryByteA = 0;
  uint8_t entryByteB = 1;
  bool reducedDefaultEvents = false;  // chose `eventMask` where none was stored

  bool modified = false;
  int textScroll = 0;            // pixels by which the text is moved up
  Control* scrollBar = nullptr;  // belongs to the window

 protected:
  using FormObjectRecord::FormObjectRecord;
};

struct FieldObjectRecord : DataObjectRecord {
  FieldObjectRecord() : DataObjectRecord(FormObjectType::kField) {}

  int16_t tableNumber = 0;  // 0 is the form's own table
  int16_t fieldNumber = 0;  // from 1
};

struct KeyEquivalent {
  uint8_t character = 0;  // 0 for none
  uint8_t keyCode = 0;    // tells the function keys apart
  uint16_t modifiers = 0;
};

struct TabControlLayout {
  int rowHeight = 0;
  uint16_t flags = 0;
  int firstVisibleTab = 0;
  int cutTab = 0;
};

// Default data that begin with these characters go on as a string list.
inline constexpr std::string_view kItemTextsTag = "STR#";

struct VariableObjectRecord : DataObjectRecord {
  VariableObjectRecord() : DataObjectRecord(FormObjectType::kVariable) {}

  // The texts that `defaultData` offers to fill the object's array with.
  std::vector<Str255> ItemTexts() const;

  VariableObjectKind subKind = VariableObjectKind::kEnterable;
  StandardAction action = StandardAction::kNone;
  Str31 varName;              // or a direct reference of 5 bytes, in a compiled structure
  bool interprocess = false;  // looked up with FindVariable, not FindVariableInProcess
  KeyEquivalent key;
  Bytes defaultData;
  bool mirrorFlag = false;  // lists only: `enterable` as it was loaded

  // Scrollable areas that scroll together are chained from the one with the scroll bar.
  bool scrollHead = false;
  VariableObjectRecord* scrollChain = nullptr;

  bool hasFocus = false;
  int firstRow = 0;  // of a scrollable area: the number of rows scrolled out at the top
  bool inverted = false;
  uint8_t controlOptions = 0;  // kControl...
  int32_t userLong = 0;
  TabControlLayout tabs;
  ObjectId attachedList = 0;  // the list that the object shows
  ObjectId ownList = 0;       // a list that was made from the object's choice list
  bool pluginDrawsItself = false;
  // What the module of a chart or plug-in area keeps of it while its form is shown.
  struct AreaState {
    int32_t data = 0;       // the module's own; 0 until it takes the area
    bool focused = false;   // between events 40 and 41
    bool selected = false;  // between events 21 and 22
  } area;
};

template <std::same_as<VariableObjectKind>... Kinds>
bool FormObjectRecord::Is(Kinds... kinds) const {
  const VariableObjectRecord* variable = AsVariable();
  return variable && ((variable->subKind == kinds) || ...);
}

std::unique_ptr<FieldObjectRecord> NewFieldObjectRecord();
std::unique_ptr<VariableObjectRecord> NewVariableObjectRecord();
std::unique_ptr<ShapeRecord> NewRectangleRecord();
std::unique_ptr<ShapeRecord> NewRoundRectRecord();
std::unique_ptr<ShapeRecord> NewOvalRecord();
std::unique_ptr<ShapeRecord> NewLineRecord();
std::unique_ptr<ShapeRecord> NewGridRecord();
std::unique_ptr<TextRecord> NewTextRecord();
std::unique_ptr<TextRecord> NewGroupBoxRecord();
std::unique_ptr<PictureRecord> NewPictureRecord();
std::unique_ptr<SubformRecord> NewSubformRecord();
std::unique_ptr<ObjectGroupRecord> NewGroupRecord();

}  // namespace zq
