/*
 * Ends the program with a message on stderr when the index hooks are unfilled.
 */
#include "storage/records/record_upkeep.h"

#include <cstdio>
#include <cstdlib>

namespace zq {

void StopWithoutIndexes() {
  std::fputs("The indexes cannot be kept: InstallEngineSeams has not run.\n", stderr);
  std::abort();
}

}  // namespace zq
