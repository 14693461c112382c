// Dialogs and alerts from their resources; docs/file-formats.md gives the layouts.

#include "platform/graphics/geometry_codec.h"
#include "platform/resources/resources.h"
#include "platform/ui/internal/dialog_state.h"

namespace zq {
namespace {

// Turns resource bytes into an open dialog. TbxGetNewDialog decodes the window's template;
// OpenDialogWindow then loads the item list through TbxReadDialogItemList, makes the window, adds
// the controls that need it, and hands everything to TbxAttachDialogItems. Resources are read
// front to back, so the order of the reads is the layout and must not change, and the reader is
// asked once at the end whether the reads succeeded.
constexpr uint8_t kItemDisabledBit = 0x80;
// An item without text: the fixed fields and the length byte of an empty string.
constexpr size_t kSmallestItemSize = 14;

struct DialogTemplate {
  WindowSpec window;
  int itemListId = 0;
  int defaultItem = kOkItem;
  int cancelItem = 0;
};

ByteReader ReadResource(FourCC type, int id) {
  return ByteReader(TbxGetResource(type, id).Span(), kNativeOrder);
}

DialogItem DecodeItem(ByteReader& reader) {
  DialogItem item;
  item.font.face = reader.U8();
  item.font.size = reader.U8();
  item.secondary = reader.Flag();
  reader.Skip(1);
  item.rect = ReadRect(reader);
  const uint8_t type = reader.U8();
  // The top bit of the type byte is split off: 0x84 is a button, type 4, that is disabled.
  item.type = DialogItemType(type & ~kItemDisabledBit);
  item.enabled = !(type & kItemDisabledBit);
  const std::string_view data = reader.PText();
  // Three bytes of text end the item at offset 17, so one byte is skipped and the next item begins
  // at 18.
  reader.AlignEven();
  const bool namesResource = item.type == DialogItemType::kControl ||
                             item.type == DialogItemType::kIcon ||
                             item.type == DialogItemType::kPicture;
  if (namesResource) {
    item.resourceId = ByteReader(AsBytes(data), kNativeOrder).I16();
  } else {
    item.text = data;
  }
  return item;
}

std::optional<std::vector<DialogItem>> LoadItems(int id) {
  Result<std::vector<DialogItem>> items = TbxReadDialogItemList(id);
  return items ? std::optional(std::move(*items)) : std::nullopt;
}

Control* LoadControl(Window* window, const DialogItem& item) {
  ByteReader reader = ReadResource("CNTL"_cc, item.resourceId);
  // Read only to get past it: the item's rectangle is used, not the one stored with the control.
  ReadRect(reader);
  ControlSpec spec{.rect = item.rect};
  spec.value = reader.I16();
  spec.visible = reader.U16() != 0;
  spec.maximum = reader.I16();
  spec.minimum = reader.I16();
  spec.kind = ControlKind(reader.I16());
  spec.reference = reader.I32();
  spec.title = reader.PText();
  return reader.Ok() ? TbxNewControl(window, spec) : nullptr;
}

// Title and buttons close both kinds of resource, and may be left out.
void DecodeEnding(ByteReader& reader, DialogTemplate& dialog) {
  if (!reader.AtEnd()) dialog.window.title = reader.PText();
  reader.AlignEven();
  // The template then keeps its initial numbers: item 1 as default and no cancel button.
  if (reader.AtEnd()) return;
  dialog.defaultItem = reader.I16();
  dialog.cancelItem = reader.I16();
}

Window* OpenDialogWindow(const DialogTemplate& dialog) {
  // Loaded before the window is made, so that a bad list leaves no window behind.
  std::optional<std::vector<DialogItem>> items = LoadItems(dialog.itemListId);
  Window* window = items ? TbxNewCWindow(dialog.window) : nullptr;
  if (!window) return nullptr;
  for (DialogItem& item : *items) {
    if (item.type == DialogItemType::kControl) item.control = LoadControl(window, item);
  }
  TbxAttachDialogItems(window, std::move(*items), dialog.defaultItem, dialog.cancelItem);
  return window;
}

}  // namespace

Window* TbxGetNewDialog(int id, WindowPlace place) {
  ByteReader reader = ReadResource("DLOG"_cc, id);
  DialogTemplate dialog{.window = {.bounds = ReadRect(reader), .place = place}};
  dialog.window.definition = reader.I16();
  dialog.window.visible = reader.U16() != 0;
  dialog.window.hasCloseBox = reader.U16() != 0;
  dialog.window.reference = reader.I32();
  dialog.itemListId = reader.I16();
  DecodeEnding(reader, dialog);
  return reader.Ok() ? OpenDialogWindow(dialog) : nullptr;
}

Result<std::vector<DialogItem>> TbxReadDialogItemList(int id) {
  const RawHandle list = TbxGetResource("DITL"_cc, id);
  if (!list) return kErrResourceNotFound;
  ByteReader reader(list.Span(), kNativeOrder);
  // The stored number is one less than the count, so -1 stands for an empty list.
  const int count = reader.I16() + 1;
  if (!reader.Holds(count, kSmallestItemSize)) return kErrBadResourceFile;
  std::vector<DialogItem> items;
  for (int i = 0; i < count; ++i) items.push_back(DecodeItem(reader));
  // The check above reckons with the smallest items; longer texts can still run past the end.
  if (!reader.Ok()) return kErrBadResourceFile;
  return items;
}

}  // namespace zq
