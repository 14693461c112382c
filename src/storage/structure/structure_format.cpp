/*
 * Translates the table list and the field arrays between their resource bytes and the structs in
 * memory. Decoders and encoders go through the same layout in the same order, so a change to one
 * needs the same change in the other. The decoders compare a count with its limit and with the
 * bytes that remain before they read any entry. The patchers instead overwrite a few words of an
 * existing resource at fixed offsets, which must agree with that layout. Nothing here touches
 * files or globals.
 */
#include "storage/structure/structure_format.h"

#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

constexpr size_t kMainWindowOffset = 36;
constexpr size_t kThermometerLookOffset = 56;
constexpr size_t kSortsUserNamesOffset = 70;
constexpr size_t kTableListHeaderSize = 78;
constexpr size_t kTableAccessSize = 14;

constexpr size_t kFixedDataSizeOffset = 22;
constexpr size_t kFieldArrayHeaderSize = 30;
constexpr size_t kFieldDescriptorSize = 66;
constexpr size_t kFieldNameSize = 32;
// Follows from the order in EncodeField: 32 bytes of name, type and filler make 34, and five words
// bring it to 44. The index number and the choice list then put the flags at 48.
constexpr size_t kIndexNumberOffset = 44;
constexpr size_t kFlagsOffset = 48;

FieldDescriptor DecodeField(ByteReader& in) {
  FieldDescriptor field;
  field.name = in.PTextField(kFieldNameSize);
  field.type = FieldType{in.U8()};
  in.Skip(1);
  field.alphaLength = in.I16();
  field.dataOffset = in.U16();
  field.relationOptions = in.I16();
  field.relatedTable = in.I16();
  field.relatedField = in.I16();
  field.indexNumber = in.I16();
  field.choiceList = in.I16();
  field.flags = in.U16();
  field.relationPathLength = in.I16();
  for (int16_t& level : field.relationPath) level = in.I16();
  field.displayFlags = in.U16();
  in.Skip(4);
  // For a subtable the flags word holds the resource id of its fields. It is moved out, so that no
  // id bits are taken for flags.
  if (field.type == FieldType::kSubtable) {
    field.subtableId = static_cast<int16_t>(std::exchange(field.flags, 0));
    field.relatedTable = field.relatedField = 0;  // a run-time slot
  }
  return field;
}

void EncodeField(ByteWriter& out, const FieldDescriptor& field, int dataOffset) {
  out.PTextField(field.name, kFieldNameSize);
  out.U8(static_cast<uint8_t>(field.type));
  out.Zeros(1);
  out.I16(field.alphaLength);
  out.U16(static_cast<uint16_t>(dataOffset));
  out.I16(field.relationOptions);
  out.I16(field.relatedTable);
  out.I16(field.relatedField);
  out.I16(field.indexNumber);
  out.I16(field.choiceList);
  // The reverse of the move in DecodeField: the same word takes the id or the flags, by type.
  out.U16(field.type == FieldType::kSubtable ? field.subtableId : field.flags);
  out.I16(field.relationPathLength);
  for (const int16_t level : field.relationPath) out.I16(level);
  out.U16(field.displayFlags);
  out.Zeros(4);
}

}  // namespace

std::optional<StructureTableList> DecodeStructureTableList(ByteSpan resource) {
  ByteReader in(resource, kNativeOrder);
  StructureTableList list;
  const int count = in.I16();
  list.options = in.U16();
  list.version = in.U8();
  // Another version may have another layout, so nothing after it is read and the table list stays
  // empty; the caller must look at the version. A resource that ended before this byte goes on to
  // fail below.
  if (in.Ok() && list.version != StructureTableList::kCurrentVersion) return list;
  in.Skip(2);
  list.hidesUserNames = in.Flag();
  in.Skip(1);
  list.tableMethodsEnabled = in.Flag();
  list.checkWord = in.U16();
  in.Seek(kMainWindowOffset);
  list.mainWindow = ReadRect(in);
  list.flushInterval = in.I32();
  list.structureGroup = in.I32();
  in.Seek(kThermometerLookOffset);
  list.thermometerLook = in.U8();
  in.Seek(kSortsUserNamesOffset);
  list.sortsUserNames = in.Flag();
  in.Seek(kTableListHeaderSize);
  if (count > kMaxTables || !in.Holds(count, kTableAccessSize)) return std::nullopt;
  for (int table = 1; table <= count; ++table) {
    // The braces matter: they fix the order of the five reads from left to right, which the
    // parentheses of a call would not.
    TableAccess& access = list.tables.Add({in.I16(), in.I16(), in.I16(), in.I16(), in.I16()});
    in.Skip(2);
    access.invisible = in.Flag();
    access.keepsDeletedHeaders = in.Flag();
  }
  return list;
}

Bytes EncodeStructureTableList(const StructureTableList& list) {
  ByteWriter out(kNativeOrder);
  out.I16(static_cast<int16_t>(list.tables.Count()));
  out.U16(list.options);
  out.U8(list.version);
  out.Zeros(2);
  out.Flag(list.hidesUserNames);
  out.Zeros(1);
  out.Flag(list.tableMethodsEnabled);
  out.U16(list.checkWord);
  // The gaps that the decoder seeks over are written as zeros.
  out.PadTo(kMainWindowOffset);
  WriteRect(out, list.mainWindow);
  out.I32(list.flushInterval);
  out.I32(list.structureGroup);
  out.PadTo(kThermometerLookOffset);
  out.U8(list.thermometerLook);
  out.PadTo(kSortsUserNamesOffset);
  out.Flag(list.sortsUserNames);
  out.PadTo(kTableListHeaderSize);
  for (const TableAccess& access : list.tables) {
    for (const int16_t word : {access.fieldArrayId, access.readGroup, access.modifyGroup,
                               access.addGroup, access.deleteGroup}) {
      out.I16(word);
    }
    out.Zeros(2);
    out.Flag(access.invisible);
    out.Flag(access.keepsDeletedHeaders);
  }
  return out.Finish();
}

std::optional<FieldArray> DecodeFieldArray(ByteSpan resource) {
  ByteReader in(resource, kNativeOrder);
  FieldArray fields;
  const int count = in.I16();
  fields.methodId = in.I16();
  fields.formListId = in.I16();
  // The two flags and the fixed data size in the header are passed over; EncodeFieldArray works
  // them out anew from the fields.
  in.Seek(kFieldArrayHeaderSize);
  if (count > kMaxFields || !in.Holds(count, kFieldDescriptorSize)) return std::nullopt;
  for (int field = 1; field <= count; ++field) fields.Add(DecodeField(in));
  return fields;
}

Bytes EncodeFieldArray(const FieldArray& fields) {
  ByteWriter out(kNativeOrder);
  out.I16(static_cast<int16_t>(fields.Count()));
  out.I16(fields.methodId);
  out.I16(fields.formListId);
  out.Zeros(2);
  out.Flag(std::ranges::any_of(fields, IsVariableType, &FieldDescriptor::type));
  out.Flag(std::ranges::any_of(fields, &FieldDescriptor::IsSubtable));
  out.PadTo(kFieldArrayHeaderSize);
  int offset = 0;
  for (const FieldDescriptor& field : fields) {
    // The offset written is the running sum, not field.dataOffset, which stays as it was in
    // `fields`.
    EncodeField(out, field, offset);
    const bool isAlpha = field.type == FieldType::kAlpha;
    // An alpha takes its length and one more byte, rounded up to even: lengths 4 and 5 both take
    // 6, so a field after either starts 6 further on.
    offset += isAlpha ? (field.alphaLength + 2) & ~1 : FixedWidthOf(field.type);
  }
  // The total is known only after the last field, so it replaces zeros that PadTo left in the
  // header.
  out.Patch<uint16_t>(kFixedDataSizeOffset, static_cast<uint16_t>(offset));
  return out.Finish();
}

void PatchMainWindow(MutableByteSpan resource, const Rect& window) {
  ByteWriter out(kNativeOrder);
  WriteRect(out, window);
  // A resource shorter than the header is left as it is, and the caller is not told.
  if (resource.size() < kTableListHeaderSize) return;
  std::ranges::copy(out.View(), resource.begin() + kMainWindowOffset);
}

bool PatchFieldIndexes(MutableByteSpan resource, const FieldArray& fields) {
  if (resource.size() < kFieldArrayHeaderSize + kFieldDescriptorSize * fields.Count()) return false;
  bool changed = false;
  const auto patch = [&changed](uint8_t* place, uint16_t word) {
    // Compared before it is stored, and gathered with |= so that a later equal word does not hide
    // an earlier change. The caller skips the file write when nothing differed.
    changed |= LoadInteger<uint16_t>(place, kNativeOrder) != word;
    StoreInteger<uint16_t>(place, word, kNativeOrder);
  };
  uint8_t* descriptor = resource.data() + kFieldArrayHeaderSize;
  for (const FieldDescriptor& field : fields) {
    // A subtable's word at the flags offset is its resource id, and storing flags there would cut
    // it off from its fields. The step to the next descriptor is still taken.
    if (!field.IsSubtable()) {
      patch(descriptor + kIndexNumberOffset, field.indexNumber);
      patch(descriptor + kFlagsOffset, field.flags);
    }
    descriptor += kFieldDescriptorSize;
  }
  return changed;
}

}  // namespace zq
