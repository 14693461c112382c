/*
 * Waits for the index requests; a cancellation is always passed on, another error only while the
 * cache is dirty.
 */
#include "maintenance/settle.h"

#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"

namespace zq {

Error SettleOpenDatabase() {
  const Error error = WaitForIndexRequests();
  return error == kErrUserCancelled || FlushInUse().cacheDirty ? error : kNoErr;
}

}  // namespace zq
