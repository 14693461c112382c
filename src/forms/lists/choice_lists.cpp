/*
 * Keeps the structure's choice lists: a table of names and ids, and for each list a resource that
 * holds its items. The table is read from its handle at each lookup, and a change is made on a
 * copy that is then written back whole. Items form chains that nest, read and written by a pair of
 * recursive functions that must agree on every field and its order. Positions in the table count
 * from 1, and 0 stands for no entry.
 */
#include "forms/lists/choice_lists.h"

#include <algorithm>

#include "foundation/memory/handles.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/text_compare.h"
#include "language/values/value_stream.h"
#include "platform/resources/resources.h"
#include "storage/access/data_access.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr size_t kNameFieldSize = 32;
constexpr size_t kEntrySize = kNameFieldSize + 2;
constexpr size_t kRenamedLength = 30;
constexpr size_t kItemTextFieldSize = 36;
constexpr size_t kLoadedTextLength = 31;

struct TableEntry {
  Str31 name;
  ResourceId id;
};

struct ChoiceListTable {
  uint32_t stamp = 0;
  std::vector<TableEntry> entries;
};

// A count that the resource cannot hold is cut to the entries that are there.
ChoiceListTable ReadTable() {
  ByteReader in(StructureInUse().choiceListTable.Span(), kNativeOrder);
  const size_t count = in.U16();
  ChoiceListTable table;
  table.stamp = in.U32();
  while (table.entries.size() < count && in.Remaining() >= kEntrySize) {
    table.entries.push_back({in.PTextField(kNameFieldSize), in.I16()});
  }
  return table;
}

Error UpdateStructure() {
  if (const Error error = UpdateResourceFile(StructureInUse().structureResFile)) return error;
  return FlushDatabaseVolumes();
}

// The table's size with a count of entries: they, the count, the stamp and 4 bytes of zeros.
constexpr int64_t TableSize(size_t count) { return int64_t(kEntrySize * count + 10); }

// Writes the whole table with the stamp one higher, so each write can be told from the last. Three
// entries take 2 + 4 + 3 * 34 + 4 = 112 bytes, as TableSize has it. The handle gets its new size
// before the copy, and nothing is copied if that fails.
Error WriteTable(const ChoiceListTable& table) {
  ByteWriter out(kNativeOrder);
  out.U16(uint16_t(table.entries.size()));
  out.U32(table.stamp + 1);
  for (const TableEntry& entry : table.entries) {
    out.PTextField(entry.name, kNameFieldSize);
    out.I16(entry.id);
  }
  out.Zeros(4);
  if (const Error error = SetHandleSizeChecked(StructureInUse().choiceListTable, out.Position()))
    return error;
  std::copy(out.View().begin(), out.View().end(), StructureInUse().choiceListTable.Data());
  if (const Error error = MarkResourceChanged(StructureInUse().choiceListTable)) return error;
  return UpdateStructure();
}

template <class Test>
int FindEntry(Test test) {
  const std::vector<TableEntry> entries = ReadTable().entries;
  const auto found = std::find_if(entries.begin(), entries.end(), test);
  return found == entries.end() ? 0 : int(found - entries.begin()) + 1;
}

// Takes the result of FindEntry as it is: the 0 of a failed search gives nothing here.
std::optional<TableEntry> EntryAt(int index) {
  const std::vector<TableEntry> entries = ReadTable().entries;
  if (index < 1 || size_t(index) > entries.size()) return std::nullopt;
  return entries[index - 1];
}

Result<RawHandle> GetStoredList(ResourceId id) {
  const ScopedResourceFile structure(StructureInUse().structureResFile);
  return GetResourceOrError(kChoiceListType, id);
}

// The items before a stream error stay in the chain; the one whose record is cut short does not.
Error ReadChain(ByteReader& in, ListItemChain& chain, int depth) {
  // The outermost chain has depth 1. The limit keeps a damaged stream from nesting without end.
  if (depth > kMaxChoiceListDepth) return kErrBadValueStream;
  // A word other than 0 goes before each item, and a 0 closes the chain.
  while (in.U16() != 0) {
    auto item = std::make_shared<ListItem>();
    item->icon = in.U32();
    item->reference = in.I32();
    // The kind is the low half of the reference and has no field of its own in the stream: a
    // reference of 0x00020005 gives kind 5.
    item->kind = uint16_t(item->reference);
    item->style = in.U8();
    item->editable = in.Flag();
    item->text = in.PTextField(kItemTextFieldSize).substr(0, kLoadedTextLength);
    const bool hasChildren = in.Flag();
    in.Skip(3);
    if (!in.Ok()) break;
    // The item joins the chain before its children are read, so those read before an error are
    // kept with it.
    chain.push_back(item);
    if (!hasChildren) continue;
    if (const Error error = ReadChain(in, item->ownChildren, depth + 1)) return error;
  }
  return in.Ok() ? kNoErr : kErrBadValueStream;
}

// Mirrors ReadChain: an item's children follow its record directly, ahead of its next sibling. An
// empty chain is just the closing 0.
Error WriteChain(ByteWriter& out, const ListItemChain& chain, int depth) {
  if (depth > kMaxChoiceListDepth) return kErrBadValueStream;
  for (const ListItemPtr& item : chain) {
    out.U16(1);
    out.U32(item->icon);
    out.I32(item->reference);
    out.U8(item->style);
    out.Flag(item->editable);
    out.PTextField(item->text, kItemTextFieldSize);
    out.Flag(item->HasChildren());
    out.Zeros(3);
    if (!item->HasChildren()) continue;
    if (const Error error = WriteChain(out, item->Children(), depth + 1)) return error;
  }
  out.U16(0);
  return kNoErr;
}

}  // namespace

int FindChoiceListById(ResourceId id) {
  return FindEntry([&](const TableEntry& entry) { return entry.id == id; });
}

int FindChoiceListByName(std::string_view name) {
  return FindEntry([pattern = Str31(name)](const TableEntry& entry) {
    return CompareTextWildcard(entry.name, pattern) == TextOrder::kEqual;
  });
}

ResourceId ChoiceListIdByName(std::string_view name) {
  const std::optional<TableEntry> entry = EntryAt(FindChoiceListByName(name));
  // A name that is not in the table gives the unknown id, not 0.
  return entry ? entry->id : kUnknownChoiceList;
}

Str31 ChoiceListName(int index) {
  const std::optional<TableEntry> entry = EntryAt(index);
  return entry ? entry->name : Str31();
}

StoredChoiceList ChoiceListAt(int index) {
  const std::optional<TableEntry> entry = EntryAt(index);
  if (!entry) return {};
  // An entry whose resource cannot be read still gives its id and name, with null data.
  return {entry->id, entry->name, GetStoredList(entry->id).ValueOr(nullptr)};
}

// A name takes precedence over the id. By id the data is fetched even when the table has no such
// entry, and the name is then empty.
StoredChoiceList ChoiceListEntry(std::string_view name, ResourceId id) {
  if (!name.empty()) return ChoiceListAt(FindChoiceListByName(name));
  return {id, ChoiceListName(FindChoiceListById(id)), GetStoredList(id).ValueOr(nullptr)};
}

// The table is asked first. Only for a list it does not have are the open resource files searched,
// so this also finds lists from outside the structure.
StoredChoiceList ChoiceListResource(std::string_view name, ResourceId id) {
  const int index = name.empty() ? FindChoiceListById(id) : FindChoiceListByName(name);
  if (index != 0) return ChoiceListAt(index);
  const RawHandle data = name.empty() ? TbxGetResource(kChoiceListType, id)
                                      : TbxGetNamedResource(kChoiceListType, name);
  if (!data) return {};
  const ResourceInfo info = TbxGetResInfo(data);
  return {info.id, info.name, data};
}

// Returns the id that the list really got, which may not be the one asked for.
Result<ResourceId> SaveChoiceList(ByteSpan data, std::string_view name, ResourceId id,
                                  FourCC type) {
  if (!StructureInUse().choiceListTable) return kErrResFileNotOpen;
  const ScopedResourceFile structure(StructureInUse().structureResFile);
  ChoiceListTable table = ReadTable();
  // The room comes first, so that a full memory leaves no resource without its entry.
  if (const Error error = SetHandleSizeChecked(StructureInUse().choiceListTable,
                                               TableSize(table.entries.size() + 1)))
    return error;
  // The wanted id is kept only if it is a real one and no resource of the type has it yet.
  if (id == 0 || id == kUnknownChoiceList || GetResource(type, id)) id = UniqueResourceID(type);
  // Forms take 0 for no list at all.
  while (id == 0 || GetResource(type, id) || FindChoiceListById(id)) id = ResourceId(id + 1);
  // The resource goes in before its entry, so a failure here adds no entry without data. The room
  // already made does no harm, because ReadTable stops at the stored count.
  if (const Error error = AddStructureResource(type, id, data)) return error;
  table.entries.push_back({name, id});
  if (const Error error = WriteTable(table)) return error;
  return id;
}

Error DeleteChoiceList(ResourceId id) {
  const int index = FindChoiceListById(id);
  if (index == 0) return kErrResNotFound;
  const ScopedResourceFile structure(StructureInUse().structureResFile);
  // Looks in the structure's file alone, so a list with the same id in another file stays. If the
  // resource is gone already, the entry is still removed.
  if (const RawHandle data = Get1Resource(kChoiceListType, id)) {
    if (const Error error = RemoveResource(data)) return error;
    // Removing a resource takes it out of the file but does not free its handle.
    DisposeHandleIfAny(data);
  }
  ChoiceListTable table = ReadTable();
  table.entries.erase(table.entries.begin() + index - 1);
  return WriteTable(table);
}

// Changes the table only, where the name is cut to 30 characters; the list's resource is not
// touched.
Error RenameChoiceList(std::string_view name, ResourceId id) {
  const int index = FindChoiceListById(id);
  if (index == 0) return kErrResNotFound;
  ChoiceListTable table = ReadTable();
  table.entries[index - 1].name = name.substr(0, kRenamedLength);
  return WriteTable(table);
}

// For a caller that has changed the data in the handle itself: without the mark the update would
// not write it.
Error StoreChoiceListData(RawHandle resource) {
  if (const Error error = MarkResourceChanged(resource)) return error;
  return UpdateStructure();
}

Error LoadChoiceListIntoList(ResourceId id, ListObject& list, ListSettings settings) {
  // The old items go first, so a list whose resource cannot be read ends up empty.
  ClearListItems(list);
  const Result<RawHandle> data = GetStoredList(id);
  if (!data) return data.GetError();
  // List data is big-endian, while the table is in the machine's native order.
  ByteReader in(data->Span(), ByteOrder::kBig);
  return ReadListSettingsAndItems(in, list, settings);
}

Error WriteChoiceList(ResourceId id, const ListObject& list) {
  ByteWriter out(ByteOrder::kBig);
  // The list is written out in full before the resource is touched, so a chain nested too deep
  // leaves the stored list as it was.
  if (const Error error = WriteListSettingsAndItems(out, list)) return error;
  if (const Error error = AddStructureResource(kChoiceListType, id, out.View())) return error;
  return UpdateStructure();
}

// The header: 32 bytes unused, the node icon, 0xFF, whether the rows may be edited, the least row
// height and 4 bytes of zeros.
Error ReadListSettingsAndItems(ByteReader& in, ListObject& list, ListSettings settings) {
  in.Skip(kNameFieldSize);
  const IconRef nodeIcon = in.U32();
  in.Skip(1);
  const bool editingAllowed = in.Flag();
  const int minRowHeight = in.I16();
  in.Skip(4);
  // The header is read into locals and checked first, so one that is cut short changes nothing in
  // the list.
  if (!in.Ok()) return kErrBadValueStream;

  list.nodeIcon = nodeIcon;
  list.minRowHeight = minRowHeight;
  list.iconStyle = false;
  // Other callers keep the list's own setting; the flag is read all the same, to reach the fields
  // after it.
  if (settings == ListSettings::kLoad) list.editingAllowed = editingAllowed;
  return ReadChoiceListItems(in, list.items);
}

Error WriteListSettingsAndItems(ByteWriter& out, const ListObject& list) {
  out.Zeros(kNameFieldSize);
  out.U32(list.nodeIcon);
  out.U8(0xFF);
  out.Flag(list.editingAllowed);
  out.I16(int16_t(list.minRowHeight));
  out.Zeros(4);
  return WriteChoiceListItems(out, list.items);
}

// Adds to the chain without emptying it, so a caller that wants only the stream's items passes an
// empty one.
Error ReadChoiceListItems(ByteReader& stream, ListItemChain& chain) {
  return ReadChain(stream, chain, 1);
}

Error WriteChoiceListItems(ByteWriter& stream, const ListItemChain& chain) {
  return WriteChain(stream, chain, 1);
}

}  // namespace zq
