// A menu, 'MENU':
//
//   [[menu]]
//   id = 8000
//   title = "File"
//   items = [
//     { text = "Open…", key = "O" },   # also: enabled = false, checked = true, submenu = ID (to 255)
//     "-",                             # a plain text; a hyphen is a separator
//     "Quit",
//   ]

#include "platform/ui/menus.h"

#include "compiler.h"

namespace zq {
namespace {

constexpr size_t kEnableFlagCount = 32;

MenuItem ReadItem(const Source& source) {
  if (source.IsText()) return {source.Text()};
  MenuItem item{source["text"].Text()};
  item.key = source.TextOr("key", {}, 1)[0];
  item.mark = source.FlagOr("checked", false) ? kCheckMarkChar : 0;
  item.enabled = source.FlagOr("enabled", true);
  if (source.Has("submenu")) {
    item.key = kSubmenuKey;
    item.mark = source["submenu"].Int<uint8_t>();
  }
  return item;
}

void CompileMenu(const Source& entry, ResourceSet& resources) {
  uint32_t enableFlags = entry.FlagOr("enabled", true) ? ~0u : ~1u;
  ByteWriter items(kNativeOrder);
  size_t number = 0;
  for (const Source& source : entry.ItemsOf("items")) {
    const MenuItem item = ReadItem(source);
    if (item.text.empty()) source.Fail("a menu item needs a text");
    if (++number < kEnableFlagCount && (!item.enabled || item.IsSeparator())) {
      enableFlags &= ~(1u << number);
    }
    items.PText(item.text);
    items.Append(Bytes{0, uint8_t(item.key), uint8_t(item.mark), item.face});
  }
  ByteWriter writer(kNativeOrder);
  writer.I16(entry["id"].Int());
  writer.Zeros(8);
  writer.U32(enableFlags);
  writer.PText(entry.TextOr("title"));
  writer.Append(items.View());
  writer.U8(0);
  resources.Add(entry, "MENU"_cc, writer.Finish());
}

const ResourceKind kMenu("menu", CompileMenu);

}  // namespace
}  // namespace zq
