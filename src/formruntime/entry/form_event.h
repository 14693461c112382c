#pragma once

#include <cstdint>

namespace zq {

// The events that methods and dialog filters are told of. Each has its bit in an event mask.
enum class FormEvent : uint8_t {
  kNone = 0,
  kLoad = 1,
  kAlways = 2,  // like kNone, wanted whatever the mask says
  kValidate = 3,
  kClicked = 4,
  kDisplayRow = 8,
  kOutsideCall = 10,
  kActivate = 11,
  kDeactivate = 12,
  kDoubleClicked = 13,  // arrives as kClicked where only that is asked for
  kLosingFocus = 14,
  kGettingFocus = 15,
  kDrop = 16,
  kKeystroke = 17,
  kPlainCall = 18,
  kAreaRequest = 19,
  kDataChange = 20,
  kDragOver = 21,
  kUnload = 24,
  kOpenRow = 25,
};

}  // namespace zq
