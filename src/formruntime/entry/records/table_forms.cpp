#include "formruntime/entry/records/table_forms.h"

#include "foundation/text/text_compare.h"
#include "platform/memory/byte_reader.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

// A form list is a count, the two default forms and then the entries.
constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 270;
constexpr size_t kFormIdOffset = 32;
constexpr size_t kMethodIdOffset = 40;
constexpr size_t kAccessGroupOffset = 46;
constexpr size_t kZonesOffset = 224;

int16_t WordAt(ByteSpan bytes, size_t offset) {
  return ByteReader(bytes.subspan(offset), kNativeOrder).I16();
}

template <class Predicate>
int FindForm(const FieldArray* fields, Predicate matches) {
  for (int index = 1; const auto entry = GetTableForm(fields, index); ++index) {
    if (matches(entry->name)) return index;
  }
  return 0;
}

}  // namespace

std::optional<FormListEntry> GetTableForm(const FieldArray* fields, int index) {
  const ByteSpan list = fields ? fields->formList.Span() : ByteSpan();
  if (index < 1 || list.size() < kHeaderSize + index * kEntrySize || index > WordAt(list, 0)) {
    return std::nullopt;
  }
  const ByteSpan entry = list.subspan(kHeaderSize + (index - 1) * kEntrySize, kEntrySize);
  return FormListEntry{.name = ByteReader(entry, kNativeOrder).PTextField(kFormIdOffset),
                       .formId = WordAt(entry, kFormIdOffset),
                       .methodId = WordAt(entry, kMethodIdOffset),
                       .accessGroup = WordAt(entry, kAccessGroupOffset),
                       .headerBottom = WordAt(entry, kZonesOffset),
                       .rowBottom = WordAt(entry, kZonesOffset + 2),
                       .footerBottom = WordAt(entry, kZonesOffset + 4)};
}

int DefaultInputForm(const FieldArray* fields) {
  const FieldStateDescriptor* state = fields ? GetSubrecordList(fields) : nullptr;
  return state ? state->inputForm : 0;
}

int DefaultOutputForm(const FieldArray* fields) {
  const FieldStateDescriptor* state = fields ? GetSubrecordList(fields) : nullptr;
  return state ? state->outputForm : 0;
}

int FindTableFormByName(const FieldArray* fields, std::string_view name) {
  return FindForm(fields, [wanted = Str31(name)](std::string_view form) {
    return CompareTextWildcard(wanted, form) == TextOrder::kEqual;
  });
}

int FindSubformFormNumber(const FieldArray* fields, std::string_view pattern, int defaultForm) {
  const int found = FindForm(fields, [wanted = Str31(pattern)](std::string_view form) {
    return CompareTextWildcard(form, wanted) == TextOrder::kEqual;
  });
  return found != 0 ? found : defaultForm;
}

}  // namespace zq
