/*
 * Turns the objects of a form into one flattened byte stream and back. Both directions follow the
 * same shape: a version, the last page number, then for each page from 1 a list of objects closed
 * by an end code, where a group is followed by a list of its own members. The readers share one
 * ByteReader, whose failure ends the loops and makes ReadFlatPages drop what was read. The writers
 * narrow numbers without looking, so WriteFlatForm tests the whole form before it writes the first
 * byte.
 */
#include "forms/format/flat_form.h"

#include "forms/format/form_object.h"
#include "forms/format/stored_fields.h"
#include "foundation/text/text_compare.h"
#include "platform/graphics/geometry_codec.h"

// Each writer stands below its reader and is its exact inverse.

namespace zq {
namespace {

using Type = FormObjectType;

constexpr uint8_t kFlatFormVersion = 13;
// Reading never compares with this value: a list ends because NewObjectRecord makes nothing for
// it. So 0 must not become a type of object.
constexpr uint8_t kEndOfList = 0;
constexpr int kDeepestGroup = 64;
constexpr int16_t kTipMarker = -2;
constexpr uint32_t kNoFrameMark = 0x01020304;  // in place of a pen pattern's first half
constexpr size_t kVariableNameFieldSize = 12;
constexpr size_t kInputFormFieldSize = 16;
constexpr size_t kListFormFieldSize = 18;

// The layout has no flags for a variable. Unless its kind decides, these two bytes of the name's
// field have always stood in for them.
constexpr size_t kEnterableByte = 4;
// Both offsets count from the length byte of the name, so byte 4 holds the fourth character of a
// name that is long enough, and byte 5 the fifth.
constexpr size_t kTabStopByte = 5;

// A field's or variable's justification has a byte.
bool JustificationFitsAByte(ObjectJustification justification) {
  // A value outside the byte would come back as another one: -1 would be stored as 255.
  const int16_t value = static_cast<int16_t>(justification);
  return value >= 0 && value <= UINT8_MAX;
}

uint8_t JustificationByte(ObjectJustification justification) {
  return static_cast<uint8_t>(justification);
}

void ReadShape(ByteReader& reader, ShapeRecord& shape) {
  shape.pen.width = reader.I16();
  shape.pen.height = reader.I16();
  shape.pen.filled = reader.Flag();
  shape.pen.thickLineComment = reader.Flag();
  shape.pen.fillPattern = ReadPattern(reader);
  // A copy of the reader looks ahead, so the pattern is still read whole below. The mark counts in
  // either byte order.
  const uint32_t mark = ByteReader(reader).U32();
  shape.pen.framed = mark != kNoFrameMark && mark != SwapBytes(kNoFrameMark);
  shape.pen.penPattern = ReadPattern(reader);
  ReadColourNumbers(reader, shape.foreColor, shape.backColor);
  // Only a grid has these two words. Reading them for another shape would swallow the start of the
  // next object.
  if (shape.type != Type::kGrid) return;
  shape.gridRows = reader.I16();
  shape.gridColumns = reader.I16();
}

void WriteShape(ByteWriter& writer, const ShapeRecord& shape) {
  writer.I16(shape.pen.width);
  writer.I16(shape.pen.height);
  writer.Flag(shape.pen.filled);
  writer.Flag(shape.pen.thickLineComment);
  writer.Append(shape.pen.fillPattern);
  // The pattern goes out first and the mark is then laid over its first four bytes, so the block
  // has the same length with or without a frame.
  const size_t penPatternAt = writer.Position();
  writer.Append(shape.pen.penPattern);
  if (!shape.pen.framed) writer.Patch<uint32_t>(penPatternAt, kNoFrameMark);
  WriteColourNumbers(writer, shape.foreColor, shape.backColor);
  if (shape.type != Type::kGrid) return;
  writer.I16(shape.gridRows);
  writer.I16(shape.gridColumns);
}

void ReadFaceFontSize(ByteReader& reader, FontSpec& style) {
  style.face = reader.U8();
  reader.Skip(1);
  style.font = reader.I16();
  style.size = reader.I16();
}

void WriteFaceFontSize(ByteWriter& writer, const FontSpec& style) {
  writer.U8(style.face);
  writer.Zeros(1);
  writer.I16(style.font);
  writer.I16(style.size);
}

void ReadText(ByteReader& reader, TextRecord& text) {
  text.backPattern = ReadPattern(reader);
  ReadFaceFontSize(reader, text.style);
  text.style.justification = ObjectJustification(reader.I16());
  ReadColourNumbers(reader, text.foreColor, text.backColor);
  text.text = reader.Text(reader.I16());
}

void WriteText(ByteWriter& writer, const TextRecord& text) {
  // The length is a signed word. Without the cut, 40000 characters would be announced as -25536.
  const std::string_view characters = std::string_view(text.text).substr(0, INT16_MAX);
  // The layout has no byte for `opaque`, so a text that is not opaque gets the white pattern in
  // place of its own.
  writer.Append(text.opaque ? text.backPattern : kWhitePattern);
  WriteFaceFontSize(writer, text.style);
  writer.I16(static_cast<int16_t>(text.style.justification));
  WriteColourNumbers(writer, text.foreColor, text.backColor);
  writer.I16(static_cast<int16_t>(characters.size()));
  writer.Text(characters);
}

// The end of a field's or variable's block. The caller must have read `reducedDefaultEvents`
// before, because the event mask, which is not stored, is derived from it here.
void ReadDataTail(ByteReader& reader, DataObjectRecord& data) {
  data.text = reader.PText();
  reader.AlignEven();
  int16_t word = reader.I16();
  // The tip is optional in the data. The words -2, 7, 1 mean tip 7 and a display record to follow;
  // a first word of 0 or 1 means no tip and is itself the answer about the display record.
  if (word == kTipMarker) {
    data.tipNumber = reader.I16();
    word = reader.I16();
  }
  if (word != 0) data.displayRecord = ReadDisplayRecord(reader, DisplayRecordLayout::kFlat);
  data.eventMask = DefaultObjectEventMask(data.reducedDefaultEvents);
}

void WriteDataTail(ByteWriter& writer, const DataObjectRecord& data) {
  writer.PText(data.text);
  writer.AlignEven();
  // The marker is written even for tip number 0, so blocks written here all have the longer form.
  writer.I16(kTipMarker);
  writer.I16(data.tipNumber);
  writer.I16(data.displayRecord.has_value());
  if (data.displayRecord)
    WriteDisplayRecord(writer, *data.displayRecord, DisplayRecordLayout::kFlat);
}

void ReadField(ByteReader& reader, FieldObjectRecord& field) {
  ReadFaceFontSize(reader, field.style);
  field.fieldNumber = reader.I16();
  field.entryByteA = reader.U8();
  field.tableNumber = reader.U8();
  field.reducedDefaultEvents = reader.Flag();
  field.style.justification = ObjectJustification(reader.U8());
  // A field's byte is read as a flag and becomes 255 or 0, while a variable keeps the value of its
  // byte.
  field.entryByteB = reader.Flag() ? UINT8_MAX : 0;
  reader.Skip(1);
  ReadColourNumbers(reader, field.foreColor, field.backColor);
  field.methodId = reader.I16();
  ReadDataTail(reader, field);
  // Nothing in a field's block speaks of these two, so each field read is enterable and a tab
  // stop.
  field.enterable = field.tabStop = true;
}

void WriteField(ByteWriter& writer, const FieldObjectRecord& field) {
  WriteFaceFontSize(writer, field.style);
  writer.I16(field.fieldNumber);
  writer.U8(field.entryByteA);
  // The cast loses nothing, as FitsTheLayout has refused table numbers outside 0 to 255.
  writer.U8(static_cast<uint8_t>(field.tableNumber));
  writer.Flag(field.reducedDefaultEvents);
  writer.U8(JustificationByte(field.style.justification));
  writer.U8(field.entryByteB);
  writer.Zeros(1);
  WriteColourNumbers(writer, field.foreColor, field.backColor);
  writer.I16(field.methodId);
  WriteDataTail(writer, field);
}

void ReadVariable(ByteReader& reader, VariableObjectRecord& variable) {
  // The raw bytes of the name's field are kept aside through a copy of the reader, because two of
  // them are needed again as flags once the kind is known.
  const ByteSpan nameField = ByteReader(reader).Take(kVariableNameFieldSize);
  variable.varName = reader.PTextField(kVariableNameFieldSize);
  variable.style.font = reader.I16();
  variable.style.face = reader.U8();
  reader.Skip(1);
  const int size = reader.I16();
  variable.interprocess = size < 0;
  // A size of -12 means an interprocess variable of size 12. The sum is done in int, where -32768
  // has a positive counterpart, and that one is then held to 32767.
  variable.style.size = static_cast<int16_t>(std::min(std::abs(size), INT16_MAX));
  variable.entryByteA = reader.U8();
  variable.style.justification = ObjectJustification(reader.U8());
  ReadColourNumbers(reader, variable.foreColor, variable.backColor);
  variable.subKind = VariableObjectKind(reader.U8());
  variable.action = StandardAction(reader.U8());
  variable.methodId = reader.I16();
  variable.entryByteB = reader.U8();
  // This byte has the opposite sense to the one in a field's block: here 0 stands for the reduced
  // events. WriteVariable turns it round again.
  variable.reducedDefaultEvents = reader.U8() == 0;
  variable.key = ReadKeyEquivalent(reader);
  ReadDataTail(reader, variable);
  // The name's bytes are indexed below, which is allowed only once it is known that the block was
  // there in full.
  if (!reader.Ok()) return;

  using enum VariableObjectKind;
  variable.enterable =
      variable.Is(kEnterable, kPluginArea, kDialogEnterable) || nameField[kEnterableByte];
  variable.tabStop = variable.Is(kEnterable, kPluginArea) || nameField[kTabStopByte];
  // Needs the text from the tail and the `enterable` worked out just above, so it cannot move up.
  variable.mirrorFlag =
      variable.Is(kHierarchicalList) && variable.text == "!" && variable.enterable;
  // The chain of scrollable areas is not stored, so every variable read starts as a head with no
  // chain.
  variable.scrollHead = true;
}

void WriteVariable(ByteWriter& writer, const VariableObjectRecord& variable) {
  const size_t nameAt = writer.Position();
  writer.PTextField(variable.varName, kVariableNameFieldSize);
  // A flag is written only where the name leaves its byte free. "abc" takes bytes 0 to 3, so both
  // flags go in; "abcd" fills byte 4 with its last character, and only the tab stop is written.
  // The patches must follow the name, whose field covers these bytes.
  if (variable.varName.size() < kEnterableByte)
    writer.Patch<uint8_t>(nameAt + kEnterableByte, variable.enterable);
  if (variable.varName.size() < kTabStopByte)
    writer.Patch<uint8_t>(nameAt + kTabStopByte, variable.tabStop);
  writer.I16(variable.style.font);
  writer.U8(variable.style.face);
  writer.Zeros(1);
  const int16_t size = variable.style.size;
  // SizeFitsTheLayout has made sure that an interprocess size is above 0, since a 0 could not
  // carry the sign.
  writer.I16(variable.interprocess ? static_cast<int16_t>(-size) : size);
  writer.U8(variable.entryByteA);
  writer.U8(JustificationByte(variable.style.justification));
  WriteColourNumbers(writer, variable.foreColor, variable.backColor);
  writer.U8(static_cast<uint8_t>(variable.subKind));
  writer.U8(static_cast<uint8_t>(variable.action));
  writer.I16(variable.methodId);
  writer.U8(variable.entryByteB);
  writer.Flag(!variable.reducedDefaultEvents);
  WriteKeyEquivalent(writer, variable.key);
  WriteDataTail(writer, variable);
}

void ReadSubform(ByteReader& reader, SubformRecord& subform) {
  subform.flags = reader.U16();
  reader.Skip(2);
  subform.subtableRef = reader.I16();
  // The field includes the length byte, so 16 bytes hold at most 15 characters, and the 18 of the
  // next field at most 17.
  subform.inputFormName = reader.PTextField(kInputFormFieldSize);
  subform.listFormName = reader.PTextField(kListFormFieldSize);
}

void WriteSubform(ByteWriter& writer, const SubformRecord& subform) {
  writer.U16(subform.flags);
  writer.Zeros(2);
  writer.I16(subform.subtableRef);
  writer.PTextField(subform.inputFormName, kInputFormFieldSize);
  writer.PTextField(subform.listFormName, kListFormFieldSize);
}

// All of an object's block but a group's members.
void ReadFromFlat(ByteReader& reader, FormObjectRecord& object) {
  object.rect = ReadRect(reader);
  if (auto* shape = object.AsShape()) ReadShape(reader, *shape);
  if (auto* text = object.AsText()) ReadText(reader, *text);
  if (auto* field = object.AsField()) ReadField(reader, *field);
  if (auto* variable = object.AsVariable()) ReadVariable(reader, *variable);
  if (auto* picture = object.AsPicture()) picture->picture = ReadEmbeddedPicture(reader);
  if (auto* subform = object.AsSubform()) ReadSubform(reader, *subform);
  // A text of odd length would otherwise leave the next type byte at an odd place. The writer pads
  // at the same point.
  reader.AlignEven();
}

void WriteToFlat(ByteWriter& writer, const FormObjectRecord& object) {
  WriteRect(writer, object.rect);
  if (auto* shape = object.AsShape()) WriteShape(writer, *shape);
  if (auto* text = object.AsText()) WriteText(writer, *text);
  if (auto* field = object.AsField()) WriteField(writer, *field);
  if (auto* variable = object.AsVariable()) WriteVariable(writer, *variable);
  if (auto* picture = object.AsPicture()) WriteEmbeddedPicture(writer, picture->picture);
  if (auto* subform = object.AsSubform()) WriteSubform(writer, *subform);
  writer.AlignEven();
}

// Any code that is no type of this layout ends the list.
OwnedObjectRecords UnflattenFormObjects(ByteReader& reader, int depth) {
  OwnedObjectRecords objects;
  if (depth > kDeepestGroup) reader.Fail();
  while (reader.Ok()) {
    const Type type{reader.U8()};
    reader.Skip(1);
    // NewObjectRecord knows library pictures, but this layout does not, so their code has to be
    // singled out to end the list like any unknown one.
    auto object = type == Type::kLibraryPicture ? nullptr : NewObjectRecord(type);
    if (!object) break;
    ReadFromFlat(reader, *object);
    if (ObjectGroupRecord* group = object->AsGroup())
      group->children = UnflattenFormObjects(reader, depth + 1);
    objects.push_back(std::move(object));
  }
  return objects;
}

void WriteTypeByte(ByteWriter& writer, uint8_t type) {
  writer.U8(type);
  writer.Zeros(1);
}

// The number of objects from `first` to the head of the chain of scrollable areas that `first`
// begins, or 0 when it begins none. Only a group can hold that chain together.
size_t ChainExtent(FormObjectSpan objects) {
  const VariableObjectRecord* link = objects.front()->AsVariable();
  if (!link || !link->Is(VariableObjectKind::kScrollableArea) || link->scrollHead) return 0;
  for (size_t i = 1; i < objects.size(); ++i) {
    const VariableObjectRecord* area = objects[i]->AsVariable();
    if (!area || area->scrollChain != link) continue;
    if (area->scrollHead) return i + 1;
    link = area;
  }
  return 0;
}

void WriteFlatObjects(ByteWriter& writer, FormObjectSpan objects, bool inGroup) {
  while (!objects.empty()) {
    // Inside a group no chain is looked for. The group made here begins with the same chain, and
    // finding it again would recurse without end.
    if (const size_t extent = inGroup ? 0 : ChainExtent(objects)) {
      WriteTypeByte(writer, static_cast<uint8_t>(Type::kGroup));
      // The rectangle of the made group spans the first area and the head, not the objects between
      // them.
      WriteRect(writer, objects.front()->rect.Union(objects[extent - 1]->rect));
      WriteFlatObjects(writer, objects.first(extent), true);
      objects = objects.subspan(extent);
      continue;
    }
    const FormObjectRecord& object = *objects.front();
    objects = objects.subspan(1);
    // Skipped before the type byte is written, as that code would end the list for the reader.
    if (object.type == Type::kLibraryPicture) continue;
    WriteTypeByte(writer, static_cast<uint8_t>(object.type));
    WriteToFlat(writer, object);
    if (const ObjectGroupRecord* group = object.AsGroup())
      WriteFlatObjects(writer, ListOf(group->children), true);
  }
  // Each call closes its own list, so a group that ends a page is followed by two end codes: one
  // for its members, one for the page.
  WriteTypeByte(writer, kEndOfList);
}

// The sign of a variable's size stands for the interprocess flag: an interprocess variable needs a
// size above 0, and any other one of 0 or more.
bool SizeFitsTheLayout(const VariableObjectRecord& variable) {
  return variable.interprocess ? variable.style.size > 0 : variable.style.size >= 0;
}

// Tests what the writers take for granted, down through all groups. A table number of 300, for
// instance, would be cut to 44 and name another table. Colours matter only for the objects whose
// blocks store them.
bool FitsTheLayout(const FormObjectRecord* object) {
  const bool coloured = object->AsShape() || object->AsText() || object->AsData();
  if (coloured && !HaveColourNumbers(object->foreColor, object->backColor)) return false;
  if (const DataObjectRecord* data = object->AsData()) {
    if (!JustificationFitsAByte(data->style.justification)) return false;
  }
  const FieldObjectRecord* field = object->AsField();
  if (field && (field->tableNumber < 0 || field->tableNumber > UINT8_MAX)) return false;
  const VariableObjectRecord* variable = object->AsVariable();
  if (variable && !SizeFitsTheLayout(*variable)) return false;
  const ObjectGroupRecord* group = object->AsGroup();
  return !group || std::ranges::all_of(ListOf(group->children), FitsTheLayout);
}

void CollectVariables(FormObjectSpan objects, std::vector<const VariableObjectRecord*>& variables) {
  for (const FormObjectRecord* object : objects) {
    if (const VariableObjectRecord* variable = object->AsVariable()) variables.push_back(variable);
    if (const ObjectGroupRecord* group = object->AsGroup())
      CollectVariables(ListOf(group->children), variables);
  }
}

// The names are passed beside the records so that the same rule can be applied to whole names and
// to cut ones.
bool SameVariable(const VariableObjectRecord& a, std::string_view aName,
                  const VariableObjectRecord& b, std::string_view bName) {
  return a.interprocess == b.interprocess && CompareTextWildcard(aName, bName) == TextOrder::kEqual;
}

// The layout cuts a variable's name to the room of its field. Two variables that are not one
// would then be one: such a form is refused.
bool CutNamesStayApart(const FormRecord& form) {
  std::vector<const VariableObjectRecord*> variables;
  CollectVariables(form.AllObjects(), variables);
  const auto cut = [](const VariableObjectRecord* variable) {
    return variable->varName.View().substr(0, kVariableNameFieldSize - 1);
  };
  for (const VariableObjectRecord* longer : variables) {
    // A clash needs at least one name that is really cut, so shorter names are passed over as
    // `longer` but still serve as `other`. "InvoiceTotalA" and "InvoiceTotalB" both become
    // "InvoiceTota" and are refused; two objects of one variable are not.
    if (longer->varName.size() < kVariableNameFieldSize) continue;
    for (const VariableObjectRecord* other : variables) {
      if (SameVariable(*longer, cut(longer), *other, cut(other)) &&
          !SameVariable(*longer, longer->varName, *other, other->varName))
        return false;
    }
  }
  return true;
}

}  // namespace

Result<std::vector<OwnedObjectRecords>> ReadFlatPages(ByteSpan resource) {
  ByteReader reader(resource, kNativeOrder);
  if (reader.U8() != kFlatFormVersion) return kErrUnknownFormVersion;
  reader.Skip(1);
  const int lastPage = reader.I16();
  // Even an empty list takes a type byte and its padding. A last page of 3 thus needs 6 more
  // bytes, which is checked before the vector is sized by that number.
  constexpr size_t kEmptyListSize = 2;
  if (!reader.Holds(lastPage, kEmptyListSize)) return kErrEndOfFile;
  std::vector<OwnedObjectRecords> pages(lastPage + 1);
  for (int page = 1; page <= lastPage; ++page) pages[page] = UnflattenFormObjects(reader, 0);
  // One check serves all pages, as a failed reader stays failed and the remaining lists come out
  // empty.
  if (!reader.Ok()) return kErrEndOfFile;
  return pages;
}

Result<Bytes> WriteFlatForm(const FormRecord& form) {
  if (!std::ranges::all_of(form.AllObjects(), FitsTheLayout) || !CutNamesStayApart(form))
    return kErrFormNotFlat;
  ByteWriter writer(kNativeOrder);
  writer.U8(kFlatFormVersion);
  // The reader skips this second byte.
  writer.U8(kFlatFormVersion);
  // Objects of page 0 are stored only as part of other pages, so a form that has nothing else
  // still needs a page 1 to carry them.
  const int lastPage = std::max(form.LastPage(), form.OwnObjects(0).empty() ? 0 : 1);
  writer.I16(static_cast<int16_t>(lastPage));
  for (int page = 1; page <= lastPage; ++page)
    WriteFlatObjects(writer, GetFormPageObjects(form, page), false);
  return writer.Finish();
}

}  // namespace zq
