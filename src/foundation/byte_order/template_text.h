#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_order/swap_templates.h"

// The parsed form of the byte-order templates.

namespace zq {

// The keyword of kind k is item k + 1 of the string list kSwapKeywordList.
enum class SwapItemKind {
  kSkipBytes = 1,
  kWords,
  kLongs,
  kPString,
  kFiller,
  kRepeatByField,
  kRepeatCount,
  kEndTemplate,
  kGroup,
  kEndOfText,
  kExtended,
  kSwitch,
  kCase,
  kEndSwitch,
  kEndCase,
  kAlignWord,
  kAlignLong,
};

inline constexpr ResourceId kSwapKeywordList = 10132;
inline constexpr size_t kMaxSwapGroupItems = 60;

struct SwapTemplateItem {
  SwapItemKind kind = SwapItemKind::kEndOfText;
  std::string name;
  int32_t number = 1;           // a count, a case's value or a template's id
  std::optional<size_t> field;  // the item of the template that gives a count or picks a case
  std::shared_ptr<const SwapTemplateItem> repeated;
  std::vector<SwapTemplateItem> items;
  int height = 1;  // how deep a walk of this item goes
};

using SwapTemplateTable = std::map<SwapTemplateId, std::shared_ptr<const SwapTemplateItem>>;

// kErrBadParameter for a text that is cut off, nested too deeply or without any template.
Result<SwapTemplateTable> ParseSwapTemplates(std::string_view text);

SwapTemplateTable::const_iterator FindTemplateNamed(const SwapTemplateTable& table,
                                                    std::string_view name);

}  // namespace zq
