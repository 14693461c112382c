// A numbered dialog ('DLOG') or alert ('ALRT') with its items ('DITL'), and a control ('CNTL'):
//
//   [[dialog]]             # or [[alert]]
//   id = 8001
//   title = "Maintenance"
//   size = [360, 140]      # width, height
//   default = 1            # the items that Return and Escape press; 0: none. Unless they are given:
//   cancel = 2             # item 1; and the button "Cancel", or else the only button
//   items = [              # counted from 1; rectangles are top, left, bottom, right
//     { button = "OK", rect = [96, 252, 124, 344] },
//     { button = "Cancel", rect = [96, 152, 124, 244] },
//     { text = "What shall be done?", rect = [16, 16, 32, 344], bold = true },  # also size, grey
//     { radio = "Verify", rect = [40, 16, 60, 344] },     # also check = "...", edit = "..."
//     { icon = 1, rect = [16, 16, 48, 48] },              # also picture = ID, control = ID
//     { user = true, rect = [64, 16, 80, 344] },
//     {},                                                 # a number that is not used
//   ]
//
// Texts, icons and pictures report no clicks unless they have `enabled = true`. A dialog may also
// have `definition`, `visible` and `close_box`. Buttons look best 28 high and 8 apart, radio buttons
// 20 high, one line of text or an edit text (whose box lies outside it) 16, within a margin of 16.
//
//   [[control]]
//   id = 128
//   kind = "scroll bar"    # or "button", "check", "radio"; also title, value, minimum, maximum

#include "platform/ui/dialogs.h"

#include "compiler.h"
#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

constexpr uint8_t kItemDisabledBit = 0x80;
constexpr Point kDialogCorner{64, 64};

struct ItemKind {
  std::string_view key;
  DialogItemType type;
  bool enabled;
};
constexpr ItemKind kItemKinds[] = {
    {"button", DialogItemType::kButton, true},     {"check", DialogItemType::kCheckBox, true},
    {"radio", DialogItemType::kRadioButton, true}, {"control", DialogItemType::kControl, true},
    {"text", DialogItemType::kStaticText, false},  {"edit", DialogItemType::kEditText, true},
    {"icon", DialogItemType::kIcon, false},        {"picture", DialogItemType::kPicture, false},
    {"user", DialogItemType::kUser, true},
};

void WriteItem(const Source& item, const Rect& bounds, ByteWriter& writer) {
  const ItemKind* kind = std::find_if(std::begin(kItemKinds), std::end(kItemKinds) - 1,
                                      [&](const ItemKind& known) { return item.Has(known.key); });
  const Source* content = item.Find(kind->key);
  const Rect rect = content ? item["rect"].AsRect() : Rect{};
  if (!bounds.Contains(rect)) item.Fail("the item lies outside its dialog");

  writer.U8(item.FlagOr("bold", false) ? kFaceBold : kFacePlain);
  writer.U8(item.IntOr<uint8_t>("size", 0));
  writer.Flag(item.FlagOr("grey", false));
  writer.U8(0);
  WriteRect(writer, rect);
  writer.U8(uint8_t(kind->type) | (item.FlagOr("enabled", kind->enabled) ? 0 : kItemDisabledBit));
  if (kind->type == DialogItemType::kUser) {
    if (content) content->Flag();
    writer.PText("");
  } else if (content->IsInteger()) {
    writer.U8(sizeof(ResourceId));
    writer.I16(content->Int());
  } else {
    writer.PText(content->Text());
  }
  writer.AlignEven();
}

// Adds the item list, and gives the dialog's rectangle.
Rect CompileItems(const Source& entry, ResourceSet& resources) {
  const Point size = entry["size"].AsPoint();
  const Rect bounds = Rect::FromSize({}, size.h, size.v);
  ByteWriter writer(kNativeOrder);
  writer.I16(int16_t(entry["items"].Items().size() - 1));
  for (const Source& item : entry["items"].Items()) WriteItem(item, bounds, writer);
  resources.Add(entry, "DITL"_cc, writer.Finish());
  return bounds.MovedTo(kDialogCorner);
}

int16_t FindCancelItem(const std::vector<Source>& items) {
  std::vector<int16_t> buttons;
  for (int16_t number = 1; number <= int(items.size()); ++number) {
    const Source* title = items[number - 1].Find("button");
    if (title && title->Text() == "Cancel") return number;
    if (title) buttons.push_back(number);
  }
  return buttons.size() == 1 ? buttons[0] : 0;
}

void WriteEnding(const Source& entry, ByteWriter& writer) {
  writer.PText(entry.TextOr("title"));
  writer.AlignEven();
  writer.I16(entry.IntOr("default", kOkItem));
  writer.I16(entry.IntOr("cancel", FindCancelItem(entry["items"].Items())));
}

void CompileDialog(const Source& entry, ResourceSet& resources) {
  ByteWriter writer(kNativeOrder);
  WriteRect(writer, CompileItems(entry, resources));
  writer.I16(entry.IntOr("definition", kMovableDialogWindow));
  writer.U16(entry.FlagOr("visible", true));
  writer.U16(entry.FlagOr("close_box", false));
  writer.I32(0);
  writer.I16(entry["id"].Int());
  WriteEnding(entry, writer);
  resources.Add(entry, "DLOG"_cc, writer.Finish());
}

void CompileAlert(const Source& entry, ResourceSet& resources) {
  ByteWriter writer(kNativeOrder);
  WriteRect(writer, CompileItems(entry, resources));
  writer.I16(entry["id"].Int());
  writer.U16(0);
  WriteEnding(entry, writer);
  resources.Add(entry, "ALRT"_cc, writer.Finish());
}

void CompileControl(const Source& entry, ResourceSet& resources) {
  using enum ControlKind;
  constexpr ControlKind kKinds[] = {kPushButton, kCheckBox, kRadioButton, kScrollBar};
  ByteWriter writer(kNativeOrder);
  WriteRect(writer, {});
  writer.I16(entry.IntOr("value", 0));
  writer.U16(true);
  writer.I16(entry.IntOr("maximum", 1));
  writer.I16(entry.IntOr("minimum", 0));
  writer.I16(int16_t(kKinds[entry["kind"].Choice({"button", "check", "radio", "scroll bar"})]));
  writer.I32(0);
  writer.PText(entry.TextOr("title"));
  resources.Add(entry, "CNTL"_cc, writer.Finish());
}

const ResourceKind kDialog("dialog", CompileDialog);
const ResourceKind kAlert("alert", CompileAlert);
const ResourceKind kControl("control", CompileControl);

}  // namespace
}  // namespace zq
