/*
 * Turns the bytes of a form resource into a FormRecord whose pages are flat object lists. LoadForm
 * fetches the bytes, picks a reader by the leading tag and remaps the fonts of a form that was
 * read. The chunked reader converts the stored objects and then derives the form's size from them;
 * the flat one moves its objects over as they are. Both walk groups depth first, so a group's
 * members stand together at the end of the page when their scrollable areas are linked.
 */
#include "forms/form_loader.h"

#include "forms/form_resource.h"
#include "forms/format/flat_form.h"
#include "forms/object_conversion.h"
#include "forms/object_queries.h"
#include "forms/text_reference.h"
#include "foundation/memory/handles.h"
#include "foundation/resources/resource_manager.h"
#include "shell/process/process.h"

// Both layouts are read as trees. A loaded page is flat: the members of a group stand in the page
// itself, and all that is left of their grouping is the chain of their scrollable areas.

namespace zq {
namespace {

using LoadedForm = Result<std::unique_ptr<FormRecord>>;

bool IsScrollableArea(const std::unique_ptr<FormObjectRecord>& object) {
  return object->Is(VariableObjectKind::kScrollableArea);
}

// The last area gets the scroll bar, and each leads to the one before it.
void ChainScrollableAreas(std::span<const std::unique_ptr<FormObjectRecord>> members) {
  // With areas A, B and C in that order, A leads to nothing, B to A and C to B, and C becomes the
  // head. The links are plain pointers to records owned by the page, so they survive a reordering
  // of the page but not the removal of a record.
  VariableObjectRecord* previous = nullptr;
  for (const auto& member : members) {
    if (!IsScrollableArea(member)) continue;
    // A nested group has had its own pass by now and may have marked a head. The outer pass covers
    // the same records again, so the mark is cleared and one chain with one head is left.
    member->AsVariable()->scrollHead = false;
    member->AsVariable()->scrollChain = std::exchange(previous, member->AsVariable());
  }
  if (previous) previous->scrollHead = true;
}

// Only areas are compared, and of equally far ones the first is taken. The rotation keeps the
// order of the rest: area to 50, text, area to 90, button becomes area to 50, text, button, area
// to 90.
void MoveRightmostAreaToEnd(std::span<std::unique_ptr<FormObjectRecord>> members) {
  auto rightmost = members.end();
  for (auto member = members.begin(); member != members.end(); ++member) {
    if (IsScrollableArea(*member) &&
        (rightmost == members.end() || (*member)->rect.right > (*rightmost)->rect.right)) {
      rightmost = member;
    }
  }
  if (rightmost != members.end()) std::rotate(rightmost, rightmost + 1, members.end());
}

// The object itself stays in the page, with its members after it. Areas that stand outside a group
// are not linked here.
void AppendChunkedObjects(OwnedObjectRecords& page, FormObjects& objects, bool inDialog) {
  for (FormObject& object : objects) {
    page.push_back(ToObjectRecord(object, inDialog));
    // An index, because the recursion can reallocate the page; the span is made only once the page
    // has stopped growing. Without members it is empty and both steps below do nothing.
    const size_t firstMember = page.size();
    AppendChunkedObjects(page, object.members, inDialog);
    const auto members = std::span(page).subspan(firstMember);
    // Must come before the chaining, which gives the scroll bar to whichever area is last.
    MoveRightmostAreaToEnd(members);
    ChainScrollableAreas(members);
  }
}

// Here the groups themselves disappear.
void AppendFlatObjects(OwnedObjectRecords& page, OwnedObjectRecords& objects) {
  // Objects are moved out, which leaves null pointers in the source list, so it cannot be walked a
  // second time. Areas keep their stored order here, so the last stored one becomes the head.
  for (auto& object : objects) {
    if (ObjectGroupRecord* group = object->AsGroup()) {
      const size_t firstMember = page.size();
      AppendFlatObjects(page, group->children);
      ChainScrollableAreas(std::span(page).subspan(firstMember));
    } else {
      page.push_back(std::move(object));
    }
  }
}

void ResolveTextReferences(FormRecord& form) {
  for (FormObjectRecord* object : form.AllObjects()) {
    if (TextRecord* text = object->AsText()) text->text = ResolveStringListReference(text->text);
    if (auto* data = object->AsData()) data->text = ResolveStringListReference(data->text);
  }
}

// Measures the converted objects, so the pages must be filled first. A size object whose right
// edge is 200 with a width option of 10 gives 210. Without one, a width above 0 is the size
// itself, while -5 with objects reaching to 300 gives 300 - (-5) = 305.
void SetSize(FormRecord& form, const FormOptions& options) {
  const FormObjectList objects = GetFormPageObjects(form, 1);
  int width = options.width;
  if (!options.sizeObjectName.empty()) {
    if (const FormObjectRecord* limit = FindObjectByName(objects, options.sizeObjectName)) {
      form.width = limit->rect.right + options.width;
      form.height = limit->rect.bottom + options.height;
      return;
    }
    // A size object was named but not found, so the width option cannot be read as a size; the
    // form is fitted to its objects with the default margin.
    width = -kDefaultFormMargin;
  }
  form.width = width > 0 ? width : GetObjectListWidth(objects) - width;
  form.height = width > 0 ? options.height : GetObjectListHeight(objects) - options.height;
}

// Needs the result of SetSize, since a fixed dimension takes the present size as both its limits.
// A form that is not resizable returns early and is not clamped.
void SetSizeLimits(FormRecord& form, const FormOptions& options) {
  constexpr int kSmallestFixedSize = 50;
  form.resizable = options.resizable;
  if (!form.resizable) {
    form.minWidth = form.minHeight = kSmallestFixedSize;
    return;
  }
  form.minWidth = options.fixedWidth ? form.width : options.minWidth;
  // The maximum is never below the minimum, as std::clamp requires: a minimum of 400 with a
  // maximum of 300 gives 400 for both.
  form.maxWidth = options.fixedWidth ? form.width : std::max(options.maxWidth, options.minWidth);
  form.width = std::clamp(form.width, form.minWidth, form.maxWidth);
  form.minHeight = options.fixedHeight ? form.height : options.minHeight;
  form.maxHeight =
      options.fixedHeight ? form.height : std::max(options.maxHeight, options.minHeight);
  form.height = std::clamp(form.height, form.minHeight, form.maxHeight);
}

LoadedForm ReadFormAndFonts(int16_t formId) {
  const Result<Bytes> resource = ReadFormResource(formId);
  if (!resource) return resource.GetError();
  LoadedForm form = IsChunkedForm(*resource) ? ReadChunkedForm(*resource) : ReadFlatForm(*resource);
  if (form) RemapFormFonts(ReadFormFontTable(formId), **form);
  return form;
}

bool UseCountChanged(int32_t& lastCount, FourCC type, int16_t id) {
  const int32_t count = GetResourceUseCount(type, id);
  // Stores the new count and compares the old one: with 3 remembered and 4 found it answers true,
  // and a second call with no further change answers false.
  return std::exchange(lastCount, count) != count;
}

}  // namespace

LoadedForm LoadForm(int16_t formId) {
  LoadedForm form = ReadFormAndFonts(formId);
  // Set after a success too, so the global tells of this load and not of an earlier one.
  gLayerError = form.GetError();
  return form;
}

LoadedForm ReadChunkedForm(ByteSpan resource) {
  Result<StoredForm> stored = ReadStoredForm(resource);
  if (!stored) return stored.GetError();
  const bool inDialog = UsesDialogForms();
  // Changes the stored objects in place, so it has to precede their conversion below. Both steps
  // get the same inDialog value.
  AdaptStoredForm(*stored, inDialog, nullptr);

  auto form = NewFormRecord();
  form->pages.resize(stored->pages.size());
  for (size_t page = 0; page < form->pages.size(); ++page)
    AppendChunkedObjects(form->pages[page], stored->pages[page], inDialog);
  const FormOptions& options = stored->options;
  form->title = ResolveStringListReference(options.title);
  form->eventMask = options.eventMask;
  form->lookNumber = options.lookNumber;
  // The limits depend on the size, and the size on the objects appended above.
  SetSize(*form, options);
  SetSizeLimits(*form, options);
  return form;
}

LoadedForm ReadFlatForm(ByteSpan resource) {
  auto pages = ReadFlatPages(resource);
  if (!pages) return pages.GetError();
  auto form = NewFormRecord();
  form->pages.resize(pages->size());
  for (size_t page = 0; page < pages->size(); ++page)
    AppendFlatObjects(form->pages[page], (*pages)[page]);
  // The setting belongs to the running process and is looked up at each read. The chunked reader
  // does not consult it.
  if (!gCurrentProcess->State<FormLoadingState>().keepsTextReferences) ResolveTextReferences(*form);
  return form;
}

bool FormUseCountChanged(int32_t& lastCount, int16_t formId) {
  return UseCountChanged(lastCount, kFormResourceType, formId);
}

bool MethodsUseCountChanged(int32_t& lastCount, int16_t methodId) {
  return UseCountChanged(lastCount, kMethodResourceType, methodId);
}

}  // namespace zq
