#include "foundation/resources/indexed_strings.h"

#include "platform/memory/byte_reader.h"
#include "platform/system/calendar.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

constexpr ResourceId kDateFormatList = 73;
constexpr ResourceId kScriptDateFormatList = -18000;
constexpr int kDatePatternItem = 4;
constexpr int kLastLayerMessage = 2048;
constexpr ResourceId kLayerMessageList = -16000;

// The items of a list, as far as it holds them. They last as long as the handle's data.
std::vector<std::string_view> SplitList(RawHandle list) {
  ByteReader in(list.Span(), kNativeOrder);
  std::vector<std::string_view> items;
  for (int left = in.I16(); left > 0 && !in.AtEnd(); --left) items.push_back(in.PText());
  return items;
}

std::string_view ItemOf(std::span<const std::string_view> items, int item) {
  return item >= 1 && item <= std::ssize(items) ? items[item - 1] : std::string_view();
}

// The list that was read last.
class ListCache {
 public:
  std::string_view Item(ResourceId id, int item) {
    if (!list_ || id != id_ || generation_ != TbxResourceGeneration() || list_.Data() != data_) {
      list_ = TbxGetResource("STR#"_cc, id);
      id_ = id;
      generation_ = TbxResourceGeneration();
      data_ = list_.Data();
      items_ = SplitList(list_);
    }
    return ItemOf(items_, item);
  }

 private:
  RawHandle list_;
  ResourceId id_ = 0;
  uint32_t generation_ = 0;
  const uint8_t* data_ = nullptr;
  std::vector<std::string_view> items_;
};

}  // namespace

int CountIndexedStrings(ResourceId list) {
  return static_cast<int>(SplitList(TbxGetResource("STR#"_cc, list)).size());
}

Str255 GetIndexedString(ResourceId list, int item) {
  static ListCache cache;
  if (gScriptSystemActive && list == kDateFormatList) {
    if (item == kDatePatternItem) return JoinDateParts("DD", "MM", "YY");
    if (item < kDatePatternItem) list = kScriptDateFormatList;
  }
  return cache.Item(list, item);
}

Str255 GetMessageText(int number) {
  if (number <= kLastLayerMessage) return GetIndexedString(kLayerMessageList, number);
  return GetIndexedString(ResourceId(number / 256), number % 256);
}

Str80 GetTHMListEntry(const ThemeListSource& source, int item) {
  RawHandle list;
  if (source.file != kNoResFile) {
    const ScopedResFile current(source.file);
    list = TbxGet1Resource("THM#"_cc, source.id);
  }
  return ItemOf(SplitList(list ? list : TbxGetResource("THM#"_cc, source.id)), item);
}

}  // namespace zq
