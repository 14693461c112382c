#pragma once

#include "forms/format/chunked_form.h"

// A form held as it is stored, so that it can be changed and written back.

namespace zq {

struct FieldArray;

struct FormDocument {
  StoredForm form;
  int currentPage = 1;
  const FieldArray* fields = nullptr;   // of the form's table
  bool warns = true;                    // alerts the user to objects that could not be read
  std::vector<int16_t> addedMethodIds;  // of the methods that came with the form's objects
};

// With pages 0 and 1, both empty.
FormDocument NewFormDocument(const FieldArray* fields = nullptr);

// Reads a form of either layout. On an error the document has empty pages and must not be written
// over the form. Methods that the form carries are added to the structure.
Error ReadFormDocument(FormDocument& document, int16_t formId);

enum class WithMethods : bool { kNo, kYes };  // those of the members of groups
// In the chunked layout.
Result<Bytes> WriteFormDocument(FormDocument& document, WithMethods methods = WithMethods::kNo);

inline constexpr int kCurrentDocumentPage = -1;
// Null for a page that does not exist.
FormObjects* GetDocumentPageObjects(FormDocument& document, int page = kCurrentDocumentPage);

// In the current page. A neighbour that is null, or not there, stands for the page's end.
FormObject& InsertObjectAfter(FormDocument& document, FormObject object, const FormObject* after);
FormObject& InsertObjectBefore(FormDocument& document, FormObject object, const FormObject* before);
// Nothing here calls this: no form is edited here; a loaded page keeps its objects.
std::optional<FormObject> RemoveObject(FormDocument& document, const FormObject& object);

// Orders the objects that take part in entry from the top down and from left to right: on every
// page if the form asks for that, or the selected ones of the current page.
void SortEntryOrder(FormDocument& document, bool selectedOnly);

}  // namespace zq
