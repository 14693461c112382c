#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_area.h"
#include "platform/memory/bytes.h"

// What linked objects show, read again from the host: the runs of texts that show host fields
// (or the value of a stored expression), pictures bound to a picture or BLOB field, and objects
// that show another area's published item.
//
// A text's link keeps in its first part its source (the text of an expression, or its stored
// form for hosts that have one) and in its second its format; its spare word holds the date
// format in its high byte and the time format in its low one.

namespace zq {

// The area's change bit for texts whose links were rebuilt.
inline constexpr uint32_t kChangedLinkedTexts = 0x400000;
inline constexpr int16_t kSourceTextTable = -3;    // a link whose source is an expression
inline constexpr int16_t kStoredSourceField = -1;  // ... kept in the host's stored form

// What a link shows while the area shows field names: its reference between the value
// brackets, with ";" and its format when it has one.
std::string BuildFieldReferenceText(const ChartArea& area, const FieldTextRecord& link);
// What it shows while the area shows values: the value formatted by the host; a single space
// for an empty value.
std::string GetFieldValueText(const ChartArea& area, const FieldTextRecord& link);

// Rebuilds the linked texts and reloads the linked pictures of the list (groups entered); true
// when anything changed.
bool RefreshLinkedData(ChartArea& area, bool redraw, ObjectList& list);
// Reloads a linked picture from its field.
bool RefreshLinkedPicture(ChartArea& area, bool redraw, DrawObject& object);
// The object shows the new picture (none for a picture with an empty frame) in its place. A
// picture stretched into its object keeps its scale: the object grows or shrinks about its
// top-left corner by the change of the frame (from its own size on screen when it had none).
void ReplaceObjectPicture(ChartArea& area, std::optional<Bytes> picture, DrawObject& object);
// A chart showing a published item takes the item's new table text as its series, categories and
// names; the chart engine, which reads such texts, installs it at start-up. Without it such a
// link is dropped as one whose data does not fit.
using LinkedChartDataProcedure = Error (*)(ChartArea& area, ByteSpan text, DrawObject& chart);
inline LinkedChartDataProcedure gReplaceLinkedChartData = nullptr;

// Asks the host for the data of every object showing a published item (groups entered): new
// data replaces what the object shows; a link whose data is gone or does not fit is dropped.
// True when any object changed.
bool RefreshLinkedObjects(ChartArea& area, ObjectList& list);

// Characters start to end of the text object become a link showing the link's reference, as one
// undoable text change; the area's links go to the host again.
bool LinkTextObjectToField(ChartArea& area, int start, int end, FieldTextRecord link,
                           DrawObject& object);
// The link that a typed text stands for: a field that the host knows by that name, else the
// text as an expression (in the host's stored form when the host has one). None for a table the
// host knows without such a field.
// A link to the field at the edited text's selection; refused for picture and BLOB fields.
bool InsertFieldIntoEditedText(ChartArea& area, int16_t table, int16_t field);

std::optional<FieldTextRecord> NewTextRecordFromText(const ChartArea& area, std::string_view text);
// The selected characters of the edited text (1 to 253, none of them linked) become a link to the
// field they name; false when they name none.
bool LinkSelectedTextToField(ChartArea& area);
// The linked texts of the selection (groups entered), or the text being typed in, show their
// fields in the format; true when any text changed.
bool ApplyFieldFormatToSelection(ChartArea& area, std::string_view format, int16_t dateFormat,
                                 int16_t timeFormat);
// Every linked object shows its field's name, or its value, from now on and is drawn again.
void SetFieldsShowNames(ChartArea& area, bool names);

// A new object showing the field: a picture object for a picture field (7 for the area's own
// field), else a text object whose whole text is the field's link.
inline constexpr Error kErrOwnFieldPicture{7};
inline constexpr Error kErrNoFieldType{-1};  // the host gave the field no type
[[nodiscard]] Error NewFieldObject(ChartArea& area, int16_t table, int16_t field,
                                   std::unique_ptr<DrawObject>& out);
[[nodiscard]] Error NewPictureFieldObject(ChartArea& area, int16_t table, int16_t field,
                                          std::unique_ptr<DrawObject>& out);

}  // namespace zq
