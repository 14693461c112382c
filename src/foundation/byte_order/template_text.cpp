/*
 * Turns the text of the byte-order templates into a table of item trees, filed by template id. The
 * first word of a line picks the item's kind, and a group, switch or case then reads the lines
 * after it as its own items, up to its end line. Items refer to earlier items by index and to
 * earlier templates by shared pointer. Once malformed_ is set, the parse stops and gives no table.
 */
#include "foundation/byte_order/template_text.h"

#include <algorithm>
#include <charconv>

#include "platform/resources/resources.h"

namespace zq {
namespace {

using enum SwapItemKind;

constexpr int kMaxNesting = 16;
constexpr int kKindCount = static_cast<int>(kAlignLong);
constexpr char kCommentMark = '#';

struct Word {
  std::string_view text;
  bool bracketed = false;

  int32_t Number() const {
    int32_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
  }
};

// Takes the next word off a line; it is empty at the end.
Word TakeWord(std::string_view& line) {
  constexpr std::string_view kSeparators = " \t[]";
  const size_t start = std::min(line.find_first_not_of(kSeparators), line.size());
  const size_t end = std::min(line.find_first_of(kSeparators, start), line.size());
  // Only a bracket in front of the word counts: " [4]" gives "4" as bracketed, while " count"
  // gives a plain word.
  const Word word{line.substr(start, end - start), line.find('[') < start};
  line.remove_prefix(end);
  return word;
}

class TemplateParser {
 public:
  explicit TemplateParser(std::string_view text) : text_(text) {
    for (int kind = 1; kind <= kKindCount; ++kind) {
      keywords_.emplace(TbxGetIndString(kSwapKeywordList, kind + 1).ToString(), SwapItemKind(kind));
    }
  }

  Result<SwapTemplateTable> Run() {
    for (;;) {
      auto item = std::make_shared<SwapTemplateItem>();
      template_ = item.get();
      ParseItem(*item, 1);
      // This has to come before the template is stored, since one that was cut off still has the
      // kind kGroup.
      if (malformed_) return kErrBadParameter;
      if (item->kind == kEndOfText) break;
      // A later template with the same id replaces the earlier one, which lives on in the
      // templates that already repeat it.
      if (item->kind == kGroup) table_[item->number] = item;
    }
    if (table_.empty()) return kErrBadParameter;
    return std::move(table_);
  }

 private:
  // The next line that says something; empty at the end of the text.
  std::string_view TakeLine() {
    while (!text_.empty()) {
      const std::string_view line = text_.substr(0, text_.find_first_of("\r\n"));
      text_.remove_prefix(std::min(line.size() + 1, text_.size()));
      std::string_view probe = line;
      const std::string_view first = TakeWord(probe).text;
      if (!first.empty() && first.front() != kCommentMark) return line;
    }
    return {};
  }

  void ParseItem(SwapTemplateItem& item, int depth) {
    std::string_view line = TakeLine();
    if (line.empty()) return;
    const std::string_view first = TakeWord(line).text;
    const auto keyword = keywords_.find(first);
    item.kind = keyword == keywords_.end() ? kGroup : keyword->second;
    const Word argument = TakeWord(line);

    switch (item.kind) {
      case kSkipBytes:
      case kWords:
      case kLongs:
      case kExtended:
        // A number in brackets is a count and leaves the item without a name; a name leaves the
        // count at 1, so a words or longs item that others refer to holds a single value.
        if (argument.bracketed) item.number = argument.Number();
        if (!argument.bracketed) item.name = argument.text;
        break;
      case kFiller: item.number = argument.Number(); break;
      case kRepeatByField:
        item.field = FindField(argument.text);
        SetRepeated(item, TakeWord(line).text);
        break;
      case kRepeatCount:
        item.number = argument.Number();
        SetRepeated(item, TakeWord(line).text);
        break;
      case kGroup:
        item.name = first;
        item.number = argument.Number();
        ParseItemsUntil(kEndTemplate, item, depth);
        break;
      case kSwitch:
        item.field = FindField(argument.text);
        ParseItemsUntil(kEndSwitch, item, depth);
        break;
      case kCase:
        item.number = argument.Number();
        ParseItemsUntil(kEndCase, item, depth);
        break;
      default: break;
    }
    // The height includes the templates that an item repeats, which bounds the recursion of a
    // walk. A template of one plain item has height 2, and each further one that just repeats the
    // last adds 2, so the eighth reaches 16, and the repeat item in a ninth is refused at 17.
    malformed_ |= item.height > kMaxNesting;
  }

  void ParseItemsUntil(SwapItemKind end, SwapTemplateItem& group, int depth) {
    malformed_ |= depth > kMaxNesting;
    while (!malformed_) {
      SwapTemplateItem item;
      ParseItem(item, depth + 1);
      if (item.kind == end) return;
      malformed_ |= item.kind == kEndOfText || group.items.size() == kMaxSwapGroupItems;
      group.height = std::max(group.height, item.height + 1);
      group.items.push_back(std::move(item));
    }
  }

  // Searches the finished top-level items of the current template, so a reference can only point
  // backwards and never into a group or case. Items without a name are in the list too, so an
  // empty name must not be compared.
  std::optional<size_t> FindField(std::string_view name) const {
    for (size_t i = 0; i < template_->items.size() && !name.empty(); ++i) {
      if (template_->items[i].name == name) return i;
    }
    return std::nullopt;
  }

  void SetRepeated(SwapTemplateItem& item, std::string_view name) const {
    // The template being parsed is not in the table yet, so it cannot repeat itself, and no cycle
    // of templates can form.
    const auto found = FindTemplateNamed(table_, name);
    if (found == table_.end()) return;
    item.repeated = found->second;
    item.height = item.repeated->height + 1;
  }

  std::string_view text_;
  std::map<std::string, SwapItemKind, std::less<>> keywords_;
  SwapTemplateTable table_;
  const SwapTemplateItem* template_ = nullptr;  // the one being parsed
  bool malformed_ = false;
};

}  // namespace

Result<SwapTemplateTable> ParseSwapTemplates(std::string_view text) {
  return TemplateParser(text).Run();
}

SwapTemplateTable::const_iterator FindTemplateNamed(const SwapTemplateTable& table,
                                                    std::string_view name) {
  return std::ranges::find_if(table, [&](auto& entry) { return entry.second->name == name; });
}

}  // namespace zq
