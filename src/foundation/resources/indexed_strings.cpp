/*
 * Looks up items of 'STR#' and 'THM#' lists by splitting a list into views of its handle's data.
 * Indexed strings go through a small cache that lasts for the run, while counts and theme lookups
 * split the list anew. With the script system active, part of the date format list is answered
 * from elsewhere.
 */
#include "foundation/resources/indexed_strings.h"

#include <algorithm>
#include <array>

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
  // The loop also stops at the end of the data, so a list that claims five items but ends after
  // three gives three.
  for (int left = in.I16(); left > 0 && !in.AtEnd(); --left) items.push_back(in.PText());
  return items;
}

std::string_view ItemOf(std::span<const std::string_view> items, int item) {
  // Items count from 1. Zero, a negative number or one past the end gives an empty view.
  return item >= 1 && item <= std::ssize(items) ? items[item - 1] : std::string_view();
}

// The lists that were read last: a few, since the tokenizer reads the routine names, the
// keywords and the symbols in turn.
class ListCache {
 public:
  std::string_view Item(ResourceId id, int item) {
    const auto found = std::ranges::find(lists_, id, &List::id);
    // On a miss the slots are reused in turn, whatever their last use: after eight misses the
    // ninth takes slot 0 again.
    List& list = found != lists_.end() ? *found : lists_[next_++ % lists_.size()];
    // The views point into the handle's data, so a slot is read again when that data has moved or
    // the generation has changed.
    if (!list.handle || list.id != id || list.generation != TbxResourceGeneration() ||
        list.handle.Data() != list.data) {
      list.handle = TbxGetResource("STR#"_cc, id);
      list.id = id;
      list.generation = TbxResourceGeneration();
      list.data = list.handle.Data();
      list.items = SplitList(list.handle);
    }
    return ItemOf(list.items, item);
  }

 private:
  struct List {
    RawHandle handle;
    ResourceId id = 0;
    uint32_t generation = 0;
    const uint8_t* data = nullptr;
    std::vector<std::string_view> items;
  };

  std::array<List, 8> lists_;
  size_t next_ = 0;
};

}  // namespace

int CountIndexedStrings(ResourceId list) {
  return static_cast<int>(SplitList(TbxGetResource("STR#"_cc, list)).size());
}

Str255 GetIndexedString(ResourceId list, int item) {
  static ListCache cache;
  if (gScriptSystemActive && list == kDateFormatList) {
    if (item == kDatePatternItem) return JoinDateParts("DD", "MM", "YY");
    // Items below 4 come from list -18000, and those above 4 stay with list 73.
    if (item < kDatePatternItem) list = kScriptDateFormatList;
  }
  return cache.Item(list, item);
}

Str80 GetTHMListEntry(const ThemeListSource& source, int item) {
  RawHandle list;
  if (source.file != kNoResFile) {
    const ScopedResFile current(source.file);
    list = TbxGet1Resource("THM#"_cc, source.id);
  }
  // The wider search is used when no file is named or the named one lacks the list.
  return ItemOf(SplitList(list ? list : TbxGetResource("THM#"_cc, source.id)), item);
}

}  // namespace zq
