/*
 * Keeps one text-edit record in step with its dialog item: Setup creates and configures the
 * record, and drawing, mouse, keys, drops and edit commands then act on it. Until Setup succeeds
 * there is no record, so the methods that need one test for it first. The owning view knows which
 * field is active; a click asks it to choose this one, and SetActive and FocusChanged switch the
 * caret on or off.
 */
#include "formruntime/views/edit_text_item.h"

#include "formruntime/views/dialog_view.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/cursors.h"
#include "platform/ui/look_colours.h"
#include "platform/ui/sound.h"
#include "platform/ui/windows.h"

namespace zq::views {
namespace {

constexpr int kWholeText = 32000;

void Beep() { TbxSysBeep(); }

}  // namespace

EditTextItem::EditTextItem() {
  kind_ = kKind;
  focusable_ = true;
  frameStyle_ = FrameStyle::kThreeD;
}

std::string_view EditTextItem::Text() const {
  return textEdit_ ? TbxTEGetText(textEdit_.get()) : std::string_view();
}

bool EditTextItem::Setup(std::string_view, const ItemStyle*) {
  face_ = 0;
  Window* window = GetWindow();
  const ScopedPort port(window ? window : TbxGetPort());
  FontInfo info;
  {
    // The font is set only to measure it; the guard puts the port's text settings back at the end
    // of the block.
    const ScopedTextState text;
    TbxTextFont(font_);
    TbxTextSize(textSize_);
    TbxTextFace(face_);
    info = TbxGetFontInfo();
  }
  // A field shows whole lines only.
  const int lineHeight = std::max(info.LineHeight(), 1);
  // With 16-pixel lines a height of 40 loses 40 % 16 = 8 and keeps two lines, while a height of 10
  // loses all 10 and becomes empty. The minimum of 1 above keeps this from dividing by zero.
  rect_.bottom -= rect_.Height() % lineHeight;
  textEdit_.reset(TbxTENew(rect_, rect_));
  if (!textEdit_) return false;
  TextEdit& edit = *textEdit_;
  edit.wraps = false;
  edit.font = {.font = font_, .size = textSize_, .face = face_};
  edit.justification = static_cast<Justification>(justification_);
  edit.lineHeight = lineHeight;
  edit.fontAscent = info.ascent;
  // Line starts depend on the font and wrapping, so they are recalculated once those fields are
  // set.
  TbxTECalText(&edit);
  return true;
}

void EditTextItem::DrawContent() {
  if (!textEdit_) return;
  const ScopedColours colours;
  TbxRGBBackColor(kWhiteRGB);
  TbxRGBForeColor(TbxGetSystemColour(SystemColour::kWindowText));
  TbxEraseRect(rect_);
  Port* current = TbxGetPort();
  // Text is drawn into the record's own port, so when the view draws into another one, such as an
  // off-screen port, the record is pointed there for the update. It is then pointed at the window,
  // where later typing must appear.
  if (textEdit_->port != current) {
    textEdit_->port = current;
    TbxTEUpdate(rect_, textEdit_.get());
    textEdit_->port = GetWindow();
  } else {
    TbxTEUpdate(rect_, textEdit_.get());
  }
}

void EditTextItem::AdjustCursor(Point, Modifiers) {
  if (const Cursor* cursor = TbxGetCursor(kIBeamCursorId)) TbxSetCursor(*cursor);
}

bool EditTextItem::HitTest(Point point) const {
  return enabled_ && clickable_ && editable_ && rect_.Contains(point);
}

bool EditTextItem::Idle() {
  if (active_ && textEdit_) TbxTEIdle(textEdit_.get());
  return true;
}

void EditTextItem::HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) {
  if (isMouseUp || !textEdit_) return;
  parent_->SetTracking(true);
  parent_->SetActiveTextItem(this);
  TbxTEActivate(textEdit_.get());
  // The click comes last so that its selection stands, rather than the whole-text selection that
  // SetActive makes.
  TbxTEClick(point, (modifiers & kShiftKey) != 0, textEdit_.get());
}

int32_t EditTextItem::ReceiveDrop(DialogItem& source, Point point, ByteSpan data, FourCC flavour) {
  if (flavour == kTextFlavour && !data.empty() && textEdit_) {
    // Dropped text replaces the current selection; with just a caret nothing is deleted and the
    // text goes in there. The base class is told of the drop in either case and supplies the
    // result.
    TbxTEDelete(textEdit_.get());
    TbxTEInsert(AsText(data), textEdit_.get());
  }
  return DialogItem::ReceiveDrop(source, point, data, flavour);
}

bool EditTextItem::HandleKey(char key, Modifiers) {
  if (key == kEnterKey || key == kTabKey || key == kReturnKey || key == kEscapeKey) return false;
  if (!textEdit_) return false;
  TextEdit& edit = *textEdit_;
  const int start = edit.selStart;
  const int end = edit.selEnd;
  switch (key) {
    case kLeftArrowKey:
      // A selection collapses to its edge before the caret moves on: with 3 to 7 selected, Left
      // gives 3 and Right gives 7, and a second Left gives 2. At either end of the text the key
      // beeps and still counts as handled.
      if (start != end) {
        TbxTESetSelect(start, start, &edit);
      } else if (start == 0) {
        Beep();
      } else {
        TbxTESetSelect(start - 1, start - 1, &edit);
      }
      return true;
    case kRightArrowKey:
      if (start != end) {
        TbxTESetSelect(end, end, &edit);
      } else if (end >= edit.Length()) {
        Beep();
      } else {
        TbxTESetSelect(end + 1, end + 1, &edit);
      }
      return true;
    // Up and Down jump to the start and end of the whole text, not by a line.
    case kUpArrowKey: TbxTESetSelect(0, 0, &edit); return true;
    case kDownArrowKey: TbxTESetSelect(edit.Length(), edit.Length(), &edit); return true;
    default: {
      // Typing redraws at once, outside DrawContent, so the clip keeps long unwrapped lines inside
      // the field.
      const ScopedClip clip{Region(rect_)};
      TbxTEKey(key, &edit);
      return true;
    }
  }
}

bool EditTextItem::HandleCommand(EditCommand command) {
  switch (command) {
    case EditCommand::kCut: return Cut();
    case EditCommand::kCopy: return Copy();
    case EditCommand::kPaste: return Paste();
    case EditCommand::kClear: return Clear();
    case EditCommand::kSelectAll: return SelectAll();
  }
  return false;
}

bool EditTextItem::Cut() {
  // The edit commands report themselves handled even when there is no record to act on.
  if (textEdit_) TbxTECut(textEdit_.get());
  return true;
}

bool EditTextItem::Copy() {
  if (textEdit_) TbxTECopy(textEdit_.get());
  return true;
}

bool EditTextItem::Paste() {
  if (textEdit_) TbxTEPaste(textEdit_.get());
  return true;
}

bool EditTextItem::Clear() {
  if (textEdit_) TbxTEDelete(textEdit_.get());
  return true;
}

bool EditTextItem::SelectAll() {
  if (textEdit_) TbxTESetSelect(0, kWholeText, textEdit_.get());
  return true;
}

void EditTextItem::SetEnabled(bool enabled, bool redraw) {
  // The focus moves on while this item is still enabled, so that a disabled field does not keep
  // the caret.
  if (active_ && !enabled && parent_) parent_->FocusNext();
  DialogItem::SetEnabled(enabled, redraw);
}

void EditTextItem::SetRect(Rect rect, bool redraw) {
  rect = NormalisedRect(rect);
  // The comparison needs the old rectangle, so it comes before the base class is given the new
  // one.
  if (rect != rect_ && textEdit_) textEdit_->destRect = textEdit_->viewRect = rect;
  DialogItem::SetRect(rect, redraw);
}

void EditTextItem::SetText(std::string_view text) {
  if (!textEdit_) return;
  TbxTESetText(text, textEdit_.get());
  Invalidate();
}

void EditTextItem::FocusChanged(bool focused) {
  // Unlike SetActive, this leaves the selection as it was, and it ignores a field that is not the
  // active one.
  if (!active_ || !textEdit_) return;
  focused ? TbxTEActivate(textEdit_.get()) : TbxTEDeactivate(textEdit_.get());
}

void EditTextItem::SetActive(bool active) {
  // The flag is stored even without a record, because Idle, FocusChanged and SetEnabled consult
  // it.
  active_ = active;
  if (!textEdit_) return;
  if (active) {
    TbxTEActivate(textEdit_.get());
    TbxTESetSelect(0, kWholeText, textEdit_.get());
  } else {
    TbxTEDeactivate(textEdit_.get());
  }
}

}  // namespace zq::views
