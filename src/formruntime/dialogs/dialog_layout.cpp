#include "formruntime/dialogs/dialog_layout.h"

#include <algorithm>

#include "formruntime/dialogs/dialog_object.h"
#include "forms/format/style_list.h"
#include "forms/object_queries.h"
#include "platform/graphics/geometry_codec.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/appearance/window_geometry.h"

namespace zq {
namespace {

constexpr int kSizeObjectMargin = 3;
constexpr int kButtonTitleMargin = 20;
constexpr int kTitleAllowance = 20;

// The resource that replaces the dialogs' font: a header, then the font to replace, the standard
// replacement and the large one.
constexpr ResourceId kFontStyleId = 804;
constexpr size_t kFontStyleHeaderSize = 34;
constexpr size_t kFontNameSize = 66;
constexpr size_t kFontEntrySize = kFontNameSize + 2;

FourCC PositionType() { return FourCC('x') << 24 | gWindowPositionNumber; }

std::optional<Point> RememberedPosition(const DialogRecord& dialog) {
  const ScopedResFile toolFile(kSystemResFile);
  ByteReader reader(TbxGetResource(PositionType(), dialog.formId).Span(), kNativeOrder);
  const Rect rect = ReadRect(reader);
  if (!reader.Ok() || !TitleStripInFrame(rect)) return std::nullopt;
  return rect.TopLeft();
}

Rect CentreInFrame(Point size, int leastTop) {
  const Rect frame = GetFrameClientRect();
  const int left = frame.left + (frame.Width() - size.h) / 2;
  const int top = frame.top + (frame.Height() - size.v - kTitleAllowance) / 3 + kTitleAllowance;
  return Rect::FromSize({std::max(left, frame.left), std::max(top, leastTop)}, size.h, size.v);
}

std::optional<FontSpec> FontStyleEntry(ByteSpan resource, size_t index) {
  ByteReader reader(resource, kNativeOrder);
  reader.Seek(kFontStyleHeaderSize + index * kFontEntrySize);
  const FontSpec font{TbxGetFNum(reader.PTextField(kFontNameSize)), reader.U8(), reader.U8()};
  return reader.Ok() ? std::optional(font) : std::nullopt;
}

// Gives the pixels by which the button has grown.
int Retitle(VariableObjectRecord* button, std::string_view title) {
  if (!button || title.empty()) return 0;
  button->text = title;
  const int needed = MeasureTextWidth(button->style, title) + kButtonTitleMargin;
  const int growth = std::max(0, needed - button->rect.Width());
  button->rect.left -= growth;
  return growth;
}

}  // namespace

Point ComputeDialogSize(const FormRecord& form, uint16_t sizeId) {
  if (sizeId != 0) {
    if (const auto* limit = FindObjectByName(form, "Limit" + std::to_string(sizeId) + ":@")) {
      return limit->rect.BottomRight() + Point{kSizeObjectMargin, kSizeObjectMargin};
    }
  }
  const FormObjectList objects = GetFormPageObjects(form, 1);
  return {form.width > 0 ? form.width : GetObjectListWidth(objects),
          form.height > 0 ? form.height : GetObjectListHeight(objects)};
}

Rect PlaceDialogWindow(const DialogRecord& dialog, Point size) {
  if (dialog.windowKind != kModalDialogKind) {
    if (const auto corner = RememberedPosition(dialog))
      return Rect::FromSize(*corner, size.h, size.v);
  }
  return CentreInFrame(size, GetFrameWorkArea().top + kWindowTitleBarHeight);
}

Rect CenteredDialogRect(int width, int height) {
  constexpr int kLeastTop = 60;
  return CentreInFrame({width, height}, GetFrameClientRect().top + kLeastTop);
}

// Positions go to the preferences, which stand in for the tool's own file: the structure that is
// being examined is not written for their sake. One that cannot be kept is only forgotten.
void SaveDialogWindowPosition(const DialogRecord& dialog) {
  if (!dialog.ownsWindow || dialog.windowKind == kModalDialogKind) return;
  ByteWriter writer(kNativeOrder);
  WriteRect(writer, GetWindowGlobalRect(dialog.window));
  const ScopedResFile toolFile(kSystemResFile);
  const RawHandle data = TbxNewHandleFrom(writer.View());
  if (data && TbxAddResource(data, PositionType(), dialog.formId) != kNoErr) TbxDisposeHandle(data);
}

void ApplyDialogFontStyle(FormObjectSpan objects) {
  const ByteSpan resource = TbxGetResource(kStyleListType, kFontStyleId).Span();
  const std::optional<FontSpec> standard = FontStyleEntry(resource, 0);
  const std::optional<FontSpec> chosen = FontStyleEntry(resource, gLargeDialogFonts ? 2 : 1);
  if (!standard || !chosen) return;
  for (FormObjectRecord* object : objects) {
    ObjectTextStyle* style = object->type == FormObjectType::kText ? &object->AsText()->style
                             : object->AsVariable()                ? &object->AsVariable()->style
                                                                   : nullptr;
    if (!style || style->font != standard->font || style->size != standard->size) continue;
    style->font = chosen->font;
    style->size = chosen->size;
    style->face |= chosen->face;
  }
}

void RetitleDialogButtons(DialogRecord& dialog) {
  const int growth = Retitle(FindVariableObject(*dialog.formRecord, "bOK"), dialog.okButtonTitle);
  VariableObjectRecord* cancel = FindVariableObject(*dialog.formRecord, "bCancel");
  if (cancel) cancel->rect = cancel->rect.Moved(-growth, 0);
  Retitle(cancel, dialog.cancelButtonTitle);
}

}  // namespace zq
