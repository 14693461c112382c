// Describing, changing and letting go of a loaded resource of the layer.

#include "platform/resources/resource_chain.h"

namespace zq {
namespace {

using Home = ResourceChain::Home;

// An empty name takes the entry out of the list.
Error SetName(ResourceFile& file, FourCC type, ResourceId id, std::string_view name) {
  Result<ResourceNameList> names = ResourceNameList::Load(file);
  if (!names) return names.GetError();
  if (names->NameOf(type, id) == name) return kNoErr;
  name.empty() ? void(names->Remove(type, id)) : names->Set(type, id, name);
  return names->Store(file);
}

// The home of a resource that is about to change. One of the tool's own file moves to the overlay.
Result<Home> HomeForChange(RawHandle data) {
  ResourceChain& chain = TheResourceChain();
  const Home home = chain.HomeOf(data);
  if (!home) return kErrResourceNotFound;
  ++chain.generation;
  const ResFileRef target = chain.WriteTargetOf(home.ref);
  if (target == home.ref) return home;

  if (Error error = data.IsEmpty() ? home.file->Load(*home.resource) : kNoErr) return error;
  // Taken while the handle still leads to its resource, which TbxGetResInfo looks up by that
  // handle.
  const ResourceInfo info = TbxGetResInfo(data);
  ResourceFile& overlay = *chain.Find(target);
  if (Error error = SetName(overlay, info.type, info.id, info.name)) return error;
  // One file at a time may hold the handle, since each disposes of what it holds when it is
  // destroyed. If Put fails, the handle goes back.
  home.file->Detach(*home.resource);
  const Result<ResourceReference*> moved = overlay.Put(info.type, info.id, data);
  if (!moved) {
    home.file->Attach(*home.resource, data);
    return moved.GetError();
  }
  (*moved)->attributes = home.resource->attributes;
  // The application's file keeps its own entry, which searches now find behind the overlay's.
  return Home{target, &overlay, *moved};
}

// Moves the resource first where needed, so `change` gets the file and the reference that take the
// write.
template <class Change>
Error ChangeResource(RawHandle data, Change change) {
  const Result<Home> home = HomeForChange(data);
  return TheResourceChain().Report(home ? change(*home->file, *home->resource) : home.GetError());
}

}  // namespace

ResourceInfo TbxGetResInfo(RawHandle resource) {
  ResourceChain& chain = TheResourceChain();
  const Home home = chain.HomeOf(resource);
  if (!home) return {};
  const Result<ResourceNameList> names = ResourceNameList::Load(*home.file);
  // If the names cannot be loaded, type and id still come back, with an empty name and the error
  // set.
  chain.error = names.GetError();
  ResourceInfo info{home.resource->type, home.resource->id};
  if (names) info.name = names->NameOf(info.type, info.id);
  return info;
}

Error TbxSetResInfo(RawHandle data, ResourceId id, std::string_view name) {
  return ChangeResource(data, [&](ResourceFile& file, ResourceReference& resource) {
    if (id != resource.id) {
      // The new id must be free in this file. Names are kept by type and id, so the entry under
      // the old id has to go before the id changes.
      if (file.Find(resource.type, id)) return kErrAddResourceFailed;
      if (Error error = SetName(file, resource.type, resource.id, {})) return error;
      resource.id = id;
      file.MarkMapChanged();
    }
    return SetName(file, resource.type, id, name);
  });
}

uint8_t TbxGetResAttrs(RawHandle resource) {
  const Home home = TheResourceChain().HomeOf(resource);
  // kResChanged is worked out from `pending` and not stored; TbxSetResAttrs strips it.
  return home ? home.resource->attributes | (home.resource->pending ? kResChanged : 0) : 0;
}

Error TbxSetResAttrs(RawHandle data, uint8_t attributes) {
  return ChangeResource(data, [&](ResourceFile& file, ResourceReference& resource) {
    resource.attributes = attributes & ~kResChanged;
    file.MarkMapChanged();
    return kNoErr;
  });
}

void TbxReleaseResource(RawHandle resource) {
  ResourceChain& chain = TheResourceChain();
  const Home home = chain.HomeOf(resource);
  // Data still to be written are the only copy of the change, so they stay loaded.
  if (!home || home.resource->pending) return;
  home.file->Unload(*home.resource);
  ++chain.generation;
}

void TbxDetachResource(RawHandle resource) {
  ResourceChain& chain = TheResourceChain();
  if (const Home home = chain.HomeOf(resource)) home.file->Detach(*home.resource);
  ++chain.generation;
}

Error TbxAddResource(RawHandle data, FourCC type, ResourceId id, std::string_view name) {
  ResourceChain& chain = TheResourceChain();
  ResourceFile* file = chain.Find(chain.WriteTargetOf(chain.current));
  // The name list is kept up by SetName and cannot be added here. A handle that already belongs to
  // a resource is refused, because two owners would each dispose of it.
  if (!file || data.IsEmpty() || chain.HomeOf(data) || type == ResourceNameList::kType) {
    return chain.Report(kErrAddResourceFailed);
  }
  ++chain.generation;
  if (Error error = SetName(*file, type, id, name)) return chain.Report(error);
  return chain.Report(file->Put(type, id, data).GetError());
}

Error TbxChangedResource(RawHandle data) {
  // For an unknown handle the attributes are 0, so this check lets it through and ChangeResource
  // reports kErrResourceNotFound.
  if (TbxGetResAttrs(data) & kResProtected) return TheResourceChain().Report(kErrPermissionDenied);
  return ChangeResource(data, [](ResourceFile& file, ResourceReference& resource) {
    return file.MarkChanged(resource);
  });
}

Error TbxWriteResource(RawHandle resource) {
  ResourceChain& chain = TheResourceChain();
  const Home home = chain.HomeOf(resource);
  // With nothing to write this gives what HomeOf left: kErrResourceNotFound for a foreign handle,
  // or kNoErr.
  if (!home || !home.resource->pending) return chain.error;
  return chain.Report(home.file->Write(*home.resource));
}

Error TbxRemoveResource(RawHandle resource) {
  ResourceChain& chain = TheResourceChain();
  const Home home = chain.HomeOf(resource);
  // What has moved to the overlay can be removed, and the application's own resource is then found
  // again.
  if (!home || home.ref == chain.application || (home.resource->attributes & kResProtected)) {
    return chain.Report(kErrRemoveResourceFailed);
  }
  ++chain.generation;
  // The name goes first because Remove destroys the reference that type and id are read from.
  if (Error error = SetName(*home.file, home.resource->type, home.resource->id, {})) {
    return chain.Report(error);
  }
  return chain.Report(home.file->Remove(*home.resource));
}

}  // namespace zq
