#pragma once

#include <string>

#include "platform/resources/resource_id.h"

namespace zq {

enum class VerifyMode { kVerify, kRepair };

// Checks the open data file, logs each finding and shows the verdict. In repair mode damaged
// records are then dropped and damaged indexes built again. Damage to the block structure leads to
// RebuildDataFile in either mode. A run that is stopped writes nothing.
void VerifyDataFile(VerifyMode mode);

// The text of a verdict, which names the log only when the findings went to it.
std::string VerdictText(StringItem verdict, bool logged);

}  // namespace zq
