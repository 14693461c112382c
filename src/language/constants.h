#pragma once

namespace zq {

// Replaces the language's constants by those of the 'ZQK#' resources, when a structure opens.
void LoadConstantResources();

}  // namespace zq
