/*
 * Keeps resource names in memory, grouped by type, and moves them to and from a single resource of
 * the file. Load builds the groups, Set and Remove edit them by linear search, and Store writes
 * the whole list back as one block. Load, Store and Convert must agree on one layout: a group
 * count, then for each group its type, an entry count and entries of 34 bytes (a 2-byte id and the
 * name field).
 */
#include "platform/resources/resource_names.h"

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/flip_cursor.h"

namespace zq {
namespace {

constexpr size_t kNameFieldSize = 32;

}  // namespace

Result<ResourceNameList> ResourceNameList::Load(ResourceFile& file) {
  ResourceNameList list;
  ResourceReference* resource = file.Find(kType, kId);
  if (!resource) return list;
  if (Error error = file.Load(*resource)) return error;

  ByteReader reader(resource->data.Span(), kNativeOrder);
  for (int32_t groups = reader.I32(); groups > 0 && !reader.AtEnd(); --groups) {
    Group& group = list.groups_.emplace_back(Group{reader.U32()});
    for (int32_t entries = reader.I32(); entries > 0 && reader.Ok(); --entries) {
      // Braces evaluate from left to right, so the id is read before the name. An entry that the
      // data cut short fails the check below and is dropped.
      const Entry entry{reader.I16(), reader.PTextField(kNameFieldSize)};
      if (reader.Ok()) group.entries.push_back(entry);
    }
  }
  return list;
}

Error ResourceNameList::Store(ResourceFile& file) const {
  ByteWriter writer(kNativeOrder);
  writer.U32(groups_.size());
  for (const Group& group : groups_) {
    writer.U32(group.type);
    writer.U32(group.entries.size());
    for (const Entry& entry : group.entries) {
      writer.I16(entry.id);
      writer.PTextField(entry.name, kNameFieldSize);
    }
  }

  // Someone may hold the loaded list, so it keeps its handle.
  if (ResourceReference* resource = file.Find(kType, kId); resource && resource->data) {
    if (resource->halfConverted) return kErrResHalfConverted;
    // The range from 0 to INT32_MAX covers all the old data, so the list is replaced as a whole.
    if (Error error = TbxMunger(resource->data, 0, INT32_MAX, writer.View())) return error;
    return file.MarkChanged(*resource);
  }
  // The handle is owned here until Put succeeds, so an early return disposes of it; from then on
  // it is the file's.
  OwnedHandle data(TbxNewHandleFrom(writer.View()));
  if (!data) return kErrMemoryFull;
  if (Error error = file.Put(kType, kId, data.Get()).GetError()) return error;
  (void)data.Release();
  return kNoErr;
}

bool ResourceNameList::Convert(FlipDirection direction, MutableByteSpan data) {
  FlipCursor cursor(direction, data);
  cursor.Repeat(cursor.Long(), [&] {
    cursor.Repeat(cursor.Longs(2), [&] {
      cursor.Word();
      cursor.Skip(kNameFieldSize);
    });
  });
  return cursor.Ok();
}

// The span points into the group's vector and must not be kept across Set or Remove.
std::span<const ResourceNameList::Entry> ResourceNameList::OfType(FourCC type) const {
  const auto group = std::ranges::find(groups_, type, &Group::type);
  if (group == groups_.end()) return {};
  return group->entries;
}

Str31 ResourceNameList::NameOf(FourCC type, ResourceId id) const {
  const std::span<const Entry> entries = OfType(type);
  const auto entry = std::ranges::find(entries, id, &Entry::id);
  return entry == entries.end() ? Str31() : entry->name;
}

void ResourceNameList::Set(FourCC type, ResourceId id, std::string_view name) {
  auto group = std::ranges::find(groups_, type, &Group::type);
  if (group == groups_.end()) group = groups_.insert(group, Group{type});
  // Of several entries with the same id only the first is renamed, which is also the one NameOf
  // finds.
  auto entry = std::ranges::find(group->entries, id, &Entry::id);
  if (entry == group->entries.end())
    entry = group->entries.insert(group->entries.begin(), Entry{id});
  entry->name = name;
}

bool ResourceNameList::Remove(FourCC type, ResourceId id) {
  const auto group = std::ranges::find(groups_, type, &Group::type);
  return group != groups_.end() &&
         std::erase_if(group->entries, [id](const Entry& entry) { return entry.id == id; }) > 0;
}

}  // namespace zq
