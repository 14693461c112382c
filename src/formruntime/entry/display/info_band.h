#pragma once

// A band above the form, at negative coordinates, that names the program and the database.

namespace zq {

struct EntryState;

int InfoBandHeight(const EntryState& state);
void DrawInfoBand(const EntryState& state);

}  // namespace zq
