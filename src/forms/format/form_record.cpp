/*
 * Collects a form's objects into flat lists; these hold plain pointers into the record's pages, so
 * a list must not outlive its form.
 */
#include "forms/format/form_record.h"

namespace zq {
namespace {

void AppendPage(FormObjectList& list, const OwnedObjectRecords& page) {
  for (const auto& object : page) list.push_back(object.get());
}

}  // namespace

FormObjectList FormRecord::OwnObjects(int page) const {
  return HasPage(page) ? ListOf(pages[page]) : FormObjectList();
}

FormObjectList FormRecord::AllObjects() const {
  FormObjectList list;
  for (const OwnedObjectRecords& page : pages) AppendPage(list, page);
  return list;
}

std::unique_ptr<FormRecord> NewFormRecord() {
  auto form = std::make_unique<FormRecord>();
  if (!gFormsOmitOptionalEvents) form->eventMask |= kOptionalFormEvents;
  return form;
}

FormObjectList GetFormPageObjects(const FormRecord& form, int page) {
  FormObjectList list = form.OwnObjects(0);
  // Page 0 is already in the list and must not be added twice; a missing page yields the shared
  // objects alone.
  if (page != 0 && form.HasPage(page)) AppendPage(list, form.pages[page]);
  return list;
}

}  // namespace zq
