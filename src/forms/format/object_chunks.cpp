/*
 * Turns one form object into the bytes of its chunk and back. ReadFromChunk and WriteToChunk
 * handle the rectangle, then pick a routine by the record's type; fields and variables put their
 * own part between a shared head and tail, while shapes and groups use a common header. The values
 * carry no tags, so the order of calls is the layout: a reader and its writer must be changed
 * together. Values without a place in the record travel in the FormObject around it.
 */
#include "forms/format/object_chunks.h"

#include "forms/format/stored_fields.h"
#include "platform/graphics/geometry_codec.h"

// Chunks have grown at their end from version to version, so a reader takes each later field only
// while data remain. Each writer stands below its reader.

namespace zq {
namespace {

using Type = FormObjectType;

// Searched in both directions, so a type or an id must not occur twice. The order of rows is free,
// but each FormObjectType needs one: ObjectChunkId dereferences the row it finds without testing
// for the end.
constexpr std::pair<Type, FourCC> kObjectChunks[] = {
    {Type::kField, "FILD"_cc},          {Type::kVariable, "VAR "_cc},  {Type::kText, "TEXT"_cc},
    {Type::kGroupBox, "GRPB"_cc},       {Type::kPicture, "PICT"_cc},   {Type::kGrid, "GRID"_cc},
    {Type::kLibraryPicture, "SPIC"_cc}, {Type::kRectangle, "RECT"_cc}, {Type::kOval, "OVAL"_cc},
    {Type::kRoundRect, "RRCT"_cc},      {Type::kLine, "LINE"_cc},      {Type::kGroup, "GRUP"_cc},
    {Type::kSubform, "MULT"_cc},
};

constexpr uint8_t kEnterableBit = 0x01;
constexpr uint8_t kTabStopBit = 0x02;
constexpr uint8_t kDraggableBit = 0x04;
constexpr uint8_t kAcceptsDropBit = 0x08;

// Keeps the low 16 bits of the stored 32-bit number. WriteLook widens it with its sign, so -1 goes
// out as 0xFFFFFFFF and comes back as -1.
void ReadLook(ByteReader& reader, FormObjectRecord& record) {
  record.lookNumber = LookNumberFromStored(reader.U32());
  record.lookFrameKind = reader.I16();
}

void WriteLook(ByteWriter& writer, const FormObjectRecord& record) {
  writer.U32(LookNumberToStored(record.lookNumber));
  writer.I16(record.lookFrameKind);
}

// All that a shape or a group stores after its rectangle.
void ReadObjectHeader(ByteReader& reader, FormObjectRecord& record) {
  if (!reader.AtEnd()) record.name = reader.PText();
  // One test covers both the look number and the frame kind: a chunk may end before the pair but
  // not inside it.
  if (!reader.AtEnd()) ReadLook(reader, record);
  if (!reader.AtEnd()) record.resizeFlags = reader.U8();
}

void WriteObjectHeaderChunk(ByteWriter& writer, const FormObjectRecord& record) {
  writer.PText(record.name);
  WriteLook(writer, record);
  writer.U8(record.resizeFlags);
}

void ReadGrid(ByteReader& reader, ShapeRecord& grid) {
  ReadObjectHeader(reader, grid);
  // Rows and columns are required, although the header values before them are optional: a grid
  // chunk that ends within the header fails here.
  grid.gridRows = reader.I16();
  grid.gridColumns = reader.I16();
}

void WriteGrid(ByteWriter& writer, const ShapeRecord& grid) {
  WriteObjectHeaderChunk(writer, grid);
  writer.I16(grid.gridRows);
  writer.I16(grid.gridColumns);
}

void ReadText(ByteReader& reader, TextRecord& text) {
  text.backPattern = ReadPattern(reader);
  text.opaque = reader.Flag();
  text.text = reader.Text(reader.U32());
  if (!reader.AtEnd()) text.name = reader.PText();
  if (!reader.AtEnd()) text.resizeFlags = reader.U8();
  // The two colours count as one step, so a chunk that has the first must also have the second.
  if (!reader.AtEnd()) {
    text.foreColor = reader.I32();
    text.backColor = reader.I32();
  }
  if (!reader.AtEnd()) ReadLook(reader, text);
}

void WriteText(ByteWriter& writer, const TextRecord& text) {
  writer.Append(text.backPattern);
  writer.Flag(text.opaque);
  writer.U32(static_cast<uint32_t>(text.text.size()));
  writer.Text(text.text);
  writer.PText(text.name);
  writer.U8(text.resizeFlags);
  writer.I32(text.foreColor);
  writer.I32(text.backColor);
  WriteLook(writer, text);
}

void ReadPicture(ByteReader& reader, PictureRecord& picture) {
  // The chunk does not say which of the two layouts it holds; the type must already stand in the
  // record when reading starts.
  if (picture.type == Type::kPicture) {
    picture.picture = ReadEmbeddedPicture(reader);
  } else {
    picture.libraryNumber = reader.I16();
    picture.libraryName = reader.PText();
  }
  if (!reader.AtEnd()) picture.name = reader.PText();
  if (!reader.AtEnd()) picture.transparent = reader.Flag();
  if (!reader.AtEnd()) picture.resizeFlags = reader.U8();
  if (!reader.AtEnd()) picture.displayMode = PictureObjectMode(reader.U8());
  if (!reader.AtEnd()) ReadLook(reader, picture);
}

void WritePicture(ByteWriter& writer, const PictureRecord& picture) {
  if (picture.type == Type::kPicture) {
    WriteEmbeddedPicture(writer, picture.picture);
  } else {
    writer.I16(picture.libraryNumber);
    writer.PText(picture.libraryName);
  }
  writer.PText(picture.name);
  writer.Flag(picture.transparent);
  writer.U8(picture.resizeFlags);
  writer.U8(static_cast<uint8_t>(picture.displayMode));
  if (picture.type == Type::kPicture) WriteLook(writer, picture);
}

void ReadSubform(ByteReader& reader, FormObject& object) {
  SubformRecord& subform = *object.record->AsSubform();
  subform.name = reader.PText();
  ReadLook(reader, subform);
  subform.flags = reader.U16();
  subform.subtableRef = reader.I16();
  subform.listFormName = reader.PText();
  subform.inputFormName = reader.PText();
  // From here on the chunk may end; the values above are required, including the look, which is
  // optional for other objects.
  if (!reader.AtEnd()) subform.resizeFlags = reader.U8();
  if (!reader.AtEnd()) object.spareByte = reader.U8();
}

void WriteSubform(ByteWriter& writer, const FormObject& object) {
  const SubformRecord& subform = *object.record->AsSubform();
  writer.PText(subform.name);
  WriteLook(writer, subform);
  writer.U16(subform.flags);
  writer.I16(subform.subtableRef);
  writer.PText(subform.listFormName);
  writer.PText(subform.inputFormName);
  writer.U8(subform.resizeFlags);
  writer.U8(object.spareByte);
}

// What fields and variables store before their own part.
void ReadDataHead(ByteReader& reader, FormObject& object) {
  DataObjectRecord& data = *object.record->AsData();
  data.entryByteA = reader.U8();
  data.entryByteB = reader.U8();
  // Goes to the object, not to the record, and WriteDataHead puts it back in the same place.
  object.spareWord = reader.I16();
  data.tipNumber = reader.I16();
  data.methodId = reader.I16();
  data.text = reader.PText();
  // The text has a variable length, and what follows starts on an even offset. A text of four
  // characters takes five bytes with its length, so one pad byte follows if it began on an even
  // offset.
  reader.AlignEven();
}

void WriteDataHead(ByteWriter& writer, const FormObject& object) {
  const DataObjectRecord& data = *object.record->AsData();
  writer.U8(data.entryByteA);
  writer.U8(data.entryByteB);
  writer.I16(object.spareWord);
  writer.I16(data.tipNumber);
  writer.I16(data.methodId);
  writer.PText(data.text);
  writer.AlignEven();
}

// And what they store after it.
void ReadDataTail(ByteReader& reader, FormObject& object) {
  DataObjectRecord& data = *object.record->AsData();
  if (!reader.AtEnd()) ReadLook(reader, data);
  if (!reader.AtEnd()) data.name = reader.PText();
  // The mask is set even when the chunk has ended. The default then depends on
  // reducedDefaultEvents, so the caller must have read that flag before: the reduced mask lacks
  // events 1 and 3 of the full one.
  data.eventMask =
      reader.AtEnd() ? DefaultObjectEventMask(data.reducedDefaultEvents) : reader.U32();
  // A stored 0x03 makes the object enterable and a tab stop, but neither draggable nor open to
  // drops. If the byte is absent, the four switches keep the values the record came with.
  if (!reader.AtEnd()) {
    const uint8_t flags = reader.U8();
    data.enterable = flags & kEnterableBit;
    data.tabStop = flags & kTabStopBit;
    data.draggable = flags & kDraggableBit;
    data.acceptsDrop = flags & kAcceptsDropBit;
  }
  if (!reader.AtEnd()) data.resizeFlags = reader.U8();
  if (!reader.AtEnd()) object.wantsScrollBar = reader.Flag();
  if (!reader.AtEnd()) object.dialogExtra = reader.U32();
}

void WriteDataTail(ByteWriter& writer, const FormObject& object) {
  const DataObjectRecord& data = *object.record->AsData();
  WriteLook(writer, data);
  writer.PText(data.name);
  writer.U32(data.eventMask);
  writer.U8((data.enterable ? kEnterableBit : 0) | (data.tabStop ? kTabStopBit : 0) |
            (data.draggable ? kDraggableBit : 0) | (data.acceptsDrop ? kAcceptsDropBit : 0));
  writer.U8(data.resizeFlags);
  writer.Flag(object.wantsScrollBar);
  // A missing value is stored as 0, since the layout has no mark for absence; reading the chunk
  // again gives a value that is present and 0.
  writer.U32(object.dialogExtra.value_or(0));
}

void ReadField(ByteReader& reader, FormObject& object) {
  FieldObjectRecord& field = *object.record->AsField();
  ReadDataHead(reader, object);
  field.fieldNumber = reader.I16();
  field.tableNumber = reader.I16();
  // Must be read before ReadDataTail, which uses it to choose the event mask when none is stored.
  field.reducedDefaultEvents = reader.Flag();
  object.spareByte = reader.U8();
  ReadDataTail(reader, object);
}

void WriteField(ByteWriter& writer, const FormObject& object) {
  const FieldObjectRecord& field = *object.record->AsField();
  WriteDataHead(writer, object);
  writer.I16(field.fieldNumber);
  writer.I16(field.tableNumber);
  writer.Zeros(1);
  writer.U8(object.spareByte);
  WriteDataTail(writer, object);
}

// A direct reference has a 32-bit number after its first character.
Str31 ReadVariableName(ByteReader& reader) {
  // The size of the field includes the length byte, so 32 leaves room for the 31 characters of a
  // Str31.
  constexpr size_t kLargestField = 32;
  constexpr size_t kDirectReferenceLength = 5;
  const size_t fieldSize = reader.U8();
  if (fieldSize > kLargestField) reader.Fail();
  Str31 name = reader.PTextField(fieldSize);
  // Five characters that start with 1 or 7 are a marker and four bytes of a number, not text. Only
  // those four bytes depend on the byte order: 07 12 34 56 78 becomes 07 78 56 34 12 when the
  // orders differ. Ordinary names must stay as they are.
  const bool direct = name.size() == kDirectReferenceLength && (name[0] == 1 || name[0] == 7);
  if (direct && reader.Order() != kNativeOrder) std::reverse(name.begin() + 1, name.end());
  return name;
}

void ReadVariable(ByteReader& reader, FormObject& object) {
  VariableObjectRecord& variable = *object.record->AsVariable();
  // Single bytes are stored in pairs here; without skipping the second one, all later values would
  // be read one byte off.
  const auto paddedByte = [&reader] {
    const uint8_t value = reader.U8();
    reader.Skip(1);
    return value;
  };
  ReadDataHead(reader, object);
  variable.varName = ReadVariableName(reader);
  // The code fills 32 bits in the chunk but only its low eight are kept: 0x0000000F gives 15,
  // kDialogEnterable. A code that the enum does not list passes through unchanged.
  variable.subKind = VariableObjectKind(static_cast<uint8_t>(reader.U32()));
  variable.action = StandardAction(static_cast<uint8_t>(reader.U32()));
  variable.interprocess = paddedByte();
  object.spareByte = paddedByte();
  // The sense is the reverse of a field's flag: here 0 means reduced events. WriteVariable inverts
  // it again, and the value must be known before ReadDataTail runs.
  variable.reducedDefaultEvents = paddedByte() == 0;
  variable.key = ReadKeyEquivalent(reader);
  ReadDataTail(reader, object);
}

void WriteVariable(ByteWriter& writer, const FormObject& object) {
  const VariableObjectRecord& variable = *object.record->AsVariable();
  const auto paddedByte = [&writer](uint8_t value) {
    writer.U8(value);
    writer.Zeros(1);
  };
  WriteDataHead(writer, object);
  // Size of the name's field with its length byte: for a name of five characters this is 6,
  // followed by the length 5 and the characters.
  writer.U8(static_cast<uint8_t>(variable.varName.size() + 1));
  writer.PText(variable.varName);
  writer.U32(static_cast<uint8_t>(variable.subKind));
  writer.U32(static_cast<uint8_t>(variable.action));
  paddedByte(variable.interprocess);
  paddedByte(object.spareByte);
  paddedByte(!variable.reducedDefaultEvents);
  WriteKeyEquivalent(writer, variable.key);
  WriteDataTail(writer, object);
}

}  // namespace

FourCC ObjectChunkId(FormObjectType type) {
  return std::ranges::find(kObjectChunks, type, &std::pair<Type, FourCC>::first)->second;
}

// An id that belongs to no object, such as kDrawChunk, gives an empty result rather than a
// failure.
std::optional<FormObjectType> ObjectTypeOfChunk(FourCC id) {
  for (const auto& [type, chunkId] : kObjectChunks) {
    if (chunkId == id) return type;
  }
  return std::nullopt;
}

// The caller supplies a record whose type is set and whose class fits that type, because the
// results of AsText, AsField and their like are dereferenced untested.
void ReadFromChunk(ByteReader& reader, FormObject& object) {
  FormObjectRecord& record = *object.record;
  record.rect = ReadRect(reader);
  switch (record.type) {
    case Type::kField: return ReadField(reader, object);
    case Type::kVariable: return ReadVariable(reader, object);
    case Type::kText:
    case Type::kGroupBox: return ReadText(reader, *record.AsText());
    case Type::kPicture:
    case Type::kLibraryPicture: return ReadPicture(reader, *record.AsPicture());
    case Type::kSubform: return ReadSubform(reader, object);
    case Type::kGrid: return ReadGrid(reader, *record.AsShape());
    // Rectangles, ovals, round rectangles, lines and groups have nothing beyond the common header.
    default: return ReadObjectHeader(reader, record);
  }
}

// The cases must match those of ReadFromChunk, or a type would be written in one layout and read
// in another.
void WriteToChunk(ByteWriter& writer, const FormObject& object) {
  const FormObjectRecord& record = *object.record;
  WriteRect(writer, record.rect);
  switch (record.type) {
    case Type::kField: return WriteField(writer, object);
    case Type::kVariable: return WriteVariable(writer, object);
    case Type::kText:
    case Type::kGroupBox: return WriteText(writer, *record.AsText());
    case Type::kPicture:
    case Type::kLibraryPicture: return WritePicture(writer, *record.AsPicture());
    case Type::kSubform: return WriteSubform(writer, object);
    case Type::kGrid: return WriteGrid(writer, *record.AsShape());
    default: return WriteObjectHeaderChunk(writer, record);
  }
}

}  // namespace zq
