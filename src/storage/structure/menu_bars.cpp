/*
 * Fills the database's menu bar list from the structure file, first turning an old 'MEZQ' into the
 * newer resources where that is possible. LoadMenuBarList makes the structure file current and
 * reports errors, and LoadMenuBars does the work under it. A conversion reads the old resource to
 * its end, stores menus, bars and list in that order, and then removes the old one. The bars held
 * between those steps still point into the old resource.
 */
#include "shell/reporting/errors.h"
#include "storage/access/database_in_use.h"
#include "storage/storage_errors.h"
#include "storage/structure/structure_files.h"
#include "storage/structure/structure_loader.h"

// The structure's menu bars: 'LIBA' lists the bars ('BAZQ'), and a bar its menus ('MENZ'). An older
// structure has them all in one big-endian 'MEZQ'.

namespace zq {
namespace {

constexpr ResourceId kUnusedBar = -1;
// The old count word is negative and biased: -1003 stands for 3 bars, since 1003 - 1000 = 3.
constexpr int kOldBarCountBias = 1000;
constexpr size_t kBarExtraSize = 8;
constexpr size_t kBarSlotSize = 6;
constexpr size_t kTitleSize = 16;
constexpr size_t kMenuHeaderSize = 24;
constexpr size_t kItemSize = 86;
constexpr size_t kItemTextsSize = 64;
constexpr size_t kOldItemSize = 70;
constexpr size_t kOldItemsLeadSize = 18;

// `extra` is a view into the old resource and owns nothing, so 'MEZQ' must outlive these bars.
struct OldMenuBar {
  ByteSpan extra;
  std::vector<Bytes> menus = {};  // in the current form
};

// Gives a menu of 24 + 86 * (count + 1) bytes: header, items and a zeroed closing item. Two items
// make 282.
Bytes ConvertMenu(ByteReader& in) {
  ByteWriter out(kNativeOrder);
  const int16_t count = in.I16();
  out.I16(count);
  out.PTextField(in.PTextField(kTitleSize), kTitleSize);
  out.PadTo(kMenuHeaderSize);
  if (count > 0) in.Skip(kOldItemsLeadSize);
  if (!in.Holds(count, kOldItemSize)) return {};
  for (int item = 0; item < count; ++item) {
    // An old item is 64 bytes of texts and three words, 70 in all; zeros fill the other 16 up to
    // this position.
    const size_t end = out.Position() + kItemSize;
    out.Append(in.Take(kItemTextsSize));
    out.U16(in.U16() & ~1);
    out.U16(in.U16());
    out.U16(in.U16());
    out.PadTo(end);
  }
  // The old menu has a closing item too, even with a count of 0, and the next menu starts after
  // it.
  in.Skip(kOldItemSize);
  out.Zeros(kItemSize);
  return out.Finish();
}

std::vector<OldMenuBar> ReadOldMenuBars(ByteReader& in) {
  std::vector<OldMenuBar> bars;
  for (int left = -in.I16() - kOldBarCountBias; left > 0 && in.Ok(); --left) {
    const int16_t menuCount = in.I16();
    OldMenuBar& bar = bars.emplace_back(OldMenuBar{in.Take(kBarExtraSize)});
    while (std::ssize(bar.menus) < menuCount && in.Ok()) bar.menus.push_back(ConvertMenu(in));
  }
  return bars;
}

// Menus go before their bar, and bars before the list, because each owner holds the ids of what it
// lists.
Error StoreMenuBars(const std::vector<OldMenuBar>& bars, std::vector<ResourceKey>& added) {
  const auto add = [&added](FourCC type, ByteSpan data, ByteWriter& owner) {
    const ResourceId id = UniqueResourceID(type);
    // Recorded before the add is tried, so that the caller's undo covers an add that fails
    // halfway.
    added.push_back({type, id});
    owner.I16(id);
    return AddStructureResource(type, id, data);
  };
  ByteWriter list(kNativeOrder);
  list.U16(static_cast<uint16_t>(bars.size()));
  for (const OldMenuBar& bar : bars) {
    ByteWriter out(kNativeOrder);
    out.U16(static_cast<uint16_t>(bar.menus.size()));
    out.Zeros(2);
    out.Append(bar.extra);
    for (const Bytes& menu : bar.menus) {
      if (Error error = add("MENZ"_cc, menu, out)) return error;
      out.Zeros(kBarSlotSize - sizeof(ResourceId));
    }
    out.Zeros(kBarSlotSize);
    if (Error error = add("BAZQ"_cc, out.View(), list)) return error;
  }
  return AddStructureResource("LIBA"_cc, 0, list.View());
}

// Nothing is changed unless the whole of the old resource can be read.
Error ConvertOldMenus(RawHandle old) {
  ByteReader in(old.Span(), ByteOrder::kBig);
  const std::vector<OldMenuBar> bars = ReadOldMenuBars(in);
  if (!in.Ok()) return kErrBadStructure;
  std::vector<ResourceKey> added;
  if (Error error = StoreMenuBars(bars, added)) {
    for (const auto& [type, id] : added) IgnoreError(RemoveResourceCore(type, id));
    return error;
  }
  IgnoreError(RemoveResourceCore("WLZQ"_cc, 0));  // there need not be one
  if (Error error = RemoveResourceCore("MEZQ"_cc, 0)) return error;
  return UpdateResourceFile(StructureInUse().structureResFile);
}

Error LoadMenuBars() {
  // Emptied first, so that each early return below leaves no bars behind.
  DatabaseInUse().UseMenuBars({});
  if (const RawHandle old = Get1Resource("MEZQ"_cc, 0)) {
    // The tool shows none of these menus, so it can do without those that it cannot convert.
    const bool isKnownForm = ByteReader(old.Span(), ByteOrder::kBig).I16() < 0;
    if (!isKnownForm || !TbxIsWritable(StructureInUse().structureResFile)) return kNoErr;
    if (Error error = ConvertOldMenus(old)) return error;
  }
  const Result<RawHandle> found = Get1ResourceOrError("LIBA"_cc, 0);
  if (!found) return found.GetError();
  const RawHandle list = *found;
  ByteReader in(list.Span(), kNativeOrder);
  std::vector<MenuBarEntry> bars;
  // Ends at the count or at the end of the data, whichever comes first.
  for (int left = in.I16(); left > 0 && in.Remaining() >= sizeof(ResourceId); --left) {
    const ResourceId id = in.I16();
    // An unused entry is kept with a nil bar, so the bars after it keep their positions.
    bars.push_back({id, id == kUnusedBar ? nullptr : Get1Resource("BAZQ"_cc, id)});
  }
  DatabaseInUse().UseMenuBars(std::move(bars));
  return kNoErr;
}

}  // namespace

Error LoadMenuBarList() {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  const Error error = LoadMenuBars();
  if (error) ReportError(ErrorClassIndex::kConvertMenus, error);
  return error;
}

}  // namespace zq
