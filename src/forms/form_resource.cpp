/*
 * Fetches form resources and their font tables as copies, so callers hold bytes and not handles,
 * and finds free resource ids. Whether the process is in a dialog decides which lookup is used.
 */
#include "forms/form_resource.h"

#include "foundation/resources/resource_manager.h"
#include "platform/resources/resources.h"
#include "shell/process/process.h"

namespace zq {
namespace {

Bytes CopyOf(RawHandle resource) { return {resource.Span().begin(), resource.Span().end()}; }

Result<Bytes> CopyStructureResource(FourCC type, int16_t id) {
  const Result<RawHandle> found = GetResourceOrError(type, id);
  if (!found) return found.GetError();
  const RawHandle resource = *found;
  Bytes data = CopyOf(resource);
  // Comes after the copy, because the memory manager may discard the contents of a purgeable
  // handle.
  MarkResourcePurgeable(resource);
  return data;
}

}  // namespace

bool UsesDialogForms() { return gCurrentProcess->inDialogContext(); }

Result<Bytes> ReadFormResource(int16_t formId) {
  if (formId == 0) return kErrResourceNotFound;
  if (!UsesDialogForms()) return CopyStructureResource(kFormResourceType, formId);
  const RawHandle resource = TbxGetResource(kFormResourceType, formId);
  // The Resource Manager can return no handle and still report no error, so a missing resource is
  // given an error code of its own.
  if (!resource) return TbxResError() ? TbxResError() : kErrResourceNotFound;
  return CopyOf(resource);
}

FontTable ReadFormFontTable(int16_t formId) {
  // A table of the structure's belongs to its own form of that id, not to one of the program's.
  if (UsesDialogForms()) return {};
  const Result<Bytes> stored = CopyStructureResource(kFormFontTableType, formId);
  if (!stored) return {};
  ByteReader reader(*stored, kNativeOrder);
  const FontTable table = ReadFontTable(reader);
  // A table that ended too early is dropped whole.
  return reader.Ok() ? table : FontTable();
}

bool ResourceExists(FourCC type, int16_t id) {
  return std::ranges::count(GetResourceIdList(type), id) > 0;
}

int16_t NewResourceId(FourCC type) {
  // Walks upward from the proposed id: if that is 0 and 1 is taken, the result is 2.
  int16_t id = UniqueResourceID(type);
  while (id == 0 || ResourceExists(type, id)) ++id;
  return id;
}

}  // namespace zq
