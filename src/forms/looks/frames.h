/*
 * Sorts blocks by sub kind and variation, and declares the line and oval painters that work in
 * more than one look because their pen or colours come from outside.
 */
#pragma once

#include "forms/format/object_kinds.h"
#include "forms/looks/painters.h"

// What the frames of looks 1 to 3 share with those of look 4.

namespace zq {

inline VariableObjectKind SubKindOf(const LookParamBlock& block) {
  return VariableObjectKind{block.subKind};
}

constexpr bool IsFieldSubKind(VariableObjectKind subKind) {
  // A block without a sub kind is framed as an enterable field is.
  return subKind == VariableObjectKind::kEnterable || subKind == VariableObjectKind{kLookNoSubKind};
}

constexpr bool Is3D(LookVariation variation) {
  return variation == LookVariation::kRaised || variation == LookVariation::kSunken;
}

void DrawPlainLine(const LookParamBlock& block);
void Draw3DOval(const LookParamBlock& block, RGBColor light, RGBColor dark);
void DrawRidgedOval(const Rect& rect, RGBColor outer, RGBColor middle, RGBColor inner);

}  // namespace zq
