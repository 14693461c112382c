#include "forms/object_queries.h"

#include "foundation/text/text_compare.h"

namespace zq {
namespace {

constexpr int kNoLeftOrTop = 10000;
constexpr int kNoRightOrBottom = 1;

enum class Which { kAll, kMarked };

Rect ExtentOf(FormObjectSpan objects, Which which) {
  Rect extent{kNoLeftOrTop, kNoLeftOrTop, kNoRightOrBottom, kNoRightOrBottom};
  for (const FormObjectRecord* object : objects) {
    if (which == Which::kMarked && !object->marked) continue;
    Rect rect = object->rect;
    if (object->type == FormObjectType::kLine)
      rect = Rect::FromCorners(rect.TopLeft(), rect.BottomRight());
    extent = {std::min(extent.top, rect.top), std::min(extent.left, rect.left),
              std::max(extent.bottom, rect.bottom), std::max(extent.right, rect.right)};
  }
  return extent;
}

bool Matches(std::string_view name, std::string_view pattern) {
  return CompareTextWildcard(name, pattern) == TextOrder::kEqual;
}

}  // namespace

int GetObjectListWidth(FormObjectSpan objects) { return ExtentOf(objects, Which::kAll).right; }
int GetObjectListHeight(FormObjectSpan objects) { return ExtentOf(objects, Which::kAll).bottom; }
int GetMarkedObjectsLeft(FormObjectSpan objects) { return ExtentOf(objects, Which::kMarked).left; }
int GetMarkedObjectsTop(FormObjectSpan objects) { return ExtentOf(objects, Which::kMarked).top; }

int GetMarkedObjectsRight(FormObjectSpan objects) {
  return ExtentOf(objects, Which::kMarked).right;
}

int GetMarkedObjectsBottom(FormObjectSpan objects) {
  return ExtentOf(objects, Which::kMarked).bottom;
}

FormObjectRecord* FindPreviousObject(FormObjectSpan objects, const FormObjectRecord* object) {
  const auto place = std::ranges::find(objects, object);
  if (place == objects.begin() || (object && place == objects.end())) return nullptr;
  return place[-1];
}

FormObjectRecord* FindNextObject(FormObjectSpan objects, const FormObjectRecord* object) {
  const auto place = std::ranges::find(objects, object);
  return objects.end() - place > 1 ? place[1] : nullptr;
}

VariableObjectRecord* FindVariableObject(FormObjectSpan objects, std::string_view varName) {
  for (FormObjectRecord* object : objects) {
    VariableObjectRecord* variable = object->AsVariable();
    if (variable && Matches(variable->varName, varName)) return variable;
  }
  return nullptr;
}

VariableObjectRecord* FindVariableObject(const FormRecord& form, std::string_view varName) {
  return FindVariableObject(form.AllObjects(), varName);
}

FormObjectRecord* FindObjectByName(FormObjectSpan objects, std::string_view name) {
  for (FormObjectRecord* object : objects) {
    if (Matches(object->name, name)) return object;
  }
  return nullptr;
}

FormObjectRecord* FindObjectByName(const FormRecord& form, std::string_view name) {
  return FindObjectByName(form.AllObjects(), name);
}

}  // namespace zq
