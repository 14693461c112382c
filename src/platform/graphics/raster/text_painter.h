#pragma once

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/port.h"

namespace zq {

// Where each character starts, and the last one ends, counted from the pen.
std::vector<int> CharacterOffsets(const TextState& state, std::string_view text,
                                  const TextScale& scale = {});

// Paints at the port's pen, without moving it, and returns the text's width.
int PaintText(const Port& port, std::string_view text, const TextScale& scale);

}  // namespace zq
