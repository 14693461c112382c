#pragma once

#include "platform/system/id_registry.h"

// What a program dialog window keeps as its window's reference: the kind of its owner and the
// owner itself, found again by id.

namespace zq {
struct Window;
}  // namespace zq

namespace zq::views {

struct ProgramWindowRecord {
  uint8_t kind = 0;
  uint8_t version = 1;
  Window* window = nullptr;
  int32_t windowReference = 0;  // what the window held before
  int32_t windowKind = 0;
  ObjectId owner = 0;
  const RegisteredId<ProgramWindowRecord> id{this};
};

}  // namespace zq::views
