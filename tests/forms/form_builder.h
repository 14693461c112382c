#pragma once

#include "forms/format/form_object.h"
#include "language/values/variables.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture.h"

namespace zq::test {

// The records of a page, in the look's own colours.
class PageBuilder {
 public:
  FormObjectRecord& Add(FormObjectType type, const Rect& rect, int16_t frame = 0) {
    FormObjectRecord& object = *records_.emplace_back(NewObjectRecord(type));
    object.rect = rect;
    object.foreColor = -1;
    object.backColor = -2;
    object.lookFrameKind = frame;
    if (ObjectTextStyle* style = TextStyleOf(object)) *style = {{kApplicationFont, 12}};
    return object;
  }

  // Also makes the variable.
  VariableObjectRecord& Add(VariableObjectKind kind, const Rect& rect, std::string_view text,
                            TypedValue value, int16_t frame = 0) {
    VariableObjectRecord& object = *Add(FormObjectType::kVariable, rect, frame).AsVariable();
    object.subKind = kind;
    object.text = text;
    object.varName = "v" + std::to_string(records_.size()) + "_";
    SetVariableInProcess(object.varName, std::move(value));
    // The variable outlives the page that made it: one that an earlier test disabled starts again.
    FindVariableEntry(object.varName)->flags &= ~kVariableDisabled;
    return object;
  }

  FormObjectList Objects() const { return ListOf(records_); }

 private:
  OwnedObjectRecords records_;
};

// Squares of 10 pixels, side by side.
inline Bytes StripePicture(std::initializer_list<Pixel> colours) {
  Port recorder;
  const ScopedPort port(&recorder);
  const PicHandle picture = TbxOpenPicture({0, 0, 10, 10 * static_cast<int>(colours.size())});
  Rect square{0, 0, 10, 10};
  for (const Pixel colour : colours) {
    TbxRGBForeColor(RGBColor::FromPixel(colour));
    TbxPaintRect(std::exchange(square, square.Moved(10, 0)));
  }
  TbxClosePicture();
  const Bytes bytes(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  return bytes;
}

inline void Disable(const VariableObjectRecord& object) {
  FindVariableEntry(object.varName)->flags |= kVariableDisabled;
}

}  // namespace zq::test
