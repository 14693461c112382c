#pragma once

namespace zq {

enum class VerifyMode { kVerify, kRepair };

// Checks the open data file, logs each finding and shows the verdict. In repair mode damaged
// records are then dropped and damaged indexes built again. Damage to the block structure leads to
// RebuildDataFile in either mode. A run that is stopped writes nothing.
void VerifyDataFile(VerifyMode mode);

}  // namespace zq
