#pragma once

#include <array>
#include <cstdint>

namespace zq {

// A block of switches and number pairs. Nothing in the program gives them a meaning yet.
struct OptionRecord {
  struct Slot {
    std::array<int32_t, 2> numbers{};
    int16_t word = 0;
  };

  int32_t value = 0;
  std::array<bool, 6> switches{};
  std::array<Slot, 4> slots{};
  bool lastSwitch = false;
};

// Leaves `value` and the word of each slot as they are.
// Nothing here calls this: nothing here keeps an option record, nor does any stored format.
inline void InitOptionRecord(OptionRecord& record) {
  record.switches = {true, true, false, true, true, true};
  for (OptionRecord::Slot& slot : record.slots) slot.numbers = {};
  record.lastSwitch = false;
}

}  // namespace zq
