/*
 * Loads a form of either layout into one editable document and writes it back in the chunked
 * layout. Reading chooses a reader by layout, then gives both results the same finishing steps for
 * fonts and names. Methods travel in the objects only for a moment: reading moves them out into
 * resources, and writing puts those of group members in and clears them again. Objects are found
 * by address, and sorting relinks list nodes rather than copying, so references to objects survive
 * it.
 */
#include "forms/document/form_document.h"
#include "forms/tip_table.h"

#include "forms/document/object_names.h"
#include "forms/form_resource.h"
#include "forms/format/flat_form.h"
#include "forms/object_conversion.h"
#include "forms/object_fields.h"
#include "foundation/byte_order/flip_resource.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/resources/resource_manager.h"
#include "platform/memory/memory.h"
#include "shell/reporting/alerts.h"

namespace zq {
namespace {

constexpr StringItem kDamagedFormText{91, 14};
constexpr StringItem kMissingFieldText{803, 69};

void Warn(const FormDocument& document, StringItem text) {
  if (document.warns) ShowAlert(GetIndexedString(text));
}

void ForEachObjectOf(StoredForm& form, const std::function<void(FormObject&)>& visit) {
  for (FormObjects& page : form.pages) ForEachFormObject(page, visit);
}

// True when there were any.
bool RemoveMissingFields(FormObjects& objects, const FieldArray* formFields) {
  // An object goes only if its table's fields are known and its field is not among them. If the
  // table itself is not found, the object stays.
  bool removed = objects.remove_if([&](const FormObject& object) {
    const FieldObjectRecord* field = object.record->AsField();
    return field && field->fieldNumber > 0 && FieldsOfObject(*field, formFields) &&
           !FindObjectField(*field, formFields);
  });
  // Only objects that were kept are searched. The `|=` runs the call for each of them, where a
  // short-circuiting `||` would stop after the first loss.
  for (FormObject& object : objects) removed |= RemoveMissingFields(object.members, formFields);
  return removed;
}

Error ReadFlatObjects(FormDocument& document, ByteSpan resource) {
  auto pages = ReadFlatPages(resource);
  if (!pages) {
    // A form of an unknown version is not reported as damaged; the caller just gets the error.
    if (pages.GetError() != kErrUnknownFormVersion) Warn(document, kDamagedFormText);
    return pages.GetError();
  }
  document.form.pages = std::vector<FormObjects>(pages->size());
  bool lostFields = false;
  for (size_t number = 0; number < pages->size(); ++number) {
    FormObjects& page = document.form.pages[number];
    for (auto& record : (*pages)[number]) page.emplace_back(std::move(record));
    lostFields |= RemoveMissingFields(page, document.fields);
  }
  if (lostFields) Warn(document, kMissingFieldText);
  return kNoErr;
}

// Moves the method out of the object into a resource of its own. The object must have a data
// record, which receives the new id.
Error AddCarriedMethod(FormDocument& document, FormObject& object) {
  Bytes method = std::exchange(object.method, {});
  // A method shares the byte order of its form, so it is flipped only when that is not the native
  // one. An overrun while flipping counts as a method that ends too early.
  if (document.form.order != kNativeOrder &&
      (!FlipResourceIn(kMethodResourceType, method) || gFlipOverrun)) {
    return kErrEndOfFile;
  }
  const OwnedHandle data(TbxNewHandleFrom(method));
  if (!data) return kErrMemoryFull;
  // The carried method gets an unused number instead of replacing a method that is already there.
  const int16_t id = NewResourceId(kMethodResourceType);
  if (Error error = AddResourceAndWrite(data.Get(), kMethodResourceType, id)) return error;
  object.record->AsData()->methodId = id;
  document.addedMethodIds.push_back(id);
  return kNoErr;
}

Error ReadChunkedObjects(FormDocument& document, ByteSpan resource) {
  Result<StoredForm> form = ReadStoredForm(resource);
  if (!form) return form.GetError();
  document.form = *std::move(form);
  AdaptStoredForm(document.form, UsesDialogForms(), document.fields);
  Error error = kNoErr;
  ForEachObjectOf(document.form, [&](FormObject& object) {
    // The walk cannot be broken off, so after the first error the remaining objects are passed
    // over. Methods added before it stay listed in `addedMethodIds`.
    if (!error && !object.method.empty()) error = AddCarriedMethod(document, object);
  });
  return error;
}

// Compares addresses, not contents. Null matches nothing and gives the end, as does a group's
// member, since only the page's own objects are searched.
FormObjects::iterator PlaceOf(FormObjects& page, const FormObject* object) {
  return std::ranges::find_if(page, [=](const FormObject& other) { return &other == object; });
}

// Throws std::out_of_range if `currentPage` names no page.
FormObjects& CurrentPage(FormDocument& document) {
  return document.form.pages.at(document.currentPage);
}

bool TakesPartInEntry(const FormObject& object) {
  using enum VariableObjectKind;
  // A group counts as soon as one member does, at any depth, and then moves as a whole.
  if (object.IsGroup()) return std::ranges::any_of(object.members, TakesPartInEntry);
  const DataObjectRecord* data = object.record->AsData();
  if (!data) return object.IsSubform();
  // This test comes before the kinds below, so it also keeps out a field whose display record is
  // not enterable.
  if (data->displayRecord && !data->displayRecord->enterable) return false;
  return object.IsField() ||
         data->Is(kEnterable, kButton, kRadioButton, kCheckBox, kScrollableArea, kPluginArea,
                  kDropDownList, kHierarchicalList, kComboBox, kDropDownMenu, kDefaultButton);
}

// The other objects keep their places in the list.
void SortPage(FormObjects& page, bool selectedOnly) {
  const auto moves = [=](const FormObject& object) {
    return (object.selected || !selectedOnly) && TakesPartInEntry(object);
  };
  // The order is noted first, because the splices below change the list. List iterators stay valid
  // through that.
  std::vector<FormObjects::iterator> order;
  std::vector<FormObjects::iterator> moving;
  for (auto object = page.begin(); object != page.end(); ++object) {
    order.push_back(object);
    if (moves(*object)) moving.push_back(object);
  }
  // Stable, so objects with the same top and left keep their order.
  std::ranges::stable_sort(moving, {}, [](FormObjects::iterator object) {
    return std::pair(object->record->rect.top, object->record->rect.left);
  });
  auto next = moving.begin();
  // Each pass moves one node to the end, so after the last one the list is rebuilt. A place held
  // by a moving object takes the next sorted one: A at top 50, a fixed X and B at top 10 become B,
  // X, A.
  for (const auto object : order) page.splice(page.end(), page, moves(*object) ? *next++ : object);
}

// The stored byte may be 0 only for a field whose height can vary.
void SettleEntryByte(FieldObjectRecord& field, const FieldArray* formFields) {
  using enum ObjectField::Kind;
  const ObjectField::Kind kind = FindObjectField(field, formFields).value_or(ObjectField()).kind;
  if (field.entryByteB == 0 && kind != kText && kind != kPicture) field.entryByteB = 1;
}

// Copies the methods of direct members into them so that the writer finds them there.
// WriteFormDocument clears the copies afterwards.
void AttachMethodsOfMembers(FormObject& group) {
  for (FormObject& member : group.members) {
    const DataObjectRecord* data = member.record->AsData();
    if (!data || data->methodId == 0) continue;
    const ByteSpan method = GetResource(kMethodResourceType, data->methodId).Span();
    member.method.assign(method.begin(), method.end());
  }
}

}  // namespace

FormDocument NewFormDocument(const FieldArray* fields) {
  FormDocument document;
  document.fields = fields;
  document.form.pages = std::vector<FormObjects>(2);
  document.form.options.fixedWidth = document.form.options.fixedHeight = true;
  return document;
}

Error ReadFormDocument(FormDocument& document, int16_t formId) {
  // Only the form and the current page are reset; `fields`, `warns` and `addedMethodIds` keep what
  // the caller put there.
  document.form = NewFormDocument().form;
  document.form.options.eventMask = NewFormRecord()->eventMask;
  document.currentPage = 1;
  const Result<Bytes> resource = ReadFormResource(formId);
  if (!resource) return resource.GetError();
  const auto read = IsChunkedForm(*resource) ? ReadChunkedObjects : ReadFlatObjects;
  if (Error error = read(document, *resource)) {
    // A reader may fail halfway, so what it has filled in is thrown away.
    document.form = NewFormDocument().form;
    return error;
  }

  StoredForm& form = document.form;
  // The only page has index 0; leaving 1 here would make CurrentPage throw.
  if (form.pages.size() == 1) document.currentPage = 0;
  const FontTable fonts = ReadFormFontTable(formId);
  ForEachObjectOf(form, [&](FormObject& object) {
    object.RemapFonts(fonts);
    DefaultObjectName(object, form);
  });
  return kNoErr;
}

// Changes the document as well: the entry order, entry bytes and tip data are settled in place
// before writing.
Result<Bytes> WriteFormDocument(FormDocument& document, WithMethods methods) {
  SortEntryOrder(document, false);
  ForEachObjectOf(document.form, [&](FormObject& object) {
    if (FieldObjectRecord* field = object.record->AsField())
      SettleEntryByte(*field, document.fields);
    if (const DataObjectRecord* data = object.record->AsData())
      object.dialogExtra = DialogExtraOfTip(data->tipNumber);
    if (methods == WithMethods::kYes) AttachMethodsOfMembers(object);
  });
  Result<Bytes> written = WriteChunkedForm(document.form);
  // Runs whether or not the writing succeeded, so no copied method is left behind.
  ForEachObjectOf(document.form, [](FormObject& object) { object.method.clear(); });
  return written;
}

FormObjects* GetDocumentPageObjects(FormDocument& document, int page) {
  if (page == kCurrentDocumentPage) page = document.currentPage;
  std::vector<FormObjects>& pages = document.form.pages;
  return page >= 0 && page < std::ssize(pages) ? &pages[page] : nullptr;
}

FormObject& InsertObjectAfter(FormDocument& document, FormObject object, const FormObject* after) {
  FormObjects& page = CurrentPage(document);
  const auto place = PlaceOf(page, after);
  // The end iterator must not be advanced, so an unknown neighbour means appending.
  return *page.insert(place == page.end() ? place : std::next(place), std::move(object));
}

FormObject& InsertObjectBefore(FormDocument& document, FormObject object,
                               const FormObject* before) {
  FormObjects& page = CurrentPage(document);
  return *page.insert(PlaceOf(page, before), std::move(object));
}

std::optional<FormObject> RemoveObject(FormDocument& document, const FormObject& object) {
  FormObjects& page = CurrentPage(document);
  const auto place = PlaceOf(page, &object);
  if (place == page.end()) return std::nullopt;
  // The object is moved out before its node is erased; after that the caller's reference is no
  // longer valid.
  std::optional<FormObject> removed = std::move(*place);
  page.erase(place);
  return removed;
}

void SortEntryOrder(FormDocument& document, bool selectedOnly) {
  // An explicit sort of the selection ignores the form's own option, which governs only the sort
  // of all pages.
  if (selectedOnly) return SortPage(CurrentPage(document), true);
  if (!document.form.options.orderByPosition) return;
  for (FormObjects& page : document.form.pages) SortPage(page, false);
}

}  // namespace zq
