/*
 * Finds the pattern and colour lists that graphs are drawn with, maps legend cells to entries in
 * them, and stores a changed entry. A click goes from LegendCellAt to PaletteCellOf, whose result
 * StorePaletteChoice takes. That function reads the lists in use, has one entry set in a copy of
 * each, and adds both to the structure file. The cells it depends on are those left in the record
 * by the last drawing.
 */
#include "forms/graphs/graph_palette.h"

#include "foundation/resources/resource_manager.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "storage/access/data_access.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr FourCC kPatternListType = "PAT#"_cc;
constexpr FourCC kColourListType = "COL#"_cc;
constexpr size_t kPatternSize = 8;
constexpr size_t kPairSize = 4;

Bytes Copy(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

// The structure's own list, else the first of the tool's chain; empty when there is none.
Bytes FindList(FourCC type, ResourceId id) {
  if (StructureInUse().structureResFile != kNoResourceFile) {
    // Get1Resource searches only the current resource file, so the structure's file has to be made
    // current first. The bytes are copied, so the result does not depend on the handle.
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    if (const RawHandle own = Get1Resource(type, id)) return Copy(own.Span());
  }
  return Copy(TbxGetResource(type, id).Span());
}

}  // namespace

std::optional<PaletteCell> PaletteCellOf(const GraphRecord& record, int cell) {
  using enum GraphKind;
  switch (record.kind) {
    case kBars:
    case kLines:
    case kStackedAreas:
    case kPoints: return PaletteCell{cell + 1, cell};
    case kPercentBars:
    case kStackedBars: return PaletteCell{cell, cell};
    case kPie: return PaletteCell{cell + 1, cell};
    default: return std::nullopt;
  }
}

int LegendCellAt(const GraphRecord& record, Point point) {
  // Any cell number serves to ask whether this kind of graph has palette entries at all.
  if (!PaletteCellOf(record, 1)) return 0;
  const int count = record.kind == GraphKind::kPie ? record.ValueCount() : record.SeriesCount();
  // Limited to the cells present, since the record may hold fewer than its current count, as
  // before a first drawing.
  for (int cell = 1; cell <= std::min<int>(count, int(record.legendCells.size())); ++cell) {
    if (record.legendCells[cell - 1].Contains(point)) return cell;
  }
  return 0;
}

Bytes SetPatternListEntry(ByteSpan list, int number, const Pattern& pattern) {
  ByteReader in(list, kNativeOrder);
  const int stored = std::max<int>(0, in.I16());
  std::vector<Pattern> patterns;
  for (int i = 0; i < stored && in.Remaining() >= kPatternSize; ++i) {
    const ByteSpan rows = in.Take(kPatternSize);
    std::ranges::copy(rows, patterns.emplace_back().begin());
  }
  const size_t have = patterns.size();
  // With three entries stored and number 5, entries 4 and 5 become copies of 1 and 2, and then 5
  // is replaced. The number must be at least 1, which StorePaletteChoice checks.
  for (size_t j = have; j < size_t(number); ++j) {
    patterns.push_back(have ? patterns[j % have] : Pattern{});
  }
  patterns[number - 1] = pattern;
  ByteWriter out(kNativeOrder);
  out.I16(int16_t(patterns.size()));
  for (const Pattern& each : patterns) out.Append(each);
  return out.Finish();
}

Bytes SetColourListEntry(ByteSpan list, int number, ColourPair pair) {
  std::vector<ColourPair> pairs;
  ByteReader in(list, kNativeOrder);
  while (in.Remaining() >= kPairSize) pairs.push_back({in.I16(), in.I16()});
  const size_t have = pairs.size();
  // SetSeriesColours wraps around a short list, so repeating it in order leaves the series before
  // the new entry with the colours they had.
  for (size_t j = have; j < size_t(number); ++j)
    pairs.push_back(have ? pairs[j % have] : ColourPair{});
  pairs[number - 1] = pair;
  ByteWriter out(kNativeOrder);
  for (const ColourPair& each : pairs) {
    out.I16(each.fore);
    out.I16(each.back);
  }
  return out.Finish();
}

Bytes SeriesPatternList() { return FindList(kPatternListType, kSeriesPatternList); }
Bytes SeriesColourList() { return FindList(kColourListType, kSeriesColourList); }

Error StorePaletteChoice(const PaletteCell& cell, const Pattern& pattern, ColourPair colours) {
  if (StructureInUse().structureResFile == kNoResourceFile) return kErrResFileNotOpen;
  if (cell.patternNumber < 1 || cell.colourPair < 1) return kErrBadParameter;
  // When the structure has no list yet, this starts from the tool's, so the structure receives a
  // complete list and not just the changed entry.
  const Bytes patterns = SetPatternListEntry(SeriesPatternList(), cell.patternNumber, pattern);
  Bytes pairs = SeriesColourList();
  // Without any list the new one starts from a pair of its own.
  if (pairs.size() < kPairSize) pairs = SetColourListEntry({}, 1, {});
  pairs = SetColourListEntry(pairs, cell.colourPair, colours);
  const ScopedResourceFile structure(StructureInUse().structureResFile);
  if (const Error error = AddStructureResource(kPatternListType, kSeriesPatternList, patterns)) {
    return error;
  }
  if (const Error error = AddStructureResource(kColourListType, kSeriesColourList, pairs)) {
    return error;
  }
  // Reached only when both lists were added; the volumes are flushed after the file itself is
  // written.
  if (const Error error = UpdateResourceFile(StructureInUse().structureResFile)) return error;
  return FlushDatabaseVolumes();
}

}  // namespace zq
