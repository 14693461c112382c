/*
 * Converts stored structures between byte orders by walking parsed templates over their bytes with
 * a FlipCursor, and keeps the table of those templates. Loading fills gTemplates from a resource
 * and then from a text file, if one can be opened; both go through InstallByteSwapTemplates, which
 * puts a parsed table in place as a whole. SwapStruct finds its template in that table, so until a
 * text has been installed it walks nothing.
 */
#include "foundation/byte_order/swap_templates.h"

#include "foundation/byte_order/template_text.h"
#include "foundation/numbers/extended_real.h"
#include "foundation/resources/checked_resources.h"
#include "platform/memory/memory.h"
#include "platform/resources/flip_cursor.h"

namespace zq {
namespace {

constexpr FourCC kTemplatesType = "Swap"_cc;
constexpr ResourceId kTemplatesId = 256;
constexpr std::string_view kTemplatesFile = "ByteSwap.TXT";

SwapTemplateTable gTemplates;

// Walks one template. It remembers the last value of each item, for counts and switches.
class TemplateWalk {
 public:
  explicit TemplateWalk(FlipCursor& cursor) : cursor_(cursor) {}

  void Run(const SwapTemplateItem& root) {
    if (root.kind != SwapItemKind::kGroup) return void(Walk(root));
    // An item's value is kept under its index in the template, the same index that the parser
    // stores in `field`. The parser's limit of kMaxSwapGroupItems keeps i within values_.
    for (size_t i = 0; i < root.items.size() && cursor_.Ok(); ++i) values_[i] = Walk(root.items[i]);
  }

 private:
  int32_t Walk(const SwapTemplateItem& item) {
    using enum SwapItemKind;
    switch (item.kind) {
      case kWords: return cursor_.Words(item.number);
      case kLongs: return cursor_.Longs(item.number);
      case kSkipBytes:
      case kFiller: cursor_.Skip(item.number); break;
      case kExtended: cursor_.Skip(item.number * int64_t{kExtendedSize}); break;
      case kPString: cursor_.Skip(1 + cursor_.Peek<uint8_t>()); break;
      // The skip is cut to what remains, so a missing pad byte at the very end is no overrun: at
      // position 7 with nothing left it skips 0 bytes.
      case kAlignWord: cursor_.Skip(std::min(cursor_.Position() % 2, cursor_.Remaining())); break;
      case kAlignLong: cursor_.Skip(std::min(cursor_.Position() % 4, cursor_.Remaining())); break;
      case kRepeatCount: Repeat(item, item.number); break;
      case kRepeatByField: Repeat(item, item.field ? values_[*item.field] : 0); break;
      case kSwitch: Choose(item); break;
      case kGroup:
      case kCase:
        // The values read here are dropped, so an item inside a group or case cannot serve as a
        // count or pick a case.
        for (const SwapTemplateItem& part : item.items) Walk(part);
        break;
      default: break;
    }
    return 0;
  }

  void Repeat(const SwapTemplateItem& item, int32_t count) {
    // Each pass is a new walk with values of its own, so a count read in one record does not reach
    // the next. A template name that the parser could not find walks nothing.
    if (item.repeated) cursor_.Repeat(count, [&] { TemplateWalk(cursor_).Run(*item.repeated); });
  }

  void Choose(const SwapTemplateItem& item) {
    if (!item.field) return;
    const auto chosen =
        std::ranges::find(item.items, values_[*item.field], &SwapTemplateItem::number);
    if (chosen != item.items.end()) Walk(*chosen);
  }

  FlipCursor& cursor_;
  std::array<int32_t, kMaxSwapGroupItems> values_{};
};

Result<OwnedHandle> ReadAndClose(OwnedFile file) {
  const Result<int64_t> length = TbxGetEOF(file.Get());
  if (!length) return length.GetError();
  OwnedHandle text(TbxNewHandle(*length));
  if (!text) return kErrMemoryFull;
  if (const Error error = TbxFSRead(file.Get(), text.Span())) return error;
  return text;
}

// The file goes only when its text has been understood and is safely stored.
Error AdoptTemplatesFile(OwnedFile file, VolumeRef volume) {
  Result<OwnedHandle> text = ReadAndClose(std::move(file));
  if (!text) return text.GetError();
  if (const Error error = InstallByteSwapTemplates(AsText(text->Span()))) return error;
  const ScopedResFile toolFile(kSystemResFile);
  if (const Error error =
          TbxAddResource(text->Get(), kTemplatesType, kTemplatesId, kTemplatesFile)) {
    return error;
  }
  // Once added, the handle belongs to the resource file, so `text` gives it up. If this write
  // fails, the file stays on the volume although its templates are already in force.
  if (const Error error = WriteResourceChecked(text->Release(), UpdateFile::kYes)) return error;
  return TbxFSDelete(kTemplatesFile, volume);
}

}  // namespace

// The stored templates come first, so that they stay in force when the file is refused.
Error LoadByteSwapTemplates(VolumeRef volume) {
  const RawHandle stored = TbxGetResource(kTemplatesType, kTemplatesId);
  // This error is returned only if the file cannot be opened; otherwise the outcome of adopting
  // the file counts. The table copies the names it needs, so the handle can go at once.
  const Error error = stored ? InstallByteSwapTemplates(AsText(stored.Span())) : TbxResError();
  if (stored) TbxReleaseResource(stored);
  const Result<FileRef> file = TbxFSOpen(kTemplatesFile, volume, FilePermission::kRead);
  return file ? AdoptTemplatesFile(OwnedFile(*file), volume) : error;
}

Error InstallByteSwapTemplates(std::string_view text) {
  Result<SwapTemplateTable> table = ParseSwapTemplates(text);
  if (table) gTemplates = *std::move(table);
  return table.GetError();
}

bool HasByteSwapTemplates() { return !gTemplates.empty(); }

Result<size_t> SwapStruct(FlipDirection direction, SwapTemplateId id, MutableByteSpan data) {
  FlipCursor cursor(direction, data);
  if (FindSwapTemplate(id)) TemplateWalk(cursor).Run(*gTemplates[id]);
  if (!cursor.Ok()) return kErrSwapOverrun;
  return cursor.Position();
}

// The parser files a template without a number under 0, but 0 also means "not found" in
// FindSwapTemplateByName, so it is refused here.
bool FindSwapTemplate(SwapTemplateId id) { return id != 0 && gTemplates.contains(id); }

SwapTemplateId FindSwapTemplateByName(std::string_view name) {
  const auto found = FindTemplateNamed(gTemplates, name);
  return found == gTemplates.end() ? 0 : found->first;
}

}  // namespace zq
