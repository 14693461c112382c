#pragma once

#include "language/tokens/tokenized_code.h"
#include "platform/graphics/colour.h"
#include "platform/memory/bytes.h"

// A line of code drawn as the editors show a formula: each token in the face and the colour of
// its syntax class (SyntaxRuns).

namespace zq {

struct FieldArray;

// The colour table whose entry n colours syntax class n.
inline constexpr int16_t kSyntaxColourTableId = 1000;

// Entry `colourClass` of the colour table; black for class 0, for a class past the table's end,
// and when there is no table.
RGBColor GetSyntaxColor(int colourClass);
// The same, of a colour table's bytes.
RGBColor SyntaxColourOfTable(ByteSpan table, int colourClass);

// Draws the line from the current pen position at the default text size, leaving the pen after
// it, the face plain and the colours black on white.
void DrawTokenizedLine(const TokenizedCode& code, const FieldArray* localFields);

}  // namespace zq
