/*
 * Stores forms as resources, together with what belongs to them: a font table for a form saved in
 * the flat layout, and the methods that a form's objects name when it has been copied between
 * files. Each step stops at the first error, and the resource file is updated only after the last
 * one succeeded.
 */
#include "forms/document/form_saving.h"

#include "forms/document/form_document.h"
#include "forms/form_resource.h"
#include "forms/format/flat_form.h"
#include "foundation/memory/handles.h"
#include "foundation/resources/resource_manager.h"
#include "platform/memory/memory.h"
#include "platform/ui/cursors.h"

namespace zq {
namespace {

constexpr FourCC kFormCacheType = "LAYc"_cc;
constexpr FourCC kMethodSourceType = "CCHE"_cc;

// Adds or replaces.
Error StoreResource(ByteSpan bytes, FourCC type, int16_t id) {
  OwnedHandle data(TbxNewHandleFrom(bytes));
  if (!data) return kErrMemoryFull;
  if (Error error = AddResource(data.Get(), type, id)) return error;
  // Once added, the handle belongs to the resource file, so ownership is given up. On the error
  // path above it is still owned here and is freed.
  static_cast<void>(data.Release());
  return kNoErr;
}

Error StoreFlatForm(const FormRecord& form, int16_t& formId) {
  const Result<Bytes> flat = WriteFlatForm(form);
  if (!flat) return flat.GetError();
  // An id of 0, or one without a form, is replaced by a new one. The caller sees it through the
  // reference even if a later step fails.
  if (formId == 0 || !ResourceExists(kFormResourceType, formId))
    formId = NewResourceId(kFormResourceType);
  // Whatever is cached under this id was made from the earlier form, so it goes before the new one
  // is stored. Removing a resource leaves its handle to the caller, hence the disposal.
  if (const RawHandle cache = Get1Resource(kFormCacheType, formId)) {
    if (Error error = RemoveResource(cache)) return error;
    TbxDisposeHandle(cache);
  }
  FontTable fonts;
  ForEachObjectFontField(form.AllObjects(), [&](int16_t font) { AddFontToTable(fonts, font); });
  if (Error error = StoreResource(*flat, kFormResourceType, formId)) return error;
  if (Error error = StoreResource(SerializeFontTable(fonts), kFormFontTableType, formId))
    return error;
  return UpdateResourceFile(CurrentResourceFileRef());
}

Error CopyMethod(int16_t fromId, int16_t toId) {
  for (const FourCC type : {kMethodResourceType, kMethodSourceType}) {
    // A type the source does not have is skipped, not an error.
    const RawHandle resource = TbxGet1Resource(type, fromId);
    if (!resource) continue;
    if (Error error = StoreResource(resource.Span(), type, toId)) return error;
  }
  return kNoErr;
}

}  // namespace

Error SaveForm(const FormRecord& form, int16_t& formId) {
  TbxSetCursor(*TbxGetCursor(kWatchCursorId));
  const Error error = StoreFlatForm(form, formId);
  // Comes before the result is looked at, so the cursor is restored after a failure too.
  TbxInitCursor();
  return RecordLayerError(error);
}

Error CopyFormMethods(int16_t formId, ResFileRef fromFile, FileRef toFile) {
  // The form is read under the destination, before the source file is brought in below; the order
  // of the two scopes matters.
  const ScopedResourceFile destination(toFile);
  FormDocument document = NewFormDocument();
  Error error = ReadFormDocument(document, formId);
  const ScopedResFile source(fromFile);
  bool renumbered = false;
  for (FormObjects& page : document.form.pages) {
    ForEachFormObject(page, [&](FormObject& object) {
      DataObjectRecord* data = object.record->AsData();
      if (error || !data || data->methodId == 0) return;
      const int16_t id = data->methodId;
      // These methods came inside the form and were stored while it was read, so there is nothing
      // to copy.
      if (std::ranges::count(document.addedMethodIds, id)) return;
      if (!TbxGet1Resource(kMethodResourceType, id)) return;
      if (ResourceExists(kMethodResourceType, id)) {
        // A taken number is left alone: the copy gets a fresh one and the object is pointed at it.
        // `id` still holds the old number, which CopyMethod needs to find the source.
        data->methodId = NewResourceId(kMethodResourceType);
        renumbered = true;
      }
      error = CopyMethod(id, data->methodId);
    });
  }
  if (error) return error;
  // The form itself is rewritten only if a method number in it has changed.
  if (renumbered || !document.addedMethodIds.empty()) {
    const Result<Bytes> form = WriteFormDocument(document);
    error = form ? StoreResource(*form, kFormResourceType, formId) : form.GetError();
  }
  return error ? error : UpdateResourceFile(toFile);
}

}  // namespace zq
