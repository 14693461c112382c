#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Every kind number that a stored chart may hold, with what the rest of the module asks of it: its
// family (which part a chart of it carries, which kinds it may change to), whether it can be made
// (by a command, the creation dialog or as the area's default kind), and its items in the menus
// that list kinds. A kind is added here, beside its number in chart_record.h; its messages are
// answered by the handler that the chart engine registers for it (chart_messages.h).

namespace zq {

enum class ChartFamily : uint8_t { kTwoDimensional, kThreeDimensional };

struct ChartKindEntry {
  int8_t kind;
  ChartFamily family;
  bool creatable;           // not a kind that a chart only reaches by changing
  int16_t familyMenuItem;   // its item in its family's kind menu; 0 for none
  int16_t defaultKindItem;  // its item in the preferences' default-kind pop-up; 0 for none
  std::string_view name;    // as the contact sheet labels it
};

// The kinds, by number.
std::span<const ChartKindEntry> ChartKinds();
// The kind's entry, or null for a number that is no kind.
const ChartKindEntry* FindChartKind(int32_t kind);
bool IsTwoDimensionalKind(int32_t kind);
bool IsThreeDimensionalKind(int32_t kind);
bool IsCreatableKind(int32_t kind);

// The first number above the family's first kind that is no kind; the first item past the family's
// kind menu, and past the default-kind pop-up: numbers that stand for no kind, whatever kinds are
// added.
// Nothing here calls these: the tests ask them for a number that is no kind.
int8_t UnusedKindNumber(ChartFamily family);
int16_t UnusedFamilyMenuItem(ChartFamily family);
int16_t UnusedDefaultKindItem();

}  // namespace zq
