/*
 * Names form objects and keeps their names distinct across all pages of a form. A default name
 * joins a text for the type with a running count, and then goes through the same numbering as a
 * given name, which tries suffixes until no other object compares equal.
 */
#include "forms/document/object_names.h"

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/string_operations.h"
#include "foundation/text/text_compare.h"
#include "language/values/variables.h"

namespace zq {
namespace {

using Type = FormObjectType;

constexpr ResourceId kFormTexts = 803;
constexpr std::pair<Type, int> kTypeNameItems[] = {
    {Type::kField, 32},    {Type::kRectangle, 33}, {Type::kText, 34},    {Type::kLine, 35},
    {Type::kVariable, 36}, {Type::kPicture, 37},   {Type::kSubform, 38}, {Type::kGrid, 39},
    {Type::kOval, 40},     {Type::kRoundRect, 41}, {Type::kGroup, 42},   {Type::kGroupBox, 43},
};

bool IsNameTaken(std::string_view name, const FormObject& except, StoredForm& form) {
  bool taken = false;
  for (FormObjects& page : form.pages) {
    ForEachFormObject(page, [&](const FormObject& object) {
      // Not as a pattern: one that matches every numbered name could never be made unique.
      taken |= &object != &except &&
               CompareTextByCollation(object.record->name, name) == TextOrder::kEqual;
    });
  }
  return taken;
}

}  // namespace

void DefaultObjectName(FormObject& object, StoredForm& form) {
  // Anything with a picture record counts as kPicture. A kLibraryPicture would otherwise find no
  // entry in the table above, and the search result is used unchecked.
  const Type type = object.record->AsPicture() ? Type::kPicture : object.Type();
  // Counted before the name is looked at, so objects that already have names use up numbers too.
  const uint32_t count = ++form.nameCounters[static_cast<size_t>(type)];
  if (!object.record->name.empty()) return;
  const int item = std::ranges::find(kTypeNameItems, type, &std::pair<Type, int>::first)->second;
  MakeNameUnique(PStrConcat(GetIndexedString(kFormTexts, item), std::to_string(count)), object,
                 form);
}

void MakeNameUnique(std::string_view name, FormObject& object, StoredForm& form) {
  Str31 unique = name;
  // Each try starts from the given name, not the last try: if "Box(3)" is taken, "Box(1)" and then
  // "Box(2)" follow, not "Box(3)(1)(2)".
  for (int number = 1; IsNameTaken(unique, object, form); ++number)
    unique = AppendNameNumber(name, number);
  object.record->name = unique;
}

Str31 AppendNameNumber(std::string_view name, int number) {
  if (name.ends_with(')')) {
    // In "Box(12)" the last non-digit before the closing bracket is the "(" at 3, and 3 + 2 < 7,
    // so "Box" is kept. "Box()" fails that test and keeps its brackets.
    const size_t open = name.substr(0, name.size() - 1).find_last_not_of("0123456789");
    if (open != std::string_view::npos && name[open] == '(' && open + 2 < name.size())
      name = name.substr(0, open);
  }
  const Str31 suffix = PStrConcat('(', std::to_string(number), ')');
  // The name is cut, not the suffix, so that long names still differ by number.
  return PStrConcat(name.substr(0, Str31::kCapacity - suffix.size()), suffix);
}

Str255 VariableNameWithPrefix(const VariableObjectRecord& variable) {
  return PStrConcat(variable.interprocess ? gRunTimePrefix : Str31(), variable.varName);
}

}  // namespace zq
