/*
 * Holds the program's clipboard by type and keeps its text in step with the desktop's. Before data
 * is read or added, FollowDesktop looks for a foreign change and, on finding one, drops everything
 * held. TellDesktop goes the other way and notes what it wrote, so that the program's own text is
 * not taken for foreign. Inside, lines end in a return; outside, in a newline.
 */
#include "platform/ui/scrap.h"

#include <map>

#include "platform/backends/backend.h"
#include "platform/memory/memory.h"
#include "platform/text/charset.h"
#include "platform/ui/internal/layer.h"

namespace zq {
namespace {

constexpr FourCC kTextType = "TEXT"_cc;

struct Scrap {
  std::map<FourCC, Bytes> items;
  int changeCount = 0;
  // The desktop's clipboard as it was when last written or read.
  std::string desktopText;
  // Empty until the first look, which therefore reads the text in any case.
  std::optional<int> desktopChangeCount;
};
Scrap gScrap;

// Whatever the line ends are, they come out as `lineEnd`.
std::string WithLineEnds(std::string_view text, char lineEnd) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // The second half of a pair: "a\r\nb" yields one line end, not two.
    if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') continue;
    result += text[i] == '\r' || text[i] == '\n' ? lineEnd : text[i];
  }
  return result;
}

// Asking the desktop means asking another program, so it is done only when the data is wanted or
// there is a sign of a change.
enum class Look { kIfChanged, kAlways };

void FollowDesktop(Look look) {
  Backend* backend = layer::FrameBackend();
  if (!backend) return;
  const int count = backend->ClipboardChangeCount();
  // The new count is stored even when this returns early.
  if (std::exchange(gScrap.desktopChangeCount, count) == count && look == Look::kIfChanged) return;
  std::string text = backend->ClipboardText();
  // Equal text means no foreign copy, so the other types survive.
  if (text == gScrap.desktopText) return;
  gScrap.items.clear();
  ++gScrap.changeCount;
  const std::string converted = WithLineEnds(TbxConvertText(text), '\r');
  if (!converted.empty()) gScrap.items[kTextType].assign(converted.begin(), converted.end());
  gScrap.desktopText = std::move(text);
}

void TellDesktop(std::string_view text) {
  Backend* backend = layer::FrameBackend();
  if (!backend) return;
  gScrap.desktopText = TbxTranslateText(WithLineEnds(text, '\n'));
  std::erase(gScrap.desktopText, '\0');
  backend->SetClipboardText(gScrap.desktopText);
  // Read after the write, so that the count includes it.
  gScrap.desktopChangeCount = backend->ClipboardChangeCount();
}

const Bytes* FindItem(FourCC type, Look look) {
  FollowDesktop(look);
  const auto found = gScrap.items.find(type);
  return found == gScrap.items.end() ? nullptr : &found->second;
}

}  // namespace

void layer::ResetScrap() { gScrap = {}; }

void TbxZeroScrap() {
  gScrap.items.clear();
  ++gScrap.changeCount;
  TellDesktop({});
}

Error TbxPutScrap(FourCC type, ByteSpan data) {
  // Foreign text must clear the old items now; found later, it would take the new data with them.
  FollowDesktop(Look::kIfChanged);
  gScrap.items[type].assign(data.begin(), data.end());
  ++gScrap.changeCount;
  if (type == kTextType) TellDesktop(AsText(data));
  return kNoErr;
}

int32_t TbxGetScrap(RawHandle destination, FourCC type) {
  // Without a destination only the size is wanted, so the cheaper look will do.
  const Bytes* item = FindItem(type, destination ? Look::kAlways : Look::kIfChanged);
  if (!item) return kErrNoScrapOfType;
  if (destination) {
    if (const Error error = TbxMunger(destination, 0, destination.Size(), *item)) return error;
  }
  return int32_t(item->size());
}

std::optional<Bytes> ReadScrap(FourCC type) {
  const Bytes* item = FindItem(type, Look::kAlways);
  return item ? std::optional(*item) : std::nullopt;
}

ScrapInfo TbxInfoScrap() {
  FollowDesktop(Look::kIfChanged);
  ScrapInfo info{.changeCount = gScrap.changeCount};
  for (const auto& [type, data] : gScrap.items) info.size += int32_t(data.size());
  return info;
}

}  // namespace zq
