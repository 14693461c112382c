// Finding and loading the resources of the layer's files.

#include "platform/memory/byte_reader.h"
#include "platform/resources/resource_chain.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

using enum ResourceChain::Reach;
using Reach = ResourceChain::Reach;

// Lower ids are the layer's own.
constexpr ResourceId kFirstFreeId = 128;

// Leaves the error with the chain and gives the nil handle, so that a search can end in a single
// return.
RawHandle Fail(Error error) {
  IgnoreError(TheResourceChain().Report(error));
  return nullptr;
}

// The last step of the searches by id, name and index. With loading on, the data are read; with it
// off, a resource without a handle gets an empty one, which TbxLoadResource can fill later.
RawHandle Fetch(ResourceFile& file, ResourceReference& resource) {
  ResourceChain& chain = TheResourceChain();
  if (chain.loading) {
    // Has to be asked before Load fills the handle. The lock is set only by the load that brings
    // the data in, so a later search does not lock a handle again that its user has unlocked.
    const bool fresh = resource.data.IsEmpty();
    if (Error error = file.Load(resource)) return Fail(error);
    if (fresh && (resource.attributes & kResLocked)) TbxHLock(resource.data);
  } else if (!resource.data) {
    file.Attach(resource, TbxNewEmptyHandle());
  }
  // The handle can still be nil here if no empty one could be allocated.
  return chain.Report(resource.data ? kNoErr : kErrMemoryFull) ? nullptr : resource.data;
}

// The list of names is the layer's own affair, and no search shows it.
std::span<const std::unique_ptr<ResourceReference>> Visible(const ResourceFile& file, FourCC type) {
  if (type == ResourceNameList::kType) return {};
  return file.OfType(type);
}

RawHandle GetById(Reach reach, FourCC type, ResourceId id) {
  for (ResourceFile* file : TheResourceChain().SearchPath(reach)) {
    for (const auto& resource : Visible(*file, type)) {
      if (resource->id == id) return Fetch(*file, *resource);
    }
  }
  return Fail(kErrResourceNotFound);
}

// Goes through each file's own name list and then looks up the id found there. A list that fails
// to load ends the whole search, even if a file further along has the name.
RawHandle GetByName(Reach reach, FourCC type, std::string_view name) {
  // Cut to the length of a stored name, so that a longer one can still match.
  const Str31 wanted = name;
  for (ResourceFile* file : TheResourceChain().SearchPath(reach)) {
    const Result<ResourceNameList> names = ResourceNameList::Load(*file);
    if (!names) return Fail(names.GetError());
    for (const ResourceNameList::Entry& entry : names->OfType(type)) {
      if (!TbxEqualString(entry.name, wanted, Diacritics::kKeep)) continue;
      // A name may be listed without its resource; the search then goes on with the next entry.
      if (ResourceReference* resource = file->Find(type, entry.id)) return Fetch(*file, *resource);
    }
  }
  return Fail(kErrResourceNotFound);
}

// Counts through the files as if their resources stood in one row. With 3 in the first file and 2
// in the second, index 5 becomes 2 after the first file and takes the second one's last resource.
// An id that occurs in two files counts twice, as it does in Count.
RawHandle GetByIndex(Reach reach, FourCC type, int index) {
  for (ResourceFile* file : TheResourceChain().SearchPath(reach)) {
    const auto resources = Visible(*file, type);
    if (index < 1) break;
    if (index <= std::ssize(resources)) return Fetch(*file, *resources[index - 1]);
    index -= std::ssize(resources);
  }
  return Fail(kErrResourceNotFound);
}

int Count(Reach reach, FourCC type) {
  ResourceChain& chain = TheResourceChain();
  chain.error = kNoErr;
  int count = 0;
  for (const ResourceFile* file : chain.SearchPath(reach)) count += Visible(*file, type).size();
  return count;
}

// Types come in the order in which the search first meets them, each once. TypeByIndex builds this
// list anew for each call, so its indexes hold only while the files and the current file stay the
// same.
std::vector<FourCC> ListTypes(Reach reach) {
  ResourceChain& chain = TheResourceChain();
  chain.error = kNoErr;
  std::vector<FourCC> types;
  for (const ResourceFile* file : chain.SearchPath(reach)) {
    for (const ResourceTypeEntry& entry : file->Types()) {
      const bool isNew = std::ranges::count(types, entry.type) == 0;
      if (isNew && !Visible(*file, entry.type).empty()) types.push_back(entry.type);
    }
  }
  return types;
}

FourCC TypeByIndex(Reach reach, int index) {
  const std::vector<FourCC> types = ListTypes(reach);
  return index >= 1 && index <= std::ssize(types) ? types[index - 1] : 0;
}

}  // namespace

RawHandle TbxGetResource(FourCC type, ResourceId id) { return GetById(kWholeChain, type, id); }
RawHandle TbxGet1Resource(FourCC type, ResourceId id) { return GetById(kCurrentFile, type, id); }

RawHandle TbxGetNamedResource(FourCC type, std::string_view name) {
  return GetByName(kWholeChain, type, name);
}

RawHandle TbxGetIndResource(FourCC type, int index) { return GetByIndex(kWholeChain, type, index); }
RawHandle TbxGet1IndResource(FourCC type, int index) {
  return GetByIndex(kCurrentFile, type, index);
}

int TbxCountResources(FourCC type) { return Count(kWholeChain, type); }
int TbxCount1Resources(FourCC type) { return Count(kCurrentFile, type); }

FourCC TbxGetIndType(int index) { return TypeByIndex(kWholeChain, index); }
FourCC TbxGet1IndType(int index) { return TypeByIndex(kCurrentFile, index); }

int TbxCountTypes() { return std::ssize(ListTypes(kWholeChain)); }
int TbxCount1Types() { return std::ssize(ListTypes(kCurrentFile)); }

ResourceId TbxUniqueID(FourCC type) {
  ResourceChain& chain = TheResourceChain();
  chain.error = kNoErr;
  // INT16_MAX itself is not given out: a loop that included it would overflow the id and never
  // end.
  for (ResourceId id = kFirstFreeId; id < INT16_MAX; ++id) {
    const auto holdsId = [&](const auto& link) { return link.file->Find(type, id) != nullptr; };
    // Looks at the chain's links and not at a search path, so the choice of current file makes no
    // difference.
    if (std::ranges::none_of(chain.links, holdsId)) return id;
  }
  chain.error = kErrAddResourceFailed;
  return 0;
}

void TbxSetResLoad(bool load) { TheResourceChain().loading = load; }

// Loads even while loading is switched off. A handle that belongs to no file leaves the last error
// as it was.
void TbxLoadResource(RawHandle resource) {
  ResourceChain& chain = TheResourceChain();
  if (const auto home = chain.HomeOf(resource)) chain.error = home.file->Load(*home.resource);
}

Str255 TbxGetIndString(ResourceId list, int item) {
  // With loading off the search could give an empty handle, and the string would seem to be
  // missing. The old setting returns at the end of the scope.
  const ScopedValue load(TheResourceChain().loading, true);
  ByteReader reader(TbxGetResource("STR#"_cc, list).Span(), kNativeOrder);
  if (item < 1 || item > reader.U16()) return {};
  while (--item > 0) reader.PText();
  // The strings differ in length, so those before the item have to be read to get past them: for
  // item 3 the loop reads two, and this reads the third.
  return reader.PText();
}

Str255 TbxGetString(ResourceId id) {
  const ScopedValue load(TheResourceChain().loading, true);
  return ByteReader(TbxGetResource("STR "_cc, id).Span(), kNativeOrder).PText();
}

}  // namespace zq
