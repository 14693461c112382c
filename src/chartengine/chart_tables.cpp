/*
 * Supplies default fills and text attributes for series and builds legend texts for series whose
 * names come in pairs. Negative counts are taken as 0, which empties the table concerned. The
 * names pass through NameText, which formats an element with a default ValueFormat before
 * BuildPairedSeriesNames joins two of them.
 */
#include "chartengine/chart_tables.h"

#include <array>
#include <optional>
#include <string>

#include "chart/text/chart_value_text.h"
#include "chartengine/chart_values.h"

namespace zq {
namespace {

constexpr FillAttributes SolidFill(PackedColour colour) {
  return {.kind = 1, .spare = 0, .colour = colour, .pattern = {0x27, 0x10}};
}

// Light enough for black labels, apart enough to tell from one another.
constexpr std::array kStandardFills{
    SolidFill(0x4F81BD00), SolidFill(0xC0504D00), SolidFill(0x9BBB5900), SolidFill(0x8064A200),
    SolidFill(0x4BACC600), SolidFill(0xF7964600), SolidFill(0x2C4D7500), SolidFill(0x77283400),
    SolidFill(0x5F753000), SolidFill(0xFFD96600), SolidFill(0x7F7F7F00), SolidFill(0xB9CDE500),
};

// No result means that the element could not be formatted, which the joining treats differently
// from an empty text.
std::optional<Bytes> NameText(const ChartDataArray& names, int32_t index) {
  const std::optional<std::string> text =
      FormatChartValue(ValueFormat(), ChartElementValue(names, index));
  if (!text) return std::nullopt;
  return Bytes(text->begin(), text->end());
}

int32_t Clamped(int32_t count) { return count < 0 ? 0 : count; }

}  // namespace

std::span<const FillAttributes> StandardChartFills() { return kStandardFills; }

std::span<const FillAttributes> ChartFillPalette(const ChartArea& area) {
  return area.fillPalette.empty() ? StandardChartFills() : std::span(area.fillPalette);
}

void SetTextAttributeTableCount(int32_t count, std::vector<TextAttributes>& table) {
  // Entries already in the table keep their attributes; a smaller count drops those at the end.
  table.resize(size_t(Clamped(count)), TextAttributes());
}

void BuildPairedSeriesNames(const ChartDataArray& names, int32_t pairs,
                            std::vector<LegendEntry>& entries) {
  entries.resize(size_t(Clamped(pairs)));
  for (size_t k = 0; k < entries.size(); ++k) {
    LegendEntry& entry = entries[k];
    // Entry k takes names 2k and 2k + 1, so entry 1 joins names 2 and 3. An entry with fixed text
    // keeps it, but its two names are still passed over.
    if (entry.fixedText) continue;
    const std::optional<Bytes> first = NameText(names, int32_t(2 * k));
    const std::optional<Bytes> second = NameText(names, int32_t(2 * k + 1));
    // Without a usable first name the second is taken as it is, so the entry has no text when both
    // are missing.
    if (!first || first->empty()) {
      entry.text = second;
    } else if (!second) {
      entry.text = first;
    } else {
      Bytes joined = *first;
      joined.push_back('-');
      joined.insert(joined.end(), second->begin(), second->end());
      entry.text = std::move(joined);
    }
  }
}

}  // namespace zq
