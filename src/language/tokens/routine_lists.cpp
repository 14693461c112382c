/*
 * Each list comes from a stored resource when its reader accepts it; otherwise a builder computes
 * it from the routine, theme and symbol tables, and the result is both kept in its global and
 * written back for the next start. LoadRoutineLists drives this, and its order matters: the theme
 * index is built from gThemeRoutines, so the theme lists must be in place before it. The symbol
 * indexes are filled only when the script system is active and are left empty otherwise.
 */
#include "language/tokens/routine_lists.h"

#include <algorithm>

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/string_operations.h"
#include "foundation/text/text_compare.h"
#include "language/tokens/language_texts.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "foundation/memory/handles.h"
#include "platform/memory/memory.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

constexpr FourCC kListType = "TR2#"_cc;
constexpr FourCC kThemeBytesType = "FON#"_cc;
constexpr ResourceId kRoutineIndexId = 8;
constexpr ResourceId kThemeRoutinesId = 4;
constexpr ResourceId kThemeIndexId = 5;
constexpr ResourceId kThemeBytesId = 4;
constexpr ResourceId kSymbolIndexId = 10;
constexpr ResourceId kSymbolCodeIndexId = 11;
constexpr char kHiddenNameMark = '@';

bool Before(std::string_view a, std::string_view b) {
  return EqualTextByLanguage(a, b) == TextOrder::kBefore;
}

int CountItems(ResourceId list) {
  // The count is the leading 16-bit word of the string list. A negative one becomes 0, because
  // callers size vectors with the result.
  return std::max<int>(ByteReader(TbxGetResource("STR#"_cc, list).Span(), kNativeOrder).I16(), 0);
}

// A counted list of words; nothing when the count does not fit or a word is out of 1..last.
std::optional<std::vector<uint16_t>> ReadWordList(ResourceId id, int last) {
  const RawHandle stored = TbxGetResource(kListType, id);
  if (!stored) return std::nullopt;
  ByteReader in(stored.Span(), kNativeOrder);
  const int count = in.I16();
  // The count is held against the bytes that remain before the vector is sized, so a damaged count
  // cannot cause a large allocation.
  if (count < 0 || size_t(count) * 2 > in.Remaining()) return std::nullopt;
  std::vector<uint16_t> words(static_cast<size_t>(count));
  for (uint16_t& word : words) {
    word = in.U16();
    if (word < 1 || word > last) return std::nullopt;
  }
  return words;
}

void Store(ResourceId id, ByteSpan data) {
  OwnedHandle handle(NewHandleChecked(std::ssize(data)));
  if (!handle) return;
  std::ranges::copy(data, handle.Span().begin());
  // The program's resource file may be open for reading only; the lists then live in memory.
  if (TbxAddResource(handle.Get(), kListType, id) != kNoErr) return;
  // Once added, the handle belongs to the resource file, so it is released here; on the early
  // returns above, the owner still frees it.
  static_cast<void>(handle.Release());
  IgnoreError(TbxUpdateResFile(TbxCurResFile()));
}

void StoreWordList(ResourceId id, const std::vector<uint16_t>& words) {
  ByteWriter out(kNativeOrder);
  // The layout is the one ReadWordList expects: a 16-bit count, then the words.
  out.I16(static_cast<int16_t>(words.size()));
  for (const uint16_t word : words) out.U16(word);
  Store(id, out.Finish());
}

std::vector<uint16_t> BuildRoutineIndex() {
  std::vector<uint16_t> index;
  const int count = RoutineNameCount();
  for (int number = 1; number <= count; ++number) {
    if (!IsHiddenRoutineName(number, RoutineName(number))) index.push_back(uint16_t(number));
  }
  // The numbers were pushed in ascending order and the sort is stable, so routines whose names
  // compare as equal stay in number order.
  std::ranges::stable_sort(index, [](uint16_t a, uint16_t b) { return Before(RoutineName(a), RoutineName(b)); });
  return index;
}

// The theme byte of routine n is byte n - 1; hidden routines belong to no theme.
std::vector<std::vector<uint16_t>> BuildThemeRoutines() {
  // Every theme name gets a list, even an empty one, because ReadThemeRoutines compares the number
  // of stored lists with the number of names.
  std::vector<std::vector<uint16_t>> themes(size_t(CountItems(kThemeNameList)));
  const ByteSpan bytes = TbxGetResource(kThemeBytesType, kThemeBytesId).Span();
  // The byte table may be shorter than the routine table; the routines past its end then get no
  // theme.
  const int count = std::min<int>(RoutineNameCount(), int(bytes.size()));
  for (int number = 1; number <= count; ++number) {
    const uint8_t theme = bytes[size_t(number - 1)];
    // Theme numbers count from 1 and 0 means none: when bytes[6] is 3, routine 7 goes into
    // themes[2].
    if (theme == 0 || theme > themes.size() || IsHiddenRoutineName(number, RoutineName(number))) continue;
    std::vector<uint16_t>& routines = themes[theme - 1];
    // A stored block has room for 50 numbers, so a full theme takes no more and keeps its
    // lowest-numbered routines.
    if (routines.size() < kMostRoutinesInATheme) routines.push_back(uint16_t(number));
  }
  return themes;
}

// Blocks of 51 words: a count and up to 50 routine numbers.
std::optional<std::vector<std::vector<uint16_t>>> ReadThemeRoutines() {
  const RawHandle stored = TbxGetResource(kListType, kThemeRoutinesId);
  if (!stored) return std::nullopt;
  ByteReader in(stored.Span(), kNativeOrder);
  const int themes = in.I16();
  // CountItems is never negative, so this equality also rules out a negative count before it sizes
  // the vector.
  if (themes != CountItems(kThemeNameList)) return std::nullopt;
  std::vector<std::vector<uint16_t>> lists(static_cast<size_t>(themes));
  for (std::vector<uint16_t>& list : lists) {
    const int count = in.I16();
    if (count < 0 || count > kMostRoutinesInATheme) return std::nullopt;
    // All 50 slots are read whatever the count says, which brings the reader to the count of the
    // next block.
    for (int i = 0; i < kMostRoutinesInATheme; ++i) {
      const uint16_t number = in.U16();
      if (i < count) list.push_back(number);
    }
  }
  // A resource that ended too early is noticed here, after the loops, and none of its lists are
  // used.
  if (!in.Ok()) return std::nullopt;
  return lists;
}

void StoreThemeRoutines(const std::vector<std::vector<uint16_t>>& themes) {
  ByteWriter out(kNativeOrder);
  out.I16(static_cast<int16_t>(themes.size()));
  for (const std::vector<uint16_t>& routines : themes) {
    out.I16(static_cast<int16_t>(routines.size()));
    for (int i = 0; i < kMostRoutinesInATheme; ++i) {
      // Unused slots are written as 0 to keep the blocks equal in size: 12 themes take 2 + 12 *
      // 102 = 1226 bytes.
      out.U16(i < std::ssize(routines) ? routines[size_t(i)] : 0);
    }
  }
  Store(kThemeRoutinesId, out.Finish());
}

std::vector<uint16_t> BuildThemeIndex() {
  std::vector<uint16_t> index;
  for (size_t theme = 1; theme <= gThemeRoutines.size(); ++theme) {
    const Str255 name = GetIndexedString(kThemeNameList, int(theme));
    // The name is tested for being empty before its first character is looked at.
    if (!gThemeRoutines[theme - 1].empty() && !name.empty() && name[0] != kHiddenNameMark) {
      index.push_back(uint16_t(theme));
    }
  }
  std::ranges::stable_sort(index, [](uint16_t a, uint16_t b) {
    return Before(GetIndexedString(kThemeNameList, a), GetIndexedString(kThemeNameList, b));
  });
  return index;
}

uint32_t FirstCharacters(std::string_view text) {
  uint32_t code = 0;
  // The first character lands in the highest byte and missing ones count as 0, so "AB" gives
  // 0x41420000 and comparing the numbers compares the first four bytes in order.
  for (size_t i = 0; i < 4; ++i) code = code << 8 | (i < text.size() ? uint8_t(text[i]) : 0);
  return code;
}

std::vector<uint16_t> BuildSymbolIndex(bool byCode) {
  std::vector<uint16_t> index(size_t(CountItems(kSymbolList)));
  // Items of a string list count from 1, so the index starts out as 1, 2, 3 and so on before it is
  // sorted.
  for (size_t i = 0; i < index.size(); ++i) index[i] = uint16_t(i + 1);
  const auto text = [](uint16_t item) { return GetIndexedString(kSymbolList, item); };
  if (byCode) {
    std::ranges::stable_sort(index, [&](uint16_t a, uint16_t b) { return FirstCharacters(text(a)) < FirstCharacters(text(b)); });
  } else {
    std::ranges::stable_sort(index, [&](uint16_t a, uint16_t b) { return PStrCompare(text(a), text(b)) < 0; });
  }
  return index;
}

// A stored list, or one built and stored in its place.
std::vector<uint16_t> WordList(ResourceId id, int last, std::vector<uint16_t> (*build)()) {
  if (std::optional<std::vector<uint16_t>> stored = ReadWordList(id, last)) return std::move(*stored);
  std::vector<uint16_t> built = build();
  // Store gives up quietly when it cannot write, so the built list is returned in either case.
  StoreWordList(id, built);
  return built;
}

}  // namespace

void LoadRoutineLists() {
  gCommandIndex = WordList(kRoutineIndexId, RoutineNameCount(), BuildRoutineIndex);
  // An index that names a routine the table hides would let a name find it.
  if (std::ranges::any_of(gCommandIndex, [](uint16_t n) { return IsHiddenRoutineName(n, RoutineName(n)); })) {
    // BuildRoutineIndex leaves hidden routines out, so its result passes the test above. It
    // replaces the list in memory only.
    gCommandIndex = BuildRoutineIndex();
  }
  if (std::optional<std::vector<std::vector<uint16_t>>> stored = ReadThemeRoutines()) {
    gThemeRoutines = std::move(*stored);
  } else {
    gThemeRoutines = BuildThemeRoutines();
    StoreThemeRoutines(gThemeRoutines);
  }
  // The upper bound is the number of theme lists just loaded, so an accepted index holds only
  // numbers t for which gThemeRoutines[t - 1] exists.
  gThemeIndex = WordList(kThemeIndexId, int(gThemeRoutines.size()), BuildThemeIndex);
  // Both are emptied before the test below, so without the script system they hold nothing, even
  // after an earlier load.
  gSymbolIndex.clear();
  gSymbolCodeIndex.clear();
  if (!gScriptSystemActive) return;
  const int symbols = CountItems(kSymbolList);
  // A lambda without captures converts to the plain function pointer that WordList takes; the flag
  // is therefore written inside each one.
  gSymbolIndex = WordList(kSymbolIndexId, symbols, [] { return BuildSymbolIndex(false); });
  gSymbolCodeIndex = WordList(kSymbolCodeIndexId, symbols, [] { return BuildSymbolIndex(true); });
}

}  // namespace zq
