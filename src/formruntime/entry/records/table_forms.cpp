#include "formruntime/entry/records/table_forms.h"

#include "foundation/text/text_compare.h"
#include "platform/memory/byte_reader.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

// A form list is a count, the two default forms and then the entries.
constexpr size_t kOutputFormOffset = 2;
constexpr size_t kInputFormOffset = 4;
constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 270;
constexpr size_t kFormIdOffset = 32;
constexpr size_t kMethodIdOffset = 40;
constexpr size_t kAccessGroupOffset = 46;
constexpr size_t kZonesOffset = 224;

int16_t WordAt(ByteSpan bytes, size_t offset) {
  return ByteReader(bytes.subspan(offset), kNativeOrder).I16();
}

// The one that the process has chosen, else the one that the list names.
int DefaultForm(const FieldArray* fields, int16_t FieldStateDescriptor::*chosen, size_t offset) {
  if (!fields) return 0;
  const FieldStateDescriptor* state = GetSubrecordList(fields);
  if (state && state->*chosen != 0) return state->*chosen;
  return fields->formList.Span().size() < kHeaderSize ? 0 : WordAt(fields->formList.Span(), offset);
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
  return DefaultForm(fields, &FieldStateDescriptor::inputForm, kInputFormOffset);
}

int DefaultOutputForm(const FieldArray* fields) {
  return DefaultForm(fields, &FieldStateDescriptor::outputForm, kOutputFormOffset);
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
