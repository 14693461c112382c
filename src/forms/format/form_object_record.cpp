/*
 * Gives typed access to form objects by their type code and makes new ones. The casts trust `type`
 * alone, so a record must be made as the class that its code stands for; the factories here keep
 * the two together.
 */
#include "forms/format/form_object_record.h"

namespace zq {
namespace {

using Type = FormObjectType;

template <class Record>
Record* CastIf(FormObjectRecord* object, std::initializer_list<Type> types) {
  // A static_cast checks nothing at run time. A type listed for the wrong class would hand out a
  // pointer to fields that are not there.
  return std::ranges::count(types, object->type) ? static_cast<Record*>(object) : nullptr;
}

}  // namespace

DataObjectRecord* FormObjectRecord::AsData() {
  return CastIf<DataObjectRecord>(this, {Type::kField, Type::kVariable});
}

FieldObjectRecord* FormObjectRecord::AsField() {
  return CastIf<FieldObjectRecord>(this, {Type::kField});
}

VariableObjectRecord* FormObjectRecord::AsVariable() {
  return CastIf<VariableObjectRecord>(this, {Type::kVariable});
}

ShapeRecord* FormObjectRecord::AsShape() {
  return CastIf<ShapeRecord>(
      this, {Type::kRectangle, Type::kRoundRect, Type::kOval, Type::kLine, Type::kGrid});
}

TextRecord* FormObjectRecord::AsText() {
  return CastIf<TextRecord>(this, {Type::kText, Type::kGroupBox});
}

PictureRecord* FormObjectRecord::AsPicture() {
  return CastIf<PictureRecord>(this, {Type::kPicture, Type::kLibraryPicture});
}

SubformRecord* FormObjectRecord::AsSubform() {
  return CastIf<SubformRecord>(this, {Type::kSubform});
}

ObjectGroupRecord* FormObjectRecord::AsGroup() {
  return CastIf<ObjectGroupRecord>(this, {Type::kGroup});
}

// The pointers own nothing and keep the order of the records. They are good only as long as the
// records live, though moving the owning vector does not disturb them.
FormObjectList ListOf(const OwnedObjectRecords& records) {
  FormObjectList list;
  list.reserve(records.size());
  for (const auto& record : records) list.push_back(record.get());
  return list;
}

std::vector<Str255> VariableObjectRecord::ItemTexts() const {
  ByteReader reader(defaultData, kNativeOrder);
  std::vector<Str255> texts;
  // Default data without the tag are something else than a string list, and give no texts.
  if (reader.Text(kItemTextsTag.size()) != kItemTextsTag) return texts;
  // After the tag come a count and that many Pascal strings, so a count of 2 may be followed by
  // "Red" and "Blue". A count of 0 or below gives nothing.
  for (int count = reader.I16(); count > 0; --count) {
    const std::string_view item = reader.PText();
    // Where the data end early, the texts read in full are kept and the broken one is left out.
    if (!reader.Ok()) break;
    texts.emplace_back(item);
  }
  return texts;
}

std::unique_ptr<FieldObjectRecord> NewFieldObjectRecord() {
  return std::make_unique<FieldObjectRecord>();
}

std::unique_ptr<VariableObjectRecord> NewVariableObjectRecord() {
  return std::make_unique<VariableObjectRecord>();
}

// ShapeRecord serves five types, so the code has to be passed in, unlike for a field or variable,
// whose constructor sets it.
std::unique_ptr<ShapeRecord> NewRectangleRecord() {
  return std::make_unique<ShapeRecord>(Type::kRectangle);
}

std::unique_ptr<ShapeRecord> NewRoundRectRecord() {
  return std::make_unique<ShapeRecord>(Type::kRoundRect);
}

std::unique_ptr<ShapeRecord> NewOvalRecord() { return std::make_unique<ShapeRecord>(Type::kOval); }
std::unique_ptr<ShapeRecord> NewLineRecord() { return std::make_unique<ShapeRecord>(Type::kLine); }
std::unique_ptr<ShapeRecord> NewGridRecord() { return std::make_unique<ShapeRecord>(Type::kGrid); }
std::unique_ptr<TextRecord> NewTextRecord() { return std::make_unique<TextRecord>(Type::kText); }

// The same class as a static text; only the code tells them apart.
std::unique_ptr<TextRecord> NewGroupBoxRecord() {
  return std::make_unique<TextRecord>(Type::kGroupBox);
}

std::unique_ptr<PictureRecord> NewPictureRecord() {
  return std::make_unique<PictureRecord>(Type::kPicture);
}

std::unique_ptr<SubformRecord> NewSubformRecord() { return std::make_unique<SubformRecord>(); }
std::unique_ptr<ObjectGroupRecord> NewGroupRecord() {
  return std::make_unique<ObjectGroupRecord>();
}

}  // namespace zq
