/*
 * Makes records by type code and wraps them as editable objects whose group members sit in a list
 * of their own. The operations on an object change its record in place; scaling and
 * ForEachFormObject go down into members, while the others touch the one object.
 */
#include "forms/format/form_object.h"

namespace zq {

std::unique_ptr<FormObjectRecord> NewObjectRecord(FormObjectType type) {
  switch (type) {
    using enum FormObjectType;
    case kField: return NewFieldObjectRecord();
    case kVariable: return NewVariableObjectRecord();
    case kRectangle: return NewRectangleRecord();
    case kRoundRect: return NewRoundRectRecord();
    case kOval: return NewOvalRecord();
    case kLine: return NewLineRecord();
    case kGrid: return NewGridRecord();
    case kText: return NewTextRecord();
    case kGroupBox: return NewGroupBoxRecord();
    case kPicture: return NewPictureRecord();
    case kLibraryPicture: return std::make_unique<PictureRecord>(kLibraryPicture);
    case kSubform: return NewSubformRecord();
    case kGroup: return NewGroupRecord();
  }
  return nullptr;
}

FormObject::FormObject(FormObjectType type) : record(NewObjectRecord(type)) {
  record->backColor = kWhiteObjectColour;
  if (DataObjectRecord* data = record->AsData()) data->enterable = data->tabStop = true;
}

FormObject::FormObject(std::unique_ptr<FormObjectRecord> made) : record(std::move(made)) {
  if (ObjectGroupRecord* group = record->AsGroup()) {
    // The children are moved out and the record's own list is left empty, so `members` alone holds
    // them. Nested groups unfold through the same constructor.
    for (auto& child : std::exchange(group->children, {})) members.emplace_back(std::move(child));
  }
}

void FormObject::AdjustForVersion(int version, bool inDialog) {
  constexpr int kFirstWithFlags = 1;
  constexpr int kFirstWithTabStops = 3;
  DataObjectRecord* data = record->AsData();
  if (!data || version >= kFirstWithTabStops) return;
  if (version < kFirstWithFlags) data->enterable = true;
  // Must come before `enterable` is cleared below: a version 0 variable of a kind not listed ends
  // up outside a dialog as a tab stop that is not enterable.
  data->tabStop = data->enterable;

  using enum VariableObjectKind;
  if (IsVariable() && !inDialog &&
      !data->Is(kEnterable, kDisplayOnly, kPluginArea, kDropDownList, kHierarchicalList, kComboBox,
                kDropDownMenu)) {
    data->enterable = false;
  }
}

void FormObject::SetLook(int16_t lookNumber) {
  if (lookNumber == record->lookNumber) return;
  // A negative frame kind is raised to 0 when the look changes.
  record->lookFrameKind = std::max<int16_t>(record->lookFrameKind, 0);
  record->lookNumber = lookNumber;
}

void FormObject::RemapFonts(const FontTable& table) {
  if (ObjectTextStyle* style = TextStyleOf(*record)) RemapFontNumber(table, style->font);
}

void FormObject::Scale(int percent, bool whole) {
  const auto scaled = [percent](int value) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(int64_t{value} * percent / 100, INT16_MIN, INT16_MAX));
  };
  Rect& rect = record->rect;
  if (record->AsPicture() && !whole) {
    rect = rect.MovedTo({scaled(rect.left), scaled(rect.top)});
  } else {
    // Edges are scaled, not widths, so edges that coincide still do afterwards.
    rect = {scaled(rect.top), scaled(rect.left), scaled(rect.bottom), scaled(rect.right)};
  }
  ObjectTextStyle* style = TextStyleOf(*record);
  // An object that has a style keeps its own size number.
  if (style && styleId == kNoStyle) style->size = scaled(style->size);
  for (FormObject& member : members) member.Scale(percent, whole);
}

void FormObject::SetDisplayRecord(std::optional<DisplayFormatRecord> displayRecord) {
  DisposeDisplayFormatRecord(displayRecord, IsVariable());
  if (DataObjectRecord* data = record->AsData()) data->displayRecord = displayRecord;
}

void ForEachFormObject(FormObjects& objects, const std::function<void(FormObject&)>& visit) {
  for (FormObject& object : objects) {
    // The object comes before its members, so `visit` may change the member list, but it must not
    // remove the object itself.
    visit(object);
    ForEachFormObject(object.members, visit);
  }
}

}  // namespace zq
