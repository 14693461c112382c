#include "maintenance/settle.h"

#include "storage/cache/flush.h"
#include "storage/session/index_requests.h"

namespace zq {

Error SettleOpenDatabase() {
  const Error error = WaitForIndexRequests();
  return error == kErrUserCancelled || gCacheDirty ? error : kNoErr;
}

}  // namespace zq
