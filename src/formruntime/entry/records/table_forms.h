#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text/pstring.h"

namespace zq {

struct FieldArray;

// One form of a table or subtable, from its form list.
struct FormListEntry {
  Str31 name;
  int16_t formId = 0;
  int16_t methodId = 0;
  int16_t accessGroup = 0;
  // Where the zones of a form that shows rows end.
  int headerBottom = 0;
  int rowBottom = 0;
  int footerBottom = 0;
};

// Forms count from 1. Nothing for an entry that the list lacks or holds only in part.
std::optional<FormListEntry> GetTableForm(const FieldArray* fields, int index);

// The running process's default forms; 0 for none.
int DefaultInputForm(const FieldArray* fields);
int DefaultOutputForm(const FieldArray* fields);

// The first form whose own name, as a pattern, matches; 0 when none does.
int FindTableFormByName(const FieldArray* fields, std::string_view name);
// The first form that matches the pattern.
int FindSubformFormNumber(const FieldArray* fields, std::string_view pattern, int defaultForm);

}  // namespace zq
