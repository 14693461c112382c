/*
 * Sizes a text item to its text and draws it in its own colours. Setup and SetText both store the
 * text and call FitToText, so the rectangle follows the text before DrawContent erases and fills
 * it.
 */
#include "formruntime/views/static_text_item.h"

#include "formruntime/views/view_look.h"
#include "forms/drawing/wrapped_text.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/windows.h"

namespace zq::views {
namespace {

constexpr int kTextRoom = 5;

}  // namespace

StaticTextItem::StaticTextItem() : backColour_(ViewBackgroundColour()) { kind_ = "sTxt"_cc; }

bool StaticTextItem::Setup(std::string_view title, const ItemStyle*) {
  text_ = Str255(title);
  FitToText();
  return true;
}

void StaticTextItem::SetText(std::string_view text) {
  text_ = Str255(text);
  FitToText();
}

void StaticTextItem::FitToText() {
  // Text is measured with the port's font settings, so a port is needed even without a window;
  // then the current one serves. With ascent 9, descent 2 and a text 60 wide, the item becomes 11
  // high and 65 wide.
  const ScopedPort port(GetWindow() ? GetWindow() : TbxGetPort());
  const ScopedTextState text;
  TbxTextFont(font_);
  TbxTextSize(textSize_);
  TbxTextFace(face_);
  const FontInfo info = TbxGetFontInfo();
  rect_.bottom = rect_.top + info.ascent + info.descent;
  rect_.right = rect_.left + TbxTextWidth(text_.View()) + kTextRoom;
}

void StaticTextItem::DrawContent() {
  const ScopedDrawingState saved;
  TbxPenNormal();
  TbxRGBBackColor(backColour_);
  TbxRGBForeColor(textColour_);
  TbxEraseRect(rect_);
  TbxTextFont(font_);
  TbxTextSize(textSize_);
  TbxTextFace(face_);
  TbxTextMode(TransferMode::kSrcOr);
  DrawWrappedText(text_.View(), rect_, static_cast<Justification>(justification_));
}

}  // namespace zq::views
