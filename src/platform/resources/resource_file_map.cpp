// The stored structure of a resource file: its header and its type list.

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resource_file.h"
#include "platform/system/calendar.h"

namespace zq {
namespace {

constexpr FourCC kMagic = "DDUV"_cc;
// Read like kMagic and replaced by it in ReadMap.
constexpr FourCC kMagicToRewrite = "DDUW"_cc;
constexpr FourCC kOlderMagic = "DDUU"_cc;

constexpr size_t kHeaderSize = 36;
constexpr int32_t kTypeHeadSize = 6;
constexpr int32_t kReferenceSize = 20;
constexpr int32_t kOlderReferenceSize = 16;
// Lies above the byte that holds the attributes, so both share one word: 0x08 with a pending block
// is stored as 0x2008.
constexpr uint16_t kPendingBit = 0x2000;
constexpr uint32_t kUnknownTime = UINT32_MAX;

// The type list has its space in whole kilobytes, so that it seldom moves.
constexpr int32_t kTypeListStep = 1024;
// Rounds up: 2 and 1024 both give 1024, and 1025 gives 2048.
constexpr int32_t RoomForTypeList(int64_t size) {
  return static_cast<int32_t>((size + kTypeListStep - 1) / kTypeListStep * kTypeListStep);
}

constexpr bool IsKnownMagic(FourCC magic) {
  return magic == kMagic || magic == kMagicToRewrite || magic == kOlderMagic;
}

Bytes EncodeHeader(ByteOrder order, int32_t fileSize, int32_t tableOffset,
                   ResourceSpace::Extent typeList) {
  ByteWriter writer(order);
  writer.U32(kMagic);
  writer.I32(fileSize);
  writer.I32(typeList.offset);
  writer.I32(tableOffset);
  writer.I32(typeList.size);
  writer.PadTo(kHeaderSize);
  return writer.Finish();
}

std::unique_ptr<ResourceReference> ReadReference(ByteReader& reader, FourCC type, bool withTime) {
  auto resource = std::make_unique<ResourceReference>();
  resource->type = type;
  reader.Skip(4);
  // Braces evaluate from left to right, so the offset is read before the size, as WriteReference
  // puts them.
  resource->block = {reader.I32(), reader.I32()};
  const uint16_t attributes = reader.U16();
  resource->attributes = static_cast<uint8_t>(attributes);
  resource->pending = attributes & kPendingBit;
  resource->id = reader.I16();
  resource->modTime = withTime ? reader.U32() : kUnknownTime;
  // A time that the file does not give becomes the moment of reading.
  if (resource->modTime == kUnknownTime) resource->modTime = TbxGetDateTime();
  return resource;
}

// Has to match ReadReference field by field: 4 + 4 + 4 + 2 + 2 + 4 = 20 bytes, which is
// kReferenceSize.
void WriteReference(ByteWriter& writer, const ResourceReference& resource) {
  writer.Zeros(4);
  writer.I32(resource.block.offset);
  writer.I32(resource.block.size);
  writer.U16(resource.attributes | (resource.pending ? kPendingBit : 0));
  writer.I16(resource.id);
  writer.U32(resource.modTime);
}

}  // namespace

Error ResourceFile::Format(FileRef file, ByteOrder order) {
  // The first unit is left to the header; table, bitmap and type list follow without gaps.
  constexpr int32_t kTable = ResourceSpace::kUnitSize;
  constexpr int32_t kBitmap = kTable + ResourceSpace::kTableSize;
  constexpr int32_t kTypeList = kBitmap + ResourceSpace::kBitmapSize;
  constexpr int32_t kEnd = kTypeList + kTypeListStep;
  constexpr int32_t kUsedUnits = kEnd / ResourceSpace::kUnitSize;
  constexpr int32_t kEmptyListSize = 2;

  ByteWriter writer(order);
  writer.Append(EncodeHeader(order, kEnd, kTable, {kTypeList, kEmptyListSize}));
  writer.PadTo(kTable);
  writer.I32(kBitmap);
  writer.PadTo(kBitmap);
  // Marks the units before kEnd as used, lowest bit first: 21 units would give 0xFF, 0xFF and
  // 0x1F.
  writer.Append(Bytes(kUsedUnits / 8, 0xFF));
  writer.U8((1 << kUsedUnits % 8) - 1);
  writer.PadTo(kEnd + kEmptyListSize);
  return TbxWriteAt(file, 0, writer.View());
}

Error ResourceFile::ReadMap(Layout layout) {
  std::array<uint8_t, kHeaderSize> header;
  if (Error error = TbxReadAt(Ref(), 0, header)) return error;
  // The magic tells the byte order. If it is not a known one in native order, the file is taken as
  // big-endian, and the check below decides whether it is a resource file at all.
  const bool native = IsKnownMagic(LoadInteger<FourCC>(header.data(), kNativeOrder));
  order_ = native ? kNativeOrder : ByteOrder::kBig;

  ByteReader reader(header, order_);
  const FourCC magic = reader.U32();
  const int32_t fileSize = reader.I32();
  typeList_.offset = reader.I32();
  const int32_t tableOffset = reader.I32();
  if (!IsKnownMagic(magic)) return kErrNotAResourceFile;
  if (layout == Layout::kOlder && (magic != kOlderMagic || !native)) return kErrNotAResourceFile;
  if (layout == Layout::kCurrent && magic == kOlderMagic) return kErrResFileOlderLayout;

  if (space_.ReadTable(Ref(), order_, tableOffset, fileSize) || ReadTypeList(layout)) {
    return kErrResMapUnreadable;
  }
  // Noted with its rounded room, which is what WriteTypeList gives back when the list moves.
  space_.NoteInUse({typeList_.offset, RoomForTypeList(typeList_.size)});
  for (const ResourceTypeEntry& entry : types_) {
    for (const auto& resource : entry.references) space_.NoteInUse(resource->block);
  }
  // Makes the next Update store an older file in the current layout, with times and kMagic.
  mapChanged_ = layout == Layout::kOlder;

  if (magic == kMagicToRewrite) {
    StoreInteger<FourCC>(header.data(), kMagic, order_);
    IgnoreError(TbxWriteAt(Ref(), 0, std::span(header).first(4)));  // either reads the same
  }
  return kNoErr;
}

// The list's size is taken from the list itself, since the header's word for it may be wrong.
Error ResourceFile::ReadTypeList(Layout layout) {
  Bytes buffer;
  Error error = kNoErr;
  // Each call reads on where the last one ended, and typeList_.size grows along, so it ends as the
  // list's real length. One type with two references comes to 2 + 6 + 2 * 20 = 48 bytes.
  const auto readOn = [&](int32_t size) {
    buffer.resize(size);
    KeepFirstError(error, TbxReadAt(Ref(), int64_t{typeList_.offset} + typeList_.size, buffer));
    typeList_.size += size;
    return ByteReader(buffer, order_);
  };

  const bool withTimes = layout == Layout::kCurrent;
  const int typeCount = readOn(2).I16();
  if (typeCount < 0 || typeList_.offset < int32_t{kHeaderSize}) return kErrResMapUnreadable;
  for (int i = 0; i < typeCount && !error; ++i) {
    ByteReader head = readOn(kTypeHeadSize);
    const int count = head.I16();
    const FourCC type = head.U32();
    // Bounds the walk, so that wrong counts cannot keep it reading on and on.
    if (count < 0 || typeList_.size > ResourceSpace::kMaxFileSize) return kErrResMapUnreadable;

    ByteReader reader = readOn(count * (withTimes ? kReferenceSize : kOlderReferenceSize));
    ResourceTypeEntry& entry = types_.emplace_back(ResourceTypeEntry{type});
    while (!error && !reader.AtEnd()) {
      entry.references.push_back(ReadReference(reader, type, withTimes));
    }
  }
  return error;
}

Bytes ResourceFile::EncodeTypeList() const {
  ByteWriter writer(order_);
  // Put keeps both counts within 16 signed bits, so the casts lose nothing.
  writer.I16(static_cast<int16_t>(types_.size()));
  for (const ResourceTypeEntry& entry : types_) {
    writer.I16(static_cast<int16_t>(entry.references.size()));
    writer.U32(entry.type);
    for (const auto& resource : entry.references) WriteReference(writer, *resource);
  }
  return writer.Finish();
}

// A list that has to move is written to its new place before the old one is given up.
Error ResourceFile::WriteTypeList() {
  const Bytes list = EncodeTypeList();
  const ResourceSpace::Extent oldRoom{typeList_.offset, RoomForTypeList(typeList_.size)};
  ResourceSpace::Extent room{typeList_.offset, RoomForTypeList(list.size())};
  // Rooms are compared, not sizes: growing from 900 to 1000 bytes overwrites the list in place,
  // while 1000 to 1040 goes from 1024 to 2048 and moves it.
  const bool moves = room.size != oldRoom.size;
  if (moves) {
    const Result<int32_t> offset = space_.AllocateResFileSpace(room.size);
    if (!offset) return offset.GetError();
    room.offset = *offset;
  }
  Error error = TbxWriteAt(Ref(), room.offset, list);
  if (!error) typeList_ = {room.offset, static_cast<int32_t>(list.size())};
  // On failure the new room goes back, and typeList_ still names the old list.
  if (moves) KeepFirstError(error, space_.FreeResFileSpace(error ? room : oldRoom));
  return error;
}

Error ResourceFile::Update() {
  // Data come first because Write may change a block's place or size, which the type list then
  // records.
  if (Error error = WritePendingData()) return error;
  if (!mapChanged_ && !space_.HasChanges()) return kNoErr;

  if (Error error = WriteTypeList()) return error;
  // Built after WriteTypeList, which may move the list and take space, and so change the values
  // given here.
  const Bytes header = EncodeHeader(order_, space_.FileSize(), space_.TableOffset(), typeList_);
  if (Error error = TbxWriteAt(Ref(), 0, header)) return error;
  if (Error error = space_.WriteChanges()) return error;
  // Cleared only when everything is written, so after a failure the next Update writes the map
  // again.
  mapChanged_ = false;
  return kNoErr;
}

}  // namespace zq
