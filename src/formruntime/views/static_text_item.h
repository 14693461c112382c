#pragma once

#include "formruntime/views/dialog_item.h"
#include "platform/graphics/colour.h"
#include "platform/text/pstring.h"

// A text that the user cannot edit. It takes the height of one line of its font and the width of
// its text, whatever rectangle it was given.

namespace zq::views {

class StaticTextItem : public DialogItem {
 public:
  StaticTextItem();

  bool Setup(std::string_view title, const ItemStyle* style) override;
  // Draws nothing: the caller redraws.
  void SetText(std::string_view text) override;
  void DrawContent() override;
  std::string_view Text() const { return text_.View(); }
  void SetColours(RGBColor text, RGBColor back) {
    textColour_ = text;
    backColour_ = back;
  }

 private:
  void FitToText();

  Str255 text_;
  RGBColor textColour_ = kBlackRGB;
  RGBColor backColour_;
};

}  // namespace zq::views
